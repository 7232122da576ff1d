/*
 * Runs the viewer's main frame. It sizes and places the window from saved globals, makes the
 * status bar and a toolbar from the application's button list, and installs a menu and
 * accelerators built from the menu file. Commands go first to the application's RunViewerCommand
 * and only then to the base frame, and command UI for ids 300 to 2199 goes to UpdateViewerCommand.
 * LayoutPanes recomputes the status pane widths after every resize and every changed pane text. On
 * destroy, the window's normal place and the toolbar's place return to the globals for the next
 * start.
 */
#include "Main/CMainFrame.h"

#include <algorithm>
#include <vector>

#include "Main/CErrorDlg.h"
#include "Main/CErrorTrace.h"
#include "Main/CWV4Globals.h"
#include "Main/FrameBars.h"
#include "Main/MissingFiles.h"
#include "Main/ViewerFrames.h"
#include "Main/varno4.h"
#include "foundation/MessageFormat.h"
#include "foundation/WorkAreaFit.h"
#include "mfc/CMenu.h"
#include "user/Menus.h"
#include "win32/Gdi.h"
#include "win32/Monitors.h"
#include "win32/PathCompact.h"
#include "win32/UserWindows.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMultiFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CMultiFrame)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_MENUSELECT()
  ON_WM_INITMENUPOPUP()
  ON_WM_ACTIVATE()
  ON_UPDATE_COMMAND_UI_RANGE(300, 2199, OnUpdateViewerCommand)
END_MESSAGE_MAP()

namespace {

// Error code reported through the error trace when the toolbar or its button list fails.
constexpr int ERR_BUTTON_LIST = 534;
constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr int kPaneGap = 6;
// The pane's sunken edge and the indent of its text, on both sides.
constexpr int kPaneTextMargins = 2 * (1 + 3);

int TextWidth(HDC dc, const CString& text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text, text.GetLength(), &size);
  return size.cx;
}

// Searches submenus recursively; used to tell menu bar popups from shortcut menus.
bool HoldsMenu(HMENU bar, HMENU wanted) {
  if (bar == nullptr) return false;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU sub = GetSubMenu(bar, i);
    if (sub != nullptr && (sub == wanted || HoldsMenu(sub, wanted))) return true;
  }
  return false;
}

// The primary screen's top left: 0,0 where the platform is at home, not
// so on a desktop with a screen left of or above the primary one.
POINT PrimaryScreenCorner() {
  MONITORINFO primary{};
  primary.cbSize = sizeof primary;
  if (!GetMonitorInfo(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), &primary)) return POINT{0, 0};
  return POINT{primary.rcMonitor.left, primary.rcMonitor.top};
}

}  // namespace

// Without a saved size the window takes five sixths of the primary screen, a
// tenth of its own size away from the screen's corner; these become the
// saved values.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& create) {
  CWV4Globals& g = theGlobals;
  if (g.m_window_size[0] == -1 && g.m_window_size[1] == -1) {
    // Example: a 1920 by 1080 screen gives 1600 by 900.
    g.m_window_size[1] = static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * 0.8333333333333334);
    g.m_window_size[0] = static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * 0.8333333333333334);
  }
  create.cx = g.m_window_size[0];
  create.cy = g.m_window_size[1];
  if (g.m_window_pos[0] == -1 && g.m_window_pos[1] == -1) {
    const POINT corner = PrimaryScreenCorner();
    // Example: a 1600 by 900 window starts 160 and 90 pixels from the primary screen's corner.
    g.m_window_pos[1] = corner.y + static_cast<int>(create.cy * 0.1);
    g.m_window_pos[0] = corner.x + static_cast<int>(create.cx * 0.1);
  }
  create.x = g.m_window_pos[0];
  create.y = g.m_window_pos[1];
  // A place kept on another desktop is shown on this one's screens; the
  // settings keep it.
  const RECT shown = FitIntoWorkArea(POINT{create.x, create.y}, SIZE{create.cx, create.cy});
  create.x = shown.left;
  create.y = shown.top;
  create.cx = shown.right - shown.left;
  create.cy = shown.bottom - shown.top;
  m_bAutoMenuEnable = FALSE;  // the data-defined entries have no handlers
  return CMultiFrame::PreCreateWindow(create);
}

int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  if (CMultiFrame::OnCreate(create) == -1) return -1;
  // The status bar must exist before LayoutPanes; if it fails, the frame is not created.
  if (!m_statusbar.Create(this, kStatusBarStyle, AFX_IDW_STATUS_BAR)) return -1;
  LayoutPanes();
  CWV4Globals& g = theGlobals;
  // On success the trace is removed unreported; on failure it is reported and then removed.
  CErrorTrace* own = ERROR_TRACE_PUSH();
  // Without an application object, a null button list is passed to LoadButtons.
  ToolbarButtonList* buttons = g.m_papp != nullptr ? &g.m_papp->m_buttons_frm : nullptr;
  if (!m_toolbar.Create(this, kToolBarStyle, AFX_IDW_TOOLBAR) || !m_toolbar.LoadButtons(buttons)) {
    own->Fail(__LINE__, SEVERITY_LOG, ERR_BUTTON_LIST, g.m_button_file, 0);
    CErrorDlg::ReportAndRemove(own);
    return -1;
  }
  CErrorTrace::Remove(own);
  PlaceToolBar(*this, m_toolbar, g.m_toolbar_mode_frm, g.m_toolbar_place_user_frm, g.m_toolbar_place_default_frm);
  return 0;
}

void CMainFrame::OnSize(UINT kind, int cx, int cy) {
  CMultiFrame::OnSize(kind, cx, cy);
  LayoutPanes();
}

// The window's place and the toolbar's side are kept for the next start.
void CMainFrame::OnDestroy() {
  CWV4Globals& g = theGlobals;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // rcNormalPosition is the restored place even while maximized, so the saved size is the
  // unmaximized one and the maximized state is kept apart.
  if (m_hWnd != nullptr && GetWindowPlacement(&placement)) {
    const RECT& normal = placement.rcNormalPosition;
    g.m_window_size[0] = normal.right - normal.left;
    g.m_window_size[1] = normal.bottom - normal.top;
    g.m_window_pos[0] = normal.left;
    g.m_window_pos[1] = normal.top;
    g.m_window_maximized = placement.showCmd == SW_SHOWMAXIMIZED;
  }
  if (m_toolbar.m_hWnd != nullptr) g.m_toolbar_place_user_frm = ToolBarPlace(m_toolbar);
  CMultiFrame::OnDestroy();
}

void CMainFrame::OnClose() {
  // A close while waiting for another program is only noted; CloseIfAskedWhileWaiting posts it
  // again later.
  if (theGlobals.m_waiting_for_pid != 0) {
    m_close_asked_while_waiting = TRUE;
    return;
  }
  CMultiFrame::OnClose();
}

void CMainFrame::CloseIfAskedWhileWaiting() {
  if (!m_close_asked_while_waiting || m_hWnd == nullptr) return;
  // The flag is cleared before posting, so one request gives one close.
  m_close_asked_while_waiting = FALSE;
  PostMessage(WM_CLOSE);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  CViewerApp* app = theGlobals.m_papp;
  // A command taken by RunViewerCommand never reaches the base frame.
  if (app != nullptr && app->RunViewerCommand(m_hWnd, GetFace(), LOWORD(wParam))) return 0;
  return CMultiFrame::OnCommand(wParam, lParam);
}

// Every id yields empty text; menu prompts come from OnMenuSelect instead.
void CMainFrame::GetMessageString(UINT /*id*/, CString& message) const { message.Empty(); }

void CMainFrame::HandleKeyDown(UINT key, UINT repeat, UINT flags) {
  CMultiFrame::HandleKeyDown(key, repeat, flags);
  // Accelerators run after the base key handling.
  RunAccelerators(*this, m_accelerators, key);
}

CString CMainFrame::GetPaneText(int pane) const {
  if (m_statusbar.m_hWnd == nullptr || pane < 0 || pane >= kPaneCount) return CString();
  // The low word of the reply is the text length.
  const int length = LOWORD(m_statusbar.SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(pane)));
  CString text;
  // The buffer holds one more character for the terminator.
  m_statusbar.SendMessage(SB_GETTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
  text.ReleaseBuffer(length);
  return text;
}

void CMainFrame::SetPaneText(int pane, const CString& text) {
  if (m_statusbar.m_hWnd == nullptr || pane < 0 || pane >= kPaneCount) return;
  // Unchanged text skips the update and the relayout; the relayout is needed because panes 3 and 4
  // size to their text.
  if (GetPaneText(pane) == text) return;
  m_statusbar.SendMessage(SB_SETTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
  LayoutPanes();
}

template <class Measure>
auto CMainFrame::InPaneFont(Measure measure) {
  // Measures with the frame's font in a screen DC, falling back to the system font when the frame
  // has none.
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  const auto measured = measure(screen);
  SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  return measured;
}

void CMainFrame::SetPanePathText(int pane, const CString& format, const CString& path) {
  const LPCSTR whole = path;
  // A copy with its terminator, because PathCompactPath shortens the buffer in place.
  std::vector<char> shown(whole, whole + path.GetLength() + 1);
  if (m_statusbar.m_hWnd != nullptr && pane >= 0 && pane < kPaneCount) {
    RECT part{};
    m_statusbar.SendMessage(SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&part));
    InPaneFont([&](HDC dc) {
      // The room left for the path is the pane width less the edges and the format's own text.
      // Example: 300 - 8 - 60 gives 232 pixels; a negative room becomes 0.
      const int room = part.right - part.left - kPaneTextMargins - TextWidth(dc, FormatMessageText(format, {""}));
      return PathCompactPath(dc, shown.data(), static_cast<UINT>(std::max(room, 0)));
    });
  }
  // Without a status bar, or for a bad pane, the full path is passed on.
  SetPaneText(pane, FormatMessageText(format, {shown.data()}));
}

// Panes 3 and 4 are as wide as their texts, at the right end; pane 0 takes
// the left half and panes 1 and 2 share what lies between.
void CMainFrame::LayoutPanes() {
  if (m_statusbar.m_hWnd == nullptr) return;
  CRect client;
  m_statusbar.GetClientRect(&client);
  RECT grip{};
  m_statusbar.SendMessage(SB_GETRECT, 0, reinterpret_cast<LPARAM>(&grip));
  // Pane 0's height is kept free at the right end as the width of the size grip.
  const int width = client.Width() - (grip.bottom - grip.top);
  const auto [dataLanguage, programLanguage] = InPaneFont([this](HDC dc) {
    return std::pair{TextWidth(dc, GetPaneText(4)), TextWidth(dc, GetPaneText(3))};
  });
  int rights[kPaneCount];
  // Example: width 1000, pane 4 text 80 and pane 3 text 60 give right edges 500, 674, 848, 914 and
  // 1000.
  rights[4] = width;
  rights[3] = width - dataLanguage - kPaneGap;
  rights[2] = rights[3] - programLanguage - kPaneGap;
  rights[0] = width / 2;
  rights[1] = rights[0] + (rights[2] - rights[0]) / 2;
  m_statusbar.SendMessage(SB_SETPARTS, kPaneCount, reinterpret_cast<LPARAM>(rights));
}

void CMainFrame::UpdateTitle() {
  const CWV4Globals& g = theGlobals;
  // Without a project name a fixed title is used; the toolbar gets the title without the key name.
  CString title = g.m_cur_prj_name.IsEmpty() ? CString("VARNO 4") : g.m_cur_prj_name;
  if (m_toolbar.m_hWnd != nullptr) m_toolbar.SetWindowText(title);
  if (!g.m_cur_key_name.IsEmpty()) title += " - " + g.m_cur_key_name;
  m_strTitle = title;
  SetWindowText(title);
  // Pane 0 is cleared here for menu prompts.
  SetPaneText(0, "");
  SetPaneText(1, g.m_cur_prj);
  SetPaneText(2, g.m_cur_prj_key);
  SetPaneText(3, g.m_prg_language);
  SetPaneText(4, g.m_language);
}

// The prompt of the entry under the pointer; a separator leaves the pane
// alone and anything the menu file does not know clears it.
void CMainFrame::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
  CMultiFrame::OnMenuSelect(item, flags, menu);
  const auto& prompts = m_menu.Prompts();
  const auto found = std::find_if(prompts.begin(), prompts.end(),
                                  [item](const MenuPrompt& prompt) { return prompt.command == static_cast<int>(item); });
  // An unknown command writes a single space rather than an empty string; a known entry with empty
  // text leaves the pane alone.
  if (found == prompts.end()) SetPaneText(0, " ");
  else if (!found->text.IsEmpty()) SetPaneText(0, found->text);
}

// A shortcut menu opened over a picture: a mouse move at the pointer lets
// the view below take up its hover state again.
void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu) {
  CMultiFrame::OnInitMenuPopup(popup, index, systemMenu);
  // The system menu and popups from the menu bar are skipped, so only shortcut menus post the
  // move.
  if (systemMenu || popup == nullptr || HoldsMenu(::GetMenu(m_hWnd), popup->m_hMenu)) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x + 1, cursor.y));
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  // When BringWaitedProgramForward takes the activation, the base handler does not run.
  if (BringWaitedProgramForward(*this, state)) return;
  CMultiFrame::OnActivate(state, other, minimized);
}

BOOL CMainFrame::BuildDataMenu() {
  // On failure the missing file is noted and the current menu stays.
  if (!m_menu.Build(theGlobals.m_menu_file)) {
    MissingFiles::Note(theGlobals.m_menu_file, MissingFiles::kMenu);
    return FALSE;
  }
  ::SetMenu(m_hWnd, m_menu.Menu());
  return TRUE;
}

void CMainFrame::RetextMenu() {
  m_menu.Retext();
  // The menu bar is redrawn only when a data menu has been built.
  if (m_menu.IsBuilt()) ::DrawMenuBar(m_hWnd);
}

BOOL CMainFrame::SetMenuCheck(UINT command, BOOL check) { return m_menu.SetCheck(command, check); }

BOOL CMainFrame::EnableMenuCommand(UINT command, BOOL enable) { return m_menu.Enable(command, enable); }

// Accelerators are read from the same menu file as the menu.
BOOL CMainFrame::LoadAccelerators() { return m_accelerators.Load(theGlobals.m_menu_file); }

void CMainFrame::OnUpdateViewerCommand(CCmdUI* ui) { UpdateViewerCommand(*ui, *this); }
