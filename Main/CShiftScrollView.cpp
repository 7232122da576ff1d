/*
 * Handles the messages of the scrolling view that a frame draws into. Pointer moves, clicks, keys
 * and hit tests each run the frame's hit test at a point and keep its result (link flags and
 * hotspot texts) in the view's fields. From that result the view picks the cursor, the action hint
 * and the command it passes to the frame. A context menu records the view in a static slot, so
 * that the menu's commands, which arrive later as WM_COMMAND, run on that view at its last point.
 * The FrameView methods at the end give the frame the view's geometry, scrolling and repainting in
 * window terms.
 */
#include "Main/CShiftScrollView.h"

#include "Main/CFace.h"
#include "Main/CFrame.h"
#include "Main/CMultiFrame.h"
#include "Main/CV4TTWindow.h"
#include "Main/CWV4Globals.h"
#include "Main/ShellServices.h"
#include "Main/ViewerCursor.h"
#include "Main/res/ScreenLayoutIds.h"
#include "mfc/CMenu.h"
#include "mfc/CPaintDC.h"
#include "mfc/CWinApp.h"
#include "user/Menus.h"
#include "win32/GdiPrint.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

constexpr int ACTION_FOLLOW = 129;
constexpr int ACTION_ORDER = 130;
constexpr int ACTION_COPY_ROW = 149;
constexpr int ACTION_COPY_TABLE = 150;
constexpr int ACTION_COPY_FIELD = 151;

}  // namespace

IMPLEMENT_DYNAMIC(CShiftScrollView, CPageView)
IMPLEMENT_DYNCREATE(CFrameView, CShiftScrollView)
IMPLEMENT_DYNCREATE(CClientScrollView, CShiftScrollView)

BEGIN_MESSAGE_MAP(CShiftScrollView, CPageView)
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_NCHITTEST()
  ON_WM_CONTEXTMENU()
  ON_WM_PAINT()
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
  ON_WM_SETFOCUS()
  ON_WM_TIMER()
  ON_WM_DRAWITEM()
  ON_COMMAND(ID_CTX_PART_INFO, OnPartInfo)
  ON_COMMAND(ID_CTX_ORDER, OnOrder)
  ON_COMMAND(ID_CTX_BRANCH, OnBranch)
  ON_COMMAND(ID_CTX_COPY_FIELD, OnCopyField)
  ON_COMMAND(ID_CTX_COPY_ROW, OnCopyRow)
  ON_COMMAND(ID_CTX_COPY_TABLE, OnCopyTable)
  ON_COMMAND(ID_CTX_MAXIMISE, OnMaximise)
  ON_COMMAND(ID_CTX_ORDER_LIST, OnOrderList)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CClientScrollView, CShiftScrollView)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CShiftScrollView*& CShiftScrollView::ContextView() {
  // One pointer shared by all views. OnContextMenu sets it and nothing here resets it, so commands
  // that arrive after the menu has closed still find the view the menu was opened on.
  static CShiftScrollView* view = nullptr;
  return view;
}

int CShiftScrollView::CursorChoice() const {
  // With no frame, or nothing under the pointer, the plain cursor is used. For a marked link,
  // control held gives CURSOR_ORDER and control released gives CURSOR_LINK. A marked key that has
  // neither link flag gives 0 without control.
  if (m_frame == nullptr || m_link_flags == 0) return 0;
  const BOOL marked = (m_link_flags & LINK_KEY_MARK) != 0;
  // The high bit of GetAsyncKeyState is the key's state at the moment of the call, not its state
  // when the message was queued.
  if ((GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0 || theGlobals.m_protmodus != 0) {
    return marked ? CURSOR_ORDER : 0;
  }
  return (m_link_flags & (LINK_TO_KEY | LINK_COMMAND)) != 0 ? CURSOR_LINK : 0;
}

BOOL CShiftScrollView::InActiveFrameWindow() const {
  if (m_frame == nullptr || m_frame->m_face == nullptr) return FALSE;
  // Comparing against the active window keeps an inactive viewer window from changing its cursor
  // or reacting to hits.
  const HWND active = ::GetActiveWindow();
  return active != nullptr && active == m_frame->m_face->FrameWindowHandle();
}

void CShiftScrollView::HitTestAt(CPoint point) {
  int value = 0;
  // HitTestAll fills the four texts by reference and returns the flags; its value out-parameter is
  // discarded.
  m_link_flags = m_frame->HitTestAll(this, point.x, point.y, m_part_text1, m_part_text2, m_target, m_text, value);
}

void CShiftScrollView::UpdateCursorAndHint() {
  // A null window with zero hit test and zero message marks an internal call. OnSetCursor answers
  // it by setting the arrow when nothing lies under the pointer.
  OnSetCursor(nullptr, 0, 0);
  Shell().ShowActionHint(CursorChoice(), m_part_text1, m_text);
}

void CShiftScrollView::StopConnectTimer() {
  if (m_timer_running) KillTimer(kConnectTimer);
  m_timer_running = FALSE;
}

BOOL CShiftScrollView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Outside the active frame window, an internal call (null window) sets nothing and returns
  // FALSE. A call from the system gets the base handling.
  if (!InActiveFrameWindow()) return window != nullptr ? CPageView::OnSetCursor(window, hitTest, message) : FALSE;
  const int choice = CursorChoice();
  if (choice != 0) {
    SetCursorOnce(ViewerCursor(choice));
    return TRUE;
  }
  // Only the internal call reaches this point with zeros. A real WM_SETCURSOR with no choice lets
  // the base class pick the cursor.
  if (hitTest == 0 && message == 0) {
    SetCursorOnce(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
  }
  return CPageView::OnSetCursor(window, hitTest, message);
}

void CShiftScrollView::OnMouseMove(UINT flags, CPoint point) {
  CPageView::OnMouseMove(flags, point);
  if (InActiveFrameWindow()) PointAt(point);
}

void CShiftScrollView::PointAt(CPoint point) {
  // Kept for the context menu's commands, which act at the last point and not at the position
  // where the menu opened.
  m_last_point = point;
  HitTestAt(point);
  if (theGlobals.m_hs_connect_onoff) {
    // The hotspot is either connected on every move, or the timer is restarted on each move so
    // that the connection happens only once the pointer has rested for m_hs_connect_timer
    // milliseconds.
    if (!theGlobals.m_hs_connect_use_timer) {
      m_frame->ConnectHotspot(m_part_text1);
    } else {
      StopConnectTimer();
      SetTimer(kConnectTimer, static_cast<UINT>(theGlobals.m_hs_connect_timer), nullptr);
      m_timer_running = TRUE;
    }
  }
  Shell().ShowActionHint(CursorChoice(), m_part_text1, m_text);
}

void CShiftScrollView::OnNcMouseMove(UINT hitTest, CPoint point) {
  // When the pointer leaves the client area for the border or the scroll bars, the tooltip is
  // taken down.
  CV4TTWindow::HideCurrent();
  CPageView::OnNcMouseMove(hitTest, point);
}

// A click on nothing reaches the body table as action 0.
void CShiftScrollView::OnLButtonDown(UINT flags, CPoint point) {
  // The hit test is run again at the click point, because no move may have come before the click.
  if (InActiveFrameWindow()) {
    HitTestAt(point);
    m_frame->OnHotspotCommand(CursorChoice(), this, point.x, point.y, 1);
  }
  CPageView::OnLButtonDown(flags, point);
}

void CShiftScrollView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  CPageView::OnKeyDown(key, repeat, flags);
  if (!InActiveFrameWindow()) return;
  // Arrow and Return keys on table rows are used up here and are not passed on to the frame
  // window.
  if (TableKey(key)) return;
  // Pressing or releasing control changes CursorChoice, so both key handlers refresh the cursor
  // and the hint.
  UpdateCursorAndHint();
  if (CMultiFrame* window = m_frame->GetFrameWindow(); window != nullptr) window->HandleKeyDown(key, repeat, flags);
}

void CShiftScrollView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  CPageView::OnKeyUp(key, repeat, flags);
  if (!InActiveFrameWindow()) return;
  UpdateCursorAndHint();
  if (CMultiFrame* window = m_frame->GetFrameWindow(); window != nullptr) window->HandleKeyUp(key, repeat, flags);
}

LRESULT CShiftScrollView::OnNcHitTest(CPoint point) {
  // The base result is returned unchanged. The hit test here only updates the view's state from
  // the pointer position.
  const LRESULT hit = CPageView::OnNcHitTest(point);
  if (!InActiveFrameWindow()) return hit;
  CPoint client = point;
  ScreenToClient(&client);
  HitTestAt(client);
  const HWND focus = ::GetFocus();
  const HWND frameWindow = m_frame->m_face->FrameWindowHandle();
  // If another window inside the same frame window holds the focus when the pointer is over the
  // client area, this view takes the focus. The frame is then told of a move to an empty hotspot
  // at (-1,-1), and a pending connection is dropped.
  if (hit == HTCLIENT && focus != m_hWnd && focus != nullptr &&
      (focus == frameWindow || ::IsChild(frameWindow, focus))) {
    SetFocus();
    const CPoint nowhere(-1, -1);
    m_frame->OnHotspotLink(CString(), WM_MOUSEMOVE, 0, &nowhere, 1);
    StopConnectTimer();
  }
  return hit;
}

void CShiftScrollView::OnPaint() {
  // While the face is being built, the update region is validated without drawing, so no further
  // WM_PAINT arrives until the view is invalidated again.
  if (theGlobals.m_building_face) {
    ValidateRect(nullptr);
    return;
  }
  CPaintDC dc(this);
  // This handler replaces the base painting, so OnPrepareDC must be called here before OnDraw for
  // the DC to be set up as the view expects.
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

// The base handler's -1 makes the creation of the window fail.
int CShiftScrollView::OnCreate(LPCREATESTRUCT create) { return CPageView::OnCreate(create) == -1 ? -1 : 0; }

void CShiftScrollView::OnKillFocus(CWnd* next) {
  POINT at{};
  GetCursorPos(&at);
  CRect rect;
  GetWindowRect(&rect);
  // If focus moves to another window while the pointer is still over the view, the tooltip and the
  // pending connection stay. Otherwise both are dropped.
  if (!rect.PtInRect(at) || next == nullptr) {
    if (theGlobals.m_use_tt_window) CV4TTWindow::HideCurrent();
    StopConnectTimer();
  }
  if (m_frame != nullptr) m_frame->OnPointerLeft(this);
  CPageView::OnKillFocus(next);
  Invalidate(FALSE);  // the focus frame goes
}

void CShiftScrollView::OnSetFocus(CWnd* old) {
  CPageView::OnSetFocus(old);
  Invalidate(FALSE);  // the focus frame comes
}

// The connection happens once, after the pointer has rested for the delay.
void CShiftScrollView::OnTimer(UINT_PTR id) {
  if (id == kConnectTimer && m_frame != nullptr) m_frame->ConnectHotspot(m_part_text1);
  if (m_timer_running) StopConnectTimer();
}

void CShiftScrollView::BecomeActiveView() {
  CMultiFrame* window = m_frame != nullptr ? m_frame->GetFrameWindow() : nullptr;
  if (window != nullptr && window->GetActiveView() != this) window->SetActiveView(this);
}

void CShiftScrollView::OnContextMenu(CWnd* /*window*/, CPoint point) {
  if (m_frame == nullptr || m_frame->m_face == nullptr) return;
  // WM_CONTEXTMENU carries (-1,-1) when the menu is asked for from the keyboard. The menu then
  // opens at the current key row, and KeyboardMenuPoint also hit-tests that row.
  if (point == CPoint(-1, -1)) {
    point = KeyboardMenuPoint();
  } else {
    // The menu is about the place clicked, though no move told the view the pointer is there.
    m_last_point = point;
    ScreenToClient(&m_last_point);
    HitTestAt(m_last_point);
  }
  CFace& face = *m_frame->m_face;
  // The face records which view opened the menu; OnBranch compares this with ContextView to tell a
  // picture's menu from a table's.
  face.m_context_view = this;
  face.m_context_is_picture = FALSE;
  CV4TTWindow::HideCurrent();
  BecomeActiveView();
  CPoint client = point;
  ScreenToClient(&client);
  const CPoint scroll = ScrollPosition();
  // The client point is moved into document coordinates by adding the scroll position. For
  // example, client (10,20) in a view scrolled down by 300 gives (10,320).
  const CPoint at(client.x + scroll.x, client.y + scroll.y);
  const BOOL active = InActiveFrameWindow();
  // The hotspot is reported to the frame as right-pressed before the menu opens, and again with an
  // empty name after the menu closes.
  if (active) m_frame->OnHotspotLink(m_part_text1, WM_RBUTTONDOWN, CursorChoice(), &at, 1);
  ContextView() = this;
  // On the first start the function returns here. The context view is recorded, but no menu is
  // loaded.
  if (theGlobals.m_FirstStart) return;
  CMenu menu;
  CMenu* popup = m_frame->LoadContextMenu(menu);
  if (popup != nullptr) {
    // The menu's entries keep their loaded state unless they are enabled here: Branch for a link
    // or command, and part info and order for a marked key.
    const BOOL link = (m_link_flags & (LINK_TO_KEY | LINK_COMMAND)) != 0;
    const BOOL marked = (m_link_flags & LINK_KEY_MARK) != 0;
    if (link) popup->EnableMenuItem(ID_CTX_BRANCH, MF_BYCOMMAND | MF_ENABLED);
    if (marked) {
      popup->EnableMenuItem(ID_CTX_PART_INFO, MF_BYCOMMAND | MF_ENABLED);
      popup->EnableMenuItem(ID_CTX_ORDER, MF_BYCOMMAND | MF_ENABLED);
    }
    face.m_default_hotspot.Empty();
    face.m_context_flags[0] = link;
    face.m_context_flags[1] = marked;
    // Bits of GetLinkFlags for the table at the point: 4 enables copy field, 2 copy row, and 1
    // copy table. For example, 6 enables field and row but not table.
    const int table = m_frame->GetLinkFlags(this, client.x, client.y);
    if ((table & 4) != 0) popup->EnableMenuItem(ID_CTX_COPY_FIELD, MF_BYCOMMAND | MF_ENABLED);
    if ((table & 2) != 0) popup->EnableMenuItem(ID_CTX_COPY_ROW, MF_BYCOMMAND | MF_ENABLED);
    if ((table & 1) != 0) popup->EnableMenuItem(ID_CTX_COPY_TABLE, MF_BYCOMMAND | MF_ENABLED);
    // Only the first submenu by position is touched: it is enabled when any table bit is set and
    // grayed otherwise.
    for (UINT position = 0; position < popup->GetMenuItemCount(); ++position) {
      if (popup->GetSubMenu(static_cast<int>(position)) == nullptr) continue;
      popup->EnableMenuItem(position, MF_BYPOSITION | (table != 0 ? MF_ENABLED : MF_GRAYED));
      break;
    }
    // The chosen entry reaches the owner as WM_COMMAND. Its handler finds its target through
    // ContextView, not through this call.
    CWnd* owner = m_frame->GetFrameWindow() != nullptr ? static_cast<CWnd*>(m_frame->GetFrameWindow()) : this;
    const CPoint corner = CFrame::ContextMenuPlace(point, GetSystemMetrics(SM_CYMENU) / 2);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, corner.x, corner.y, owner);
  }
  if (active) m_frame->OnHotspotLink(CString(), WM_RBUTTONDOWN, CursorChoice(), &at, 1);
  // The menu's row goes dark with the menu; a row the keyboard chose stays lit.
  if (KeyboardChoiceHolds()) ShowKeyboardChoice();
  // The menu that LoadContextMenu filled is destroyed explicitly once tracking is over.
  menu.DestroyMenu();
}

void CShiftScrollView::RunContextCommand(int action, int flag) {
  // If no menu has been opened yet, a command does nothing.
  if (ContextView() != nullptr) ContextView()->RunCommandAtLastPoint(action, flag);
}

void CShiftScrollView::RunCommandAtLastPoint(int action, int flag) {
  if (m_frame != nullptr) m_frame->OnHotspotCommand(action, this, m_last_point.x, m_last_point.y, flag);
}

// Part info and order both send ACTION_ORDER and differ only in the flag, 0 or 1.
void CShiftScrollView::OnPartInfo() { RunContextCommand(ACTION_ORDER, 0); }
void CShiftScrollView::OnOrder() { RunContextCommand(ACTION_ORDER, 1); }

// The entry may come from a picture's context menu, which leaves its click
// pending with the face: the face's context view is then the picture's.
void CShiftScrollView::OnBranch() {
  CFace* face = m_frame != nullptr ? m_frame->m_face : nullptr;
  // For the table's own menu, or when there is no face, the command follows at the context view's
  // last point. Otherwise the picture's pending click is replayed, and only if that fails does the
  // face's context view follow at its last point.
  if (face == nullptr || face->m_context_view == ContextView()) {
    RunContextCommand(ACTION_FOLLOW, 0);
  } else if (!face->ReplayPictureClick()) {
    auto* current = dynamic_cast<CShiftScrollView*>(face->m_context_view);
    if (current != nullptr) current->RunCommandAtLastPoint(ACTION_FOLLOW, 0);
  }
}
void CShiftScrollView::OnCopyField() { RunContextCommand(ACTION_COPY_FIELD, 0); }
void CShiftScrollView::OnCopyRow() { RunContextCommand(ACTION_COPY_ROW, 0); }
void CShiftScrollView::OnCopyTable() { RunContextCommand(ACTION_COPY_TABLE, 0); }

void CShiftScrollView::OnMaximise() {
  // This toggles the frame of the view whose menu was opened, which need not be this view.
  if (ContextView() != nullptr && ContextView()->m_frame != nullptr) ContextView()->m_frame->ToggleMaximise();
}

void CShiftScrollView::OnOrderList() { Shell().ShowOrderList(); }

// FrameView.

CRect CShiftScrollView::ClientArea() {
  CRect client;
  GetClientRect(&client);
  return client;
}

CRect CShiftScrollView::RectInFrame() {
  CRect rect;
  GetWindowRect(&rect);
  // RECT holds left/top and right/bottom as two POINTs in a row, so the two calls convert both
  // corners into the frame window's client coordinates.
  if (m_frame != nullptr && m_frame->m_face != nullptr) {
    ::ScreenToClient(m_frame->m_face->FrameWindowHandle(), reinterpret_cast<POINT*>(&rect.left));
    ::ScreenToClient(m_frame->m_face->FrameWindowHandle(), reinterpret_cast<POINT*>(&rect.right));
  }
  return rect;
}

void CShiftScrollView::SizeScrollBars(CSize total, CSize page, CSize line) { SetScrollSizes(MM_TEXT, total, page, line); }

void CShiftScrollView::NeededBars(BOOL& horizontal, BOOL& vertical) { CheckScrollBars(horizontal, vertical); }

CPoint CShiftScrollView::ScrollPosition() {
  const CPoint position = GetDeviceScrollPosition();
  return position.x == 0 && position.y == 0 ? CPoint(0, 0) : position;
}

CRect CShiftScrollView::RectInParent() {
  CRect rect;
  GetWindowRect(&rect);
  CWnd* parent = GetParent();
  if (parent == nullptr) return rect;
  // The rectangle is converted into the parent's client coordinates. If the parent is a scrolled
  // view, its scroll offset is added. For example, a child at client y 50 in a parent scrolled by
  // 200 reports y 250.
  parent->ScreenToClient(&rect);
  if (auto* scrolled = dynamic_cast<CShiftScrollView*>(parent); scrolled != nullptr) {
    rect.OffsetRect(scrolled->ScrollPosition());
  }
  return rect;
}

void CShiftScrollView::DestroyView() { DestroyWindow(); }

void CShiftScrollView::RepaintNow(const CRect& rect) { RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void CShiftScrollView::InvalidateAll() { Invalidate(TRUE); }

void CShiftScrollView::VerticalRange(int& low, int& high) { GetScrollRange(SB_VERT, &low, &high); }

int CShiftScrollView::ScrollVertically(int y) {
  // Only the vertical position changes. The value returned is the position actually reached, which
  // can differ from y when y lies outside the scroll range.
  ScrollToPosition(CPoint(GetDeviceScrollPosition().x, y));
  return GetDeviceScrollPosition().y;
}

void CFrameView::OnDraw(CDC* dc) {
  if (m_frame != nullptr) m_frame->DrawView(this, dc);
  // The focus frame is drawn after the frame's content, so it lies on top.
  DrawKeyFocus(dc);
}

void CFrameView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  if (m_frame != nullptr && m_frame->AttachView(this, dc, nullptr)) CShiftScrollView::OnPrepareDC(dc, info);
}

void CClientScrollView::OnDraw(CDC* dc) {
  if (m_frame != nullptr) m_frame->DrawView(this, dc);
  DrawKeyFocus(dc);
}

void CClientScrollView::OnDestroy() {
  // The frame gives up its reference to the view before the window goes away.
  if (m_frame != nullptr) m_frame->DestructClientView(this);
  CShiftScrollView::OnDestroy();
}
