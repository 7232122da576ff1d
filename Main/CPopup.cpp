/*
 * Runs the viewer's pop-up frame, an owned pop-up of the thread's main window with one toolbar.
 * PreCreateWindow sizes and styles it, OnCreate fills the toolbar from the application's pop-up
 * button list, and PlaceAtCursor sizes and places it for a key. Commands go to the application's
 * RunViewerCommand before the base frame's routing. Closing it by key or by the close box posts
 * the back command to the main window instead of destroying it.
 */
#include "Main/CPopup.h"

#include <algorithm>

#include "Main/CErrorDlg.h"
#include "Main/CErrorTrace.h"
#include "Main/CMainFrame.h"
#include "Main/CWV4Globals.h"
#include "Main/FrameBars.h"
#include "Main/ProgramTexts.h"
#include "Main/ViewerFrames.h"
#include "Main/varno4.h"
#include "foundation/WorkAreaFit.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "user/Menus.h"
#include "win32/Gdi.h"
#include "win32/UserWindows.h"

IMPLEMENT_DYNCREATE(CPopup, CMultiFrame)

BEGIN_MESSAGE_MAP(CPopup, CMultiFrame)
  ON_WM_CREATE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_INITMENU()
  ON_WM_SYSCOMMAND()
  ON_WM_DESTROY()
  ON_WM_ACTIVATE()
  ON_UPDATE_COMMAND_UI_RANGE(300, 2199, OnUpdateViewerCommand)
END_MESSAGE_MAP()

namespace {

constexpr int ERR_BUTTON_LIST = 534;
// The WM_COMMAND id that DestroyWindow posts to the main window.
constexpr UINT kBack = 305;
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD kPopupStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kPopupExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// The thread's main window; before the application has one, the window
// that the viewer shows its keys in.
HWND ThreadMainWindow() {
  // The MFC main window is preferred; the application's m_hMainWnd is used only while that has no
  // handle.
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) return main->m_hWnd;
  return theGlobals.m_papp != nullptr ? theGlobals.m_papp->m_hMainWnd : nullptr;
}

// One coordinate: where the pointer already lies inside the window, the
// window stays; otherwise it is centred on the pointer.
int KeepOrCentre(int low, int high, int size, int pointer) {
  // Example: low 100, high 500, size 300. Pointer 250 lies in 100..400, so it gives 100. Pointer
  // 450 lies in 200..500, so it gives 200. Pointer 600 gives 600 - 150 = 450.
  if (low <= pointer && pointer <= low + size) return low;
  if (high - size <= pointer && pointer <= high) return high - size;
  return pointer - size / 2;
}

// A width or height as the key asks for it: in pixels or in percent of the
// screen's, the window's own without a value.
int KeyWindowExtent(int asked, int own, BOOL percent, int screen) {
  // A negative request keeps the window's own extent. With percent, 50 on a 1920-pixel screen
  // gives 960. The long long keeps pixels * screen from overflowing int.
  const long long pixels = asked < 0 ? own : asked;
  return WindowExtent(percent ? pixels * screen / 100 : pixels);
}

}  // namespace

BOOL CPopup::PreCreateWindow(CREATESTRUCT& create) {
  // On a 1920x1080 screen this gives cx 1200, cy 675, x 360 and y 202.
  create.cy = static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * 0.625);
  create.cx = static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * 0.625);
  create.y = static_cast<int>(create.cy * 0.3);
  create.x = static_cast<int>(create.cx * 0.3);
  // MFC's automatic greying of menu items without handlers is off. Command states come from
  // OnUpdateViewerCommand instead.
  m_bAutoMenuEnable = FALSE;
  create.dwExStyle = kPopupExStyle;
  create.style = kPopupStyle;
  // Owned by the main window, so the pop-up stays above it.
  create.hwndParent = ThreadMainWindow();
  create.hMenu = nullptr;
  return CMultiFrame::PreCreateWindow(create);
}

int CPopup::OnCreate(LPCREATESTRUCT create) {
  if (CMultiFrame::OnCreate(create) == -1) return -1;
  if (!m_toolbar.Create(this, kToolBarStyle, AFX_IDW_TOOLBAR)) return -1;
  CWV4Globals& g = theGlobals;
  ToolbarButtonList* buttons = g.m_papp != nullptr ? &g.m_papp->m_buttons_pop : nullptr;
  // With no button file or list, the toolbar stays empty and the window is still created.
  if (g.m_button_file_popup.IsEmpty() || buttons == nullptr || buttons->first == nullptr) return 0;
  CErrorTrace* own = ERROR_TRACE_PUSH();
  // A list that fails to load is logged and reported, but creation still succeeds, with the
  // toolbar left unplaced.
  if (!m_toolbar.LoadButtons(buttons)) {
    own->Fail(__LINE__, SEVERITY_LOG, ERR_BUTTON_LIST, g.m_button_file_popup, 0);
    CErrorDlg::ReportAndRemove(own);
    return 0;
  }
  CErrorTrace::Remove(own);
  // Placed only after the buttons are in, since the toolbar's size depends on them.
  PlaceToolBar(*this, m_toolbar, g.m_toolbar_mode_pop, g.m_toolbar_place_user_pop, g.m_toolbar_place_default_pop);
  return 0;
}

BOOL CPopup::DestroyWindow() {
  ::PostMessage(ThreadMainWindow(), WM_COMMAND, kBack, 0);
  // TRUE is returned although the window stays, so callers treat the close as done.
  return TRUE;
}

BOOL CPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
  CViewerApp* app = theGlobals.m_papp;
  // The application gets the first chance, with the face and the command id from the low word.
  // Only commands it does not run reach the base routing.
  if (app != nullptr && app->RunViewerCommand(m_hWnd, GetFace(), LOWORD(wParam))) return 0;
  return CMultiFrame::OnCommand(wParam, lParam);
}

void CPopup::OnKeyDown(UINT key, UINT repeat, UINT flags) { CMultiFrame::OnKeyDown(key, repeat, flags); }

void CPopup::HandleKeyDown(UINT key, UINT repeat, UINT flags) {
  CMultiFrame::HandleKeyDown(key, repeat, flags);
  // The high bit is set while Ctrl is held down at this moment.
  const bool ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  if (key == VK_ESCAPE || (key == VK_F4 && ctrl)) {
    DestroyWindow();
    // Returning here keeps the accelerators from also acting on Escape or Ctrl+F4.
    return;
  }
  RunAccelerators(*this, m_accelerators, key);
}

void CPopup::SetPaneText(int pane, const CString& text) {
  if (CMainFrame* main = ViewerMainFrame()) main->SetPaneText(pane, text);
}

void CPopup::UpdateTitle() {
  const CWV4Globals& g = theGlobals;
  SetWindowText(g.m_cur_key_name.IsEmpty() ? g.m_cur_prj_name : g.m_cur_key_name);
}

void CPopup::PlaceAtCursor(CWnd* mainFrame) {
  CRect now;
  GetWindowRect(&now);
  HDC screen = ::GetDC(nullptr);
  const int width =
      KeyWindowExtent(m_key_window_size[0], now.Width(), m_key_window_percent[0], GetDeviceCaps(screen, HORZRES));
  const int height =
      KeyWindowExtent(m_key_window_size[1], now.Height(), m_key_window_percent[1], GetDeviceCaps(screen, VERTRES));
  ::ReleaseDC(nullptr, screen);
  POINT pointer{};
  GetCursorPos(&pointer);
  int x = pointer.x - width / 2;
  int y = pointer.y - height / 2;
  // The first placement always centres on the pointer. Later ones keep the window where the
  // pointer already lies inside it.
  if (!m_first_placement) {
    x = KeepOrCentre(now.left, now.right, width, pointer.x);
    y = KeepOrCentre(now.top, now.bottom, height, pointer.y);
  }
  m_first_placement = FALSE;
  if (mainFrame != nullptr && mainFrame->m_hWnd != nullptr) {
    CRect area;
    // reposQuery only asks for the client area left over by the bars, without moving them; it is
    // then made screen-relative.
    mainFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &area);
    mainFrame->ClientToScreen(&area);
    // The max is applied last, so a window wider than the area is aligned to its left edge.
    // Example: area 0..800, width 1000, x 50 gives max(min(50, -200), 0) = 0.
    x = std::max(std::min(x, static_cast<int>(area.right) - width), static_cast<int>(area.left));
    y = std::max(std::min(y, static_cast<int>(area.bottom) - height), static_cast<int>(area.top));
  }
  // A key may ask for more than this screen has room for.
  const RECT shown = FitIntoWorkArea(POINT{x, y}, SIZE{width, height});
  SetWindowPos(nullptr, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, SWP_NOZORDER);
}

BOOL CPopup::LoadAccelerators() { return m_accelerators.Load(theGlobals.m_menu_file); }

// The system menu has no minimise, maximise or restore, and one entry that
// ends the viewer.
void CPopup::OnInitMenu(CMenu* /*menu*/) {
  HMENU system = ::GetSystemMenu(m_hWnd, FALSE);
  if (system == nullptr) return;
  // Done on every menu initialisation, since the system may rebuild the menu.
  for (UINT command : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) ::DeleteMenu(system, command, MF_BYCOMMAND);
  // GetMenuState gives -1 for an absent item, so the separator and entry are appended only once.
  if (::GetMenuState(system, kEndViewerCommand, MF_BYCOMMAND) != static_cast<UINT>(-1)) return;
  ::AppendMenu(system, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(system, MF_STRING, kEndViewerCommand, "Varno4 " + theGlobals.MessageText(ProgramText::kEndViewer));
}

void CPopup::OnSysCommand(UINT id, LPARAM lParam) {
  // The system uses the low four bits of system command ids, so they are masked off before
  // comparing.
  if ((id & 0xFFF0) == kEndViewerCommand) {
    ::PostMessage(ThreadMainWindow(), WM_CLOSE, 0, 0);
    return;
  }
  CMultiFrame::OnSysCommand(id, lParam);
}

void CPopup::OnDestroy() {
  // The toolbar's place is stored while it still exists and is reused by the next pop-up's
  // OnCreate.
  if (m_hWnd != nullptr && m_toolbar.m_hWnd != nullptr) theGlobals.m_toolbar_place_user_pop = ToolBarPlace(m_toolbar);
  CMultiFrame::OnDestroy();
}

void CPopup::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  // When BringWaitedProgramForward returns true, the base activation is skipped.
  if (BringWaitedProgramForward(*this, state)) return;
  CMultiFrame::OnActivate(state, other, minimized);
}

// Covers ids 300 to 2199, as mapped in the message map.
void CPopup::OnUpdateViewerCommand(CCmdUI* ui) { UpdateViewerCommand(*ui, *this); }
