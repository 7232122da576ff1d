// The frame's creation, its titles and languages, and the user's close.
#include "orderlist/CMainFrame.h"

#include <iterator>
#include <vector>

#include "interfaces/ProtocolCommands.h"
#include "interfaces/QorDdm.h"
#include "mfc/CDocument.h"
#include "orderlist/res/resource.h"
#include "orderlist/CBookingSettingsDlg.h"
#include "orderlist/CListEditDlg.h"
#include "orderlist/COrderDataDlg.h"
#include "orderlist/CVatRatesDlg.h"
#include "orderlist/PartsInfoCalls.h"
#include "user/Dialogs.h"
#include "win32/Clock.h"
#include "win32/CrossProcess.h"
#include "win32/MessageBox.h"
#include "win32/Monitors.h"
#include "win32/Resources.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

// Timer id given to SetTimer in OnCreate; OnTimer compares each tick with the returned m_timer_id,
// and ticks of any other timer go to the base class.
constexpr UINT_PTR kViewerWatchTimer = 1;
// Period in milliseconds: the viewer's process is checked once a minute, so a viewer that has gone
// may stay unnoticed for up to 60 seconds.
constexpr UINT kViewerWatchPeriod = 60000;
// Text number of the program's name, read by SetTitles; when that text is empty, every title stays
// as it was.
constexpr long kProgramTitle = 724;
// Milliseconds OnSysCommand waits for the viewer to answer the hidden notice, so a viewer that
// does not answer holds the close for at most 3 seconds.
constexpr UINT kClosingAnswerTimeout = 3000;
// Starting size in pixels, written into the create structure before the base class sees it.
constexpr int kFrameWidth = 500, kFrameHeight = 400;
constexpr DWORD kClearedStyle = 0x4000;
// Text numbers of the titles of the two list-editing dialogs.
constexpr long kShippingMethodsTitle = 1125, kOrderVariantsTitle = 1281;
// Text numbers of the caption and the body of the notice that parts were ordered.
constexpr long kOrderedCaption = 2313, kOrderedText = 2314;
// Milliseconds the notice stands while this thread sleeps and handles no messages.
constexpr DWORD kOrderedNoticeTime = 500;

// The notice that parts arrived only shows its texts.
INT_PTR CALLBACK NoticeProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

// The function-local static registers the name on the first call only; every later call, and every
// process registering the same name, gets the same number.
UINT ProtocolCommandMessage() {
  static const UINT id = RegisterWindowMessage(VARNO4_PROTOCOL_COMMAND_NAME);
  return id;
}

// The message HandOverParts posts to this thread with a parts command, and the one TakePartsAsker
// matches.
UINT ProtocolToTifMessage() {
  static const UINT id = RegisterWindowMessage("PROTOCOL_TO_TIF_CMD");
  return id;
}

namespace {
// The message map needs a variable for ON_REGISTERED_MESSAGE, so the number is fetched once during
// static initialisation.
const UINT protocolCommandMessage = ProtocolCommandMessage();
}  // namespace

// Lets the document template create the frame at run time through the default constructor, which
// passes no view; OnCreateClient fills m_view in.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_ENDSESSION()
  ON_REGISTERED_MESSAGE(protocolCommandMessage, OnProtocolCommand)
  ON_MESSAGE(WM_COPYDATA, OnCopyDataMessage)
  ON_WM_TIMER()
  ON_WM_SYSCOMMAND()
  ON_WM_ACTIVATE()
  ON_WM_GETMINMAXINFO()
  ON_COMMAND(ID_ORDER_NEW, OnFileNew)
  ON_COMMAND(ID_ORDER_OPEN, OnFileOpen)
  ON_COMMAND(ID_ORDER_SAVE, OnFileSave)
  ON_COMMAND(ID_ORDER_SAVE_AS, OnFileSaveAs)
  ON_COMMAND(ID_MANAGE_ORDERS, OnManageOrders)
  ON_COMMAND(ID_LINE_INSERT, OnInsertLine)
  ON_COMMAND(ID_LINE_EDIT, OnEditLine)
  ON_COMMAND(ID_LINE_DELETE, OnDeleteLine)
  ON_COMMAND(ID_EXPORT_PROGRAM, RunExportProgram)
  ON_COMMAND(ID_MAIL_ORDER, MailOrder)
  ON_COMMAND(ID_EDIT_SHIPPING_METHODS, OnEditShippingMethods)
  ON_COMMAND(ID_BOOKING_SETTINGS, OnBookingSettings)
  ON_COMMAND(ID_ORDER_DATA, OnOrderData)
  ON_COMMAND(ID_VAT_RATES, OnVatRates)
  ON_COMMAND(ID_EDIT_ORDER_VARIANTS, OnEditOrderVariants)
  ON_COMMAND(ID_PRINT_DIRECT, OnPrintDirect)
  ON_COMMAND(ID_PRINT, OnPrint)
  ON_COMMAND(ID_FAX, OnFax)
  ON_COMMAND(ID_FAX_PRINTER, OnFaxPrinter)
  ON_COMMAND(ID_CALC_TOOL, RunCalcTool)
  ON_COMMAND(ID_TOGGLE_TOOLBAR, OnToggleToolBar)
  ON_COMMAND(ID_TOGGLE_STATUS_BAR, OnToggleStatusBar)
  ON_COMMAND(ID_EXPORT_TEXT, OnExportText)
  ON_COMMAND(ID_MERGE_ORDER, OnMergeOrder)
  ON_COMMAND(ID_PRICES_HIDDEN, OnPricesHidden)
  ON_COMMAND(ID_PRICES_CURRENCY1, OnPricesCurrency1)
  ON_COMMAND(ID_PRICES_CURRENCY2, OnPricesCurrency2)
  ON_UPDATE_COMMAND_UI(ID_PRINT_DIRECT, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(ID_PRINT, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(ID_FAX, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(ID_FAX_PRINTER, OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(ID_TOGGLE_TOOLBAR, OnUpdateToolBar)
  ON_UPDATE_COMMAND_UI(ID_TOGGLE_STATUS_BAR, OnUpdateStatusBar)
  ON_UPDATE_COMMAND_UI(ID_EXPORT_PROGRAM, OnUpdateExportProgram)
  ON_UPDATE_COMMAND_UI(ID_MERGE_ORDER, OnUpdateMergeOrder)
  ON_UPDATE_COMMAND_UI(ID_PRICES_HIDDEN, OnUpdatePriceDisplay)
  ON_UPDATE_COMMAND_UI(ID_PRICES_CURRENCY1, OnUpdatePriceDisplay)
  ON_UPDATE_COMMAND_UI(ID_PRICES_CURRENCY2, OnUpdatePriceDisplay)
  ON_UPDATE_COMMAND_UI(ID_MAIL_ORDER, OnUpdateMailOrder)
  ON_COMMAND(ID_PARTS_INFO, OnPartsInfo)
  ON_COMMAND(ID_CHOOSE_ADDRESSES, OnChooseAddresses)
  ON_COMMAND(ID_VERSIONS, OnVersions)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : CMainFrame(static_cast<CProtocolApp*>(AfxGetApp()), nullptr) {}

// The toolbar gets the application pointer here, before OnCreate creates the bar and loads its
// buttons and tips.
CMainFrame::CMainFrame(CProtocolApp* app, CProtocolView* view) : m_app(app), m_view(view) { m_tool_bar.m_app = app; }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& create) {
  create.cx = kFrameWidth;
  create.cy = kFrameHeight;
  // The frame starts hidden; ShowForViewer shows it when the viewer asks.
  create.style &= ~WS_VISIBLE;
  if (!CFrameWnd::PreCreateWindow(create)) return FALSE;
  // Cleared only after the base call, so a style the base class adds cannot bring the bit back.
  create.style &= ~kClearedStyle;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  // -1 stops the window's creation; every failing step below returns -1 the same way.
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  // The stock palette is selected and realised once, and the old palette is selected back before
  // the DC is released, so the DC stays as it was.
  if (CDC* dc = GetDC()) {
    CPalette* old = dc->SelectPalette(CPalette::FromHandle(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE))), FALSE);
    dc->RealizePalette();
    dc->SelectPalette(old, FALSE);
    ReleaseDC(dc);
  }
  // Bars are created before docking: DockControlBar needs a created bar, and EnableDocking must be
  // called on both the bar and the frame.
  if (!m_tool_bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !m_tool_bar.LoadButtons(IDR_PROTOCOL)) return -1;
  // The separator is the stretching message pane; the others show the state of Caps Lock, Num Lock
  // and Scroll Lock.
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_status_bar.Create(this) || !m_status_bar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  // Tooltips, flyby status prompts and dynamic sizing are added to the style the bar already has.
  m_tool_bar.SetBarStyle(m_tool_bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_tool_bar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_tool_bar);
  // The watch starts here, so it runs while the frame is hidden too; the returned id is kept for
  // OnTimer and KillTimer.
  m_timer_id = SetTimer(kViewerWatchTimer, kViewerWatchPeriod, nullptr);
  // The floating bar's caption is the application's name, or empty when there is no application or
  // no name; SetTitles later sets the translated title.
  m_tool_bar.SetWindowText(AfxGetApp() && AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : "");
  m_tool_bar.LoadTips();
  return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) {
  // Without a view class, the base class builds the client, and m_view keeps what the constructor
  // was given.
  if (!context || !context->m_pNewViewClass) return CFrameWnd::OnCreateClient(create, context);
  // dynamic_cast gives null for a view of another class, and that null makes creation fail.
  m_view = dynamic_cast<CProtocolView*>(CreateView(context, AFX_IDW_PANE_FIRST));
  return m_view != nullptr;
}

// The view keeps its controls in place once it knows its distances.
void CMainFrame::RecalcLayout(BOOL notify) {
  CFrameWnd::RecalcLayout(notify);
  // While either minimum size is still zero, or the view has no window yet, only the base layout
  // runs.
  if (m_min_track_width && m_min_track_height && m_view && m_view->m_hWnd) m_view->LayoutControls();
}

// The caption names the program, then the order.
void CMainFrame::OnUpdateFrameTitle(BOOL) {
  // Before SetTitles has set a title, the caption is left alone.
  if (m_strTitle.IsEmpty()) return;
  // Example: title "Orders" and order name "A1" give "Orders - A1".
  const CString caption = m_strTitle + " - " + m_app->m_order_name;
  CString current;
  GetWindowText(current);
  // Compared first, so the repeated idle updates do not set the same caption again.
  if (current != caption) SetWindowText(caption);
}

LRESULT CMainFrame::OnCopyDataMessage(WPARAM wParam, LPARAM lParam) {
  // For WM_COPYDATA, wParam is the sending window and lParam the data block; OnCopyData's answer
  // becomes the message's result.
  return OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
}

void CMainFrame::PostToViewer(int code) {
  // Posted, so nothing waits for the viewer; before the viewer has sent its window, nothing is
  // posted.
  if (m_viewer_window) ::PostMessage(m_viewer_window, ProtocolCommandMessage(), static_cast<WPARAM>(code), 0);
}

void CMainFrame::ShowForViewer() {
  // A language the viewer sent earlier is applied just before showing, so the menu and texts are
  // rebuilt before the user sees them.
  if (m_app->m_prg_language.Compare(m_app->m_prg_language_new) != 0) ApplyProgramLanguage();
  // A minimised frame is restored; any other is just shown.
  ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow();
  PostToViewer(PROTOCOL_CMD_SHOWN);
  NameMissingPriceDatabase();
}

void CMainFrame::NameMissingPriceDatabase() {
  constexpr long kPriceDatabaseMissing = 3337;
  // The flag is set before the check, so a database that does not open is reported on the first
  // show only.
  if (m_price_database_checked) return;
  m_price_database_checked = true;
  // Nothing is reported when the order keeps no prices or no price database is named.
  if (!m_app->KeepsPrices() || m_app->m_price_db.IsEmpty()) return;
  DdmDatabase prices(0, 0, 0, 0);
  // A nonzero result of DdmDbOpen is taken as opened; only a zero leads to the message naming the
  // path.
  if (prices.DdmDbOpen(m_app->m_price_db)) return;
  m_app->ShowMessage(kPriceDatabaseMissing, {m_app->m_price_db});
}

void CMainFrame::HideForViewer() {
  ShowWindow(SW_HIDE);
  PostToViewer(PROTOCOL_CMD_HIDDEN);
}

void CMainFrame::ApplyProgramLanguage() {
  // The text table switches first, so BuildMenu, Relabel, LoadTips and SetTitles all read texts in
  // the new language.
  m_app->m_texts.DdmTextSetLanguage(m_app->m_prg_language_new);
  m_app->SetProgramLanguage(m_app->m_prg_language_new);
  BuildMenu();
  // The view and the toolbar are relabelled only when their windows exist, since this can run
  // before they are created.
  if (m_view && m_view->m_hWnd) m_view->Relabel();
  if (m_tool_bar.m_hWnd) m_tool_bar.LoadTips();
  SetTitles();
}

void CMainFrame::SetTitles() {
  const CString title = m_app->GetText(kProgramTitle);
  if (title.IsEmpty()) return;
  if (m_tool_bar.m_hWnd) m_tool_bar.SetWindowText(title);
  m_app->SetAppName(title);
  m_strTitle = title;
  // Same "title - order" form as OnUpdateFrameTitle, set at once.
  SetWindowText(title + " - " + m_app->m_order_name);
}

void CMainFrame::OnClose() {
  // Only with a view: when SaveChangesFirst answers false, the frame stays open.
  if (m_view && !SaveChangesFirst()) return;
  CFrameWnd::OnClose();
}

void CMainFrame::OnEndSession(BOOL ending) {
  if (ending) {
    // The unsaved order is written without a question and logged as ended by the session; the
    // timer stops so the viewer watch cannot act as well.
    KeepUnsavedOrder(Ender::kSession);
    KillTimer(m_timer_id);
  }
  CFrameWnd::OnEndSession(ending);
}

// While the viewer runs, the order list stays for it: closing only hides.
void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The low four bits of a system command are masked off before the comparison; any other command,
  // or a close when running alone, goes to the base class.
  if ((id & 0xFFF0) != SC_CLOSE || m_app->m_stand_alone) {
    CFrameWnd::OnSysCommand(id, lParam);
    return;
  }
  // Hidden without OnClose, so there is no question about saving and the frame stays alive.
  ShowWindow(SW_HIDE);
  if (m_viewer_window) {
    DWORD_PTR answer = 0;
    // Waits at most kClosingAnswerTimeout for the viewer to take the notice; the answer itself is
    // not used.
    SendMessageTimeoutA(m_viewer_window, ProtocolCommandMessage(), PROTOCOL_CMD_HIDDEN, 0, SMTO_NORMAL,
                        kClosingAnswerTimeout, &answer);
  }
}

// The program's message boxes show their buttons in the program language.
void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  // On deactivation, the window taking over counts as the pending message box when it is a child
  // or owned window of this frame; -1 means no box is pending.
  if (state == WA_INACTIVE && m_app->m_msgbox_type != -1 && other && ::IsWindow(other->m_hWnd) &&
      (::GetParent(other->m_hWnd) == m_hWnd || ::GetWindow(other->m_hWnd, GW_OWNER) == m_hWnd)) {
    LabelMessageBoxButtons(other->m_hWnd, m_app->m_msgbox_type);
    // Reset, so a later deactivation relabels nothing.
    m_app->m_msgbox_type = -1;
  }
  CFrameWnd::OnActivate(state, other, minimized);
}

void CMainFrame::LabelMessageBoxButtons(HWND box, int type) const {
  struct Button {
    int id;
    long text;
  };
  // Row i lists the buttons of message box type i, as the MB_ type values 0 to 5 give them: OK;
  // OK, Cancel; Abort, Retry, Ignore; Yes, No, Cancel; Yes, No; Retry, Cancel.
  static const std::vector<Button> kButtons[] = {
      {{IDOK, 1119}},
      {{IDOK, 1119}, {IDCANCEL, 680}},
      {{IDABORT, 680}, {IDRETRY, 0}, {IDIGNORE, 0}},
      {{IDYES, 621}, {IDNO, 622}, {IDCANCEL, 680}},
      {{IDYES, 621}, {IDNO, 622}},
      {{IDRETRY, 0}, {IDCANCEL, 680}},
  };
  // A type outside the six rows changes nothing.
  if (type < 0 || type >= static_cast<int>(std::size(kButtons))) return;
  for (const Button& button : kButtons[type]) ::SetDlgItemText(box, button.id, m_app->GetText(button.text));
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  CFrameWnd::OnGetMinMaxInfo(info);
  // Minimum sizes apply only once both are nonzero; until then the system's minimum stays.
  if (m_min_track_width && m_min_track_height) {
    info->ptMinTrackSize.x = m_min_track_width;
    info->ptMinTrackSize.y = m_min_track_height;
  }
}

// A short word that the parts arrived. It has no owner: it shows while the
// order list is hidden, at the corner of the viewer's screen rather than on
// the order list's place, where the viewer's menu often is. There it would take the
// person's next click, on a Wayland desktop even for a second after it has
// gone (its X server may keep a closed window on the screen that long).
// It is shown, never given the keyboard (its template says it takes no
// activation): the person types on in the viewer while it stands, and it is
// painted before the pause, which looks at no message.
void CMainFrame::ShowOrderedNotice() {
  const LPCSTR name = MAKEINTRESOURCE(IDD_ORDERED_NOTICE);
  // Modeless, with no parent; NoticeProcedure answers FALSE to every message, so the dialog
  // manager's defaults handle it.
  HWND notice = CreateDialog(AfxFindResourceHandle(name, RT_DIALOG), name, nullptr, NoticeProcedure);
  // When the notice cannot be made, nothing is shown.
  if (!notice) return;
  ::SetWindowText(notice, m_app->GetText(kOrderedCaption));
  ::SetDlgItemText(notice, IDC_ORDERED_TEXT, m_app->GetText(kOrderedText));
  // Moved before it is shown, so it never appears at its default place.
  MoveOntoViewersScreen(notice);
  ::ShowWindow(notice, SW_SHOWNOACTIVATE);
  ::RedrawWindow(notice, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // This thread blocks here, taking no messages, until the notice is hidden and destroyed.
  Sleep(kOrderedNoticeTime);
  ::ShowWindow(notice, SW_HIDE);
  ::DestroyWindow(notice);
}

void CMainFrame::MoveOntoViewersScreen(HWND window) const {
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  // MONITOR_DEFAULTTONEAREST always yields a screen; without a viewer window, or when no monitor
  // info comes back, the window stays where it was made.
  if (!m_viewer_window || !GetMonitorInfo(MonitorFromWindow(m_viewer_window, MONITOR_DEFAULTTONEAREST), &screen)) return;
  ::SetWindowPos(window, nullptr, screen.rcWork.left, screen.rcWork.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::OnBookingSettings() {
  CBookingSettingsDlg dialog(*m_app, this);
  // The dialog's two settings are ints, 1 for on; they are copied back only on OK, so Cancel
  // leaves the application unchanged.
  dialog.m_raise = m_app->m_double_inc ? 1 : 0;
  dialog.m_ask = m_app->m_ask_inc ? 1 : 0;
  if (dialog.DoModal() != IDOK) return;
  m_app->m_double_inc = dialog.m_raise != 0;
  m_app->m_ask_inc = dialog.m_ask != 0;
}

void CMainFrame::OnOrderData() {
  COrderDataDlg dialog(*m_app, this);
  if (dialog.DoModal() != IDOK) return;
  // On OK, each of the kOrderHeaderTexts header texts is replaced by the dialog's text.
  for (int i = 0; i < kOrderHeaderTexts; ++i) m_app->m_header_texts[i] = dialog.m_texts[i];
}

// The parts-info window shows VAT by the same rates.
void CMainFrame::OnVatRates() {
  CVatRatesDlg dialog(*m_app, this);
  // Nothing is passed on unless the user pressed OK and changed something.
  if (dialog.DoModal() != IDOK || !dialog.m_changed) return;
  const VatRateTable& table = m_app->m_vat;
  // The library's function can be absent; then only the totals below are updated.
  if (auto setRate = ThePartsInfoCalls().setVatRate) {
    for (int index = 0; index < static_cast<int>(dialog.m_changed_rates.size()); ++index) {
      if (!dialog.m_changed_rates[static_cast<size_t>(index)]) continue;
      const auto rate = static_cast<uint64_t>(table.Rate(index));
      // Each changed rate is sent as 32-bit halves, low first; e.g. 0x100000005 goes as 5 and 1,
      // with the table's decimals, its index and the rate count.
      setRate(static_cast<uint32_t>(rate), static_cast<uint32_t>(rate >> 32), table.Decimals(), index, table.Count());
    }
  }
  // Totals are recalculated whether or not the library took the rates.
  if (m_view) m_view->UpdateTotals();
}

void CMainFrame::OnEditShippingMethods() {
  CListEditDlg dialog(*m_app, m_app->GetPlainText(kShippingMethodsTitle), CListEditDlg::kShippingMethods, this);
  // DoModal's result is not used; the frame changes nothing after the dialog.
  dialog.DoModal();
}

void CMainFrame::OnEditOrderVariants() {
  CListEditDlg dialog(*m_app, m_app->GetPlainText(kOrderVariantsTitle), CListEditDlg::kOrderVariants, this);
  dialog.DoModal();
}
