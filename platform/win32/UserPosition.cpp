// Showing, placing, sizing and stacking windows, as the platform does it:
// every change goes through SetWindowPos, which asks the window first
// (WM_WINDOWPOSCHANGING), computes the client area (WM_NCCALCSIZE), repaints,
// activates and then tells the window (WM_WINDOWPOSCHANGED, whose default
// handling sends WM_MOVE and WM_SIZE). Minimising, maximising and restoring
// go through WM_GETMINMAXINFO; a restore brings back the normal place.
#include <algorithm>

#include "win32/CrossProcess.h"
#include "win32/Errors.h"
#include "win32/Monitors.h"
#include "win32/UserInternal.h"
#include "win32/UserMessages.h"
#include "win32/UserWindowTable.h"
#include "win32/UserWindows.h"

using layer::Window;
using layer::WindowOf;

namespace layer {
namespace {

// Window sizes stay within the platform's 16-bit coordinates.
constexpr int kLargestSize = 32767;

// Keeps the minimized and maximized fields and the WS_MINIMIZE and WS_MAXIMIZE style bits in step.
// Both bits are cleared first, so passing false for both leaves the window in its normal state.
void SetState(Window& window, bool minimized, bool maximized) {
  window.minimized = minimized;
  window.maximized = maximized;
  window.style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
  if (minimized) window.style |= WS_MINIMIZE;
  if (maximized) window.style |= WS_MAXIMIZE;
}

// Where a minimised window goes: out of sight, as the platform parks it.
RECT MinimizedRect() {
  // The parked rectangle has the system's minimised width and height. For example, if
  // SM_CXMINIMIZED is 160, the right edge is -31840.
  return RECT{-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED), -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
}

// WM_GETMINMAXINFO gives a top-level window's maximised place on the
// primary screen, from its top left; on another screen the window takes the
// same place from that screen's top left, and what the primary screen's
// size was given grows or shrinks with that screen.
RECT MaximizedRect(const Window& window) {
  // The window's own WM_GETMINMAXINFO handler may change ptMaxPosition and ptMaxSize before they
  // are read here.
  const MINMAXINFO info = QueryMinMaxInfo(window.handle);
  RECT rect{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
            info.ptMaxPosition.y + info.ptMaxSize.y};
  // A child keeps the rectangle exactly as the message gave it, in its parent's client
  // coordinates.
  if (window.IsChild()) return rect;
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  // The screen is chosen from the saved normal rectangle, falling back to the nearest screen. If
  // that screen's information cannot be read, the unshifted primary-screen rectangle is returned.
  if (!GetMonitorInfo(MonitorFromRect(&window.normal, MONITOR_DEFAULTTONEAREST), &screen)) return rect;
  const SIZE primary{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const SIZE own{screen.rcMonitor.right - screen.rcMonitor.left, screen.rcMonitor.bottom - screen.rcMonitor.top};
  // Only a size at least as large as the primary screen's is treated as screen-filling and grown
  // or shrunk by the difference. For example, with a primary width of 1920, a screen width of 2560
  // and ptMaxSize.x of 1936, the width becomes 2576.
  if (info.ptMaxSize.x >= primary.cx) rect.right += own.cx - primary.cx;
  if (info.ptMaxSize.y >= primary.cy) rect.bottom += own.cy - primary.cy;
  OffsetRect(&rect, screen.rcMonitor.left, screen.rcMonitor.top);
  return rect;
}

// Changes the window's state for a show command; the place it goes to in
// rect. Returns the flags SetWindowPos needs for it.
UINT MinMaximize(Window& window, int command, RECT& rect) {
  HWND handle = window.handle;
  // The normal place is saved only while the window is neither minimised nor maximised, so a
  // restore returns to the last place it had in the normal state.
  if (!window.minimized && !window.maximized) window.normal = window.rect;
  switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      // Returning 0 leaves rect untouched, so the caller's SetWindowPos does not change the state.
      if (window.minimized) return 0;
      // Remembers whether the window was maximised, so that restoring from minimised goes back to
      // maximised (see the restore branch below).
      window.restoreToMaximized = window.maximized;
      SetState(window, true, false);
      rect = MinimizedRect();
      // kSwpStateChanged tells ShowWindow that the state changed, which stops it from sending
      // WM_SHOWWINDOW.
      return SWP_NOCOPYBITS | kSwpStateChanged;
    case SW_MAXIMIZE:
      if (window.maximized) return 0;
      rect = MaximizedRect(window);
      // MaximizedRect sends WM_GETMINMAXINFO, whose handler may destroy the window. The state is
      // changed only if the window still exists.
      if (!IsOwnWindow(handle)) return 0;
      SetState(window, false, true);
      return kSwpStateChanged;
    default:  // restore
      // A window that was maximised before it was minimised restores to maximised, not to its
      // normal place.
      if (window.minimized && window.restoreToMaximized) {
        rect = MaximizedRect(window);
        if (!IsOwnWindow(handle)) return 0;
        SetState(window, false, true);
        return kSwpStateChanged;
      }
      // The window is already in the normal state, so there is nothing to restore.
      if (!window.minimized && !window.maximized) return 0;
      SetState(window, false, false);
      rect = window.normal;
      return kSwpStateChanged;
  }
}

// A window made hidden at the default place goes to that place on the
// opening screen as it first shows: where the program's front window is
// then, else where its starter's is, also when that window was elsewhere as
// this one was made.
void TakeDefaultPlace(Window& window) {
  // Cleared before anything else, so the default place is tried only once even when the screen
  // information cannot be read.
  window.awaitsDefaultPlace = false;
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  if (!GetMonitorInfo(OpeningMonitor(), &screen)) return;
  // DefaultCorner puts the corner 24 pixels in from the work area's top left.
  const POINT corner = DefaultCorner(screen.rcWork);
  const RECT wanted{corner.x, corner.y, corner.x + window.Width(), corner.y + window.Height()};
  // MovedInside is given the wanted rectangle and the whole screen's bounds, and yields the top
  // left to use.
  const POINT place = MovedInside(wanted, screen.rcMonitor);
  // Already in place, so no WM_WINDOWPOSCHANGING or WM_WINDOWPOSCHANGED is sent.
  if (place.x == window.rect.left && place.y == window.rect.top) return;
  SetWindowPos(window.handle, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A top-level window always counts as having a shown parent. A child whose parent is gone or not
// visible does not.
bool ParentShown(const Window& window) {
  if (!window.IsChild()) return true;
  auto parent = Windows().Find(window.parent);
  return parent && IsWindowVisible(parent->handle);
}

// The messages of a first show that an overlapped window missed at its creation.
void SendFirstSize(HWND handle) {
  auto window = Windows().Find(handle);
  // needsSize is cleared before sending, so that a ShowWindow made from inside the WM_SIZE handler
  // does not send the pair a second time.
  if (!window || !window->needsSize) return;
  window->needsSize = false;
  SendMessage(handle, WM_SIZE, SizeKind(*window), ClientSizeParam(*window));
  // The window is looked up again because the WM_SIZE handler may destroy it. WM_MOVE goes only to
  // a window that still exists.
  if (auto again = Windows().Find(handle)) SendMessage(handle, WM_MOVE, 0, ClientOriginParam(*again));
}

void Invalidate(HWND handle, const RECT* rect) {
  // Marks the whole rectangle, or the given part of it, for erasing and painting, together with
  // the frame and every child.
  RedrawWindow(handle, rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Moves a child window in its parent's z-order; true when it moved.
bool PlaceChild(Window& window, HWND insertAfter) {
  // The parent's children list is its z-order with the top first: HWND_TOP inserts at the front.
  auto parent = Windows().Find(window.parent);
  if (!parent) return false;
  // This copy is compared with the result to tell whether anything actually moved.
  std::vector<HWND> before = parent->children;
  std::vector<HWND>& order = parent->children;
  std::erase(order, window.handle);
  auto place = order.begin();
  // HWND_BOTTOM goes to the end. HWND_NOTOPMOST also starts there, but the step below overrides
  // it.
  if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST) place = order.end();
  else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST) {
    auto after = std::find(order.begin(), order.end(), insertAfter);
    // An insertAfter that is not a sibling puts the window at the top. Otherwise it goes just
    // below that sibling. For example, {W,A,B} with insertAfter A becomes {A,W,B}.
    place = after == order.end() ? order.begin() : after + 1;
  }
  // For a child, HWND_NOTOPMOST ends up at the front, the same as HWND_TOP.
  if (insertAfter == HWND_NOTOPMOST) place = order.begin();
  order.insert(place, window.handle);
  // Returns false when the window was already in that place.
  return order != before;
}

bool PlaceInZOrder(Window& window, HWND insertAfter) {
  // A child is reordered only among its siblings. A top-level window is reordered through the
  // window table's PlaceTopLevel.
  if (window.IsChild()) return PlaceChild(window, insertAfter);
  bool moved = Windows().PlaceTopLevel(window.handle, insertAfter);
  // A window's owned windows stay above it, and go into and out of the
  // topmost band with it.
  if (moved && insertAfter != HWND_BOTTOM) {
    // Owned windows go into the topmost band when this window is topmost, leave the band on
    // HWND_NOTOPMOST, and otherwise go to the top.
    HWND ownedPlace = (window.exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST
                      : insertAfter == HWND_NOTOPMOST ? HWND_NOTOPMOST
                                                      : HWND_TOP;
    // The lowest first, so that they keep their order among themselves.
    const auto order = TopLevelWindows();
    // Walks from the bottom of the z-order upward and puts each owned window at the top, so the
    // one that was highest is placed last and ends highest. For example, X above Y becomes Y
    // placed, then X above it.
    for (auto other = order.rbegin(); other != order.rend(); ++other) {
      // For a top-level window the parent field holds its owner. Only owned windows on the same
      // thread follow it.
      if ((*other)->parent != window.handle || (*other)->threadId != window.threadId) continue;
      // The recursion carries the owned windows' own owned windows along with them.
      PlaceInZOrder(**other, ownedPlace);
      NotifyHost((*other)->handle);
    }
  }
  return moved;
}

}  // namespace

MINMAXINFO QueryMinMaxInfo(HWND handle) {
  auto window = Windows().Find(handle);
  // An unknown window gets an all-zero structure and no message is sent.
  if (!window) return MINMAXINFO{};
  MINMAXINFO info = DefaultMinMaxInfo(*window);
  SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The largest tracking size is raised to at least the smallest. For example, a handler that
  // leaves min x at 300 and max x at 200 gets max x 300.
  info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMinTrackSize.x);
  info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMinTrackSize.y);
  return info;
}

void ApplyInitialState(HWND handle, int command) {
  auto window = Windows().Find(handle);
  if (!window) return;
  RECT rect = window->rect;
  // rect starts as the current place and is replaced only if MinMaximize changes the state. With
  // flags 0, the SetWindowPos below only recomputes the frame.
  UINT flags = MinMaximize(*window, command, rect);
  SetWindowPos(handle, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               flags | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT DefaultCorner(const RECT& workArea) {
  constexpr LONG kFromTheCorner = 24;
  // For example, a work area whose top left is (0,40) gives (24,64).
  return POINT{workArea.left + kFromTheCorner, workArea.top + kFromTheCorner};
}

void RecalcFrame(HWND handle) {
  // SWP_FRAMECHANGED with no other change makes SetWindowPos send WM_NCCALCSIZE and invalidate the
  // window and its frame.
  SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace layer

BOOL ShowWindow(HWND handle, int command) {
  // SW_HIDE is the lowest command and SW_FORCEMINIMIZE the highest, so anything outside them is
  // rejected.
  if (command < SW_HIDE || command > SW_FORCEMINIMIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A window of another program is shown through the remote window registry.
  if (auto* remote = layer::RemoteWindowsFor(handle)) return remote->Show(handle, command);
  auto window = WindowOf(handle);
  if (!window) return FALSE;
  // The request's answer from the owning thread is returned as this call's result.
  if (window->threadId != GetCurrentThreadId()) {
    // The window's own thread shows it.
    return static_cast<BOOL>(layer::SendRequest(handle, layer::kShowRequest, static_cast<WPARAM>(command), 0));
  }
  bool wasVisible = (window->style & WS_VISIBLE) != 0;
  // The first show of a window still waiting for its default place moves it before anything else.
  // That move's messages may destroy the window.
  if (command != SW_HIDE && !wasVisible && window->awaitsDefaultPlace) {
    layer::TakeDefaultPlace(*window);
    if (!layer::IsOwnWindow(handle)) return FALSE;
  }
  bool child = window->IsChild();
  UINT flags = 0;
  RECT rect = window->rect;
  bool show = true;
  switch (command) {
    case SW_HIDE:
      // Hiding a window that is already hidden does nothing and reports it was not visible.
      if (!wasVisible) return FALSE;
      show = false;
      flags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      // Only hiding the active top-level window lets SetWindowPos reorder it. Other hides neither
      // activate nor reorder.
      if (child || handle != GetActiveWindow()) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      // The minimise commands that must not activate add their flags and then share the
      // SW_SHOWMINIMIZED path.
      flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      [[fallthrough]];
    case SW_SHOWMINIMIZED:
      flags |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
      // Already minimised and visible: nothing to do, and TRUE reports that it was visible.
      if (window->minimized && wasVisible) return TRUE;
      flags |= layer::MinMaximize(*window, command, rect);
      break;
    case SW_SHOWMAXIMIZED:
      // SW_SHOWMAXIMIZED never sends WM_SHOWWINDOW (see the check below). Visibility comes only
      // from SWP_SHOWWINDOW.
      if (!wasVisible) flags |= SWP_SHOWWINDOW;
      flags |= SWP_FRAMECHANGED;
      if (window->maximized && wasVisible) return TRUE;
      flags |= layer::MinMaximize(*window, SW_MAXIMIZE, rect);
      break;
    case SW_SHOWNA:
      // Shows without activating, even when already visible. WM_SHOWWINDOW is sent for SW_SHOWNA
      // in either case.
      flags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      if (child) flags |= SWP_NOZORDER;
      break;
    case SW_SHOW:
      // Already visible: SW_SHOW does nothing and sends no messages.
      if (wasVisible) return TRUE;
      flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      if (child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWNOACTIVATE:
      // Adds no-activate and no-reorder flags, then shares the restore path.
      flags = SWP_NOACTIVATE | SWP_NOZORDER;
      [[fallthrough]];
    default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWDEFAULT
      if (!wasVisible) flags |= SWP_SHOWWINDOW;
      // A minimised or maximised window is restored, either to its normal place or to maximised
      // when restoreToMaximized is set.
      if (window->minimized || window->maximized) {
        flags |= SWP_FRAMECHANGED | layer::MinMaximize(*window, SW_RESTORE, rect);
      } else {
        // Already normal and visible: nothing to do.
        if (wasVisible) return TRUE;
        flags |= SWP_NOSIZE | SWP_NOMOVE;
      }
      if (child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
  }
  // MinMaximize may have sent WM_GETMINMAXINFO, whose handler could destroy the window. Each such
  // check returns the earlier visibility.
  if (!layer::IsOwnWindow(handle)) return wasVisible;
  // WM_SHOWWINDOW is sent only when visibility changes without a state change, or always for
  // SW_SHOWNA. It is never sent for SW_SHOWMAXIMIZED.
  if ((show != wasVisible || command == SW_SHOWNA) && command != SW_SHOWMAXIMIZED && !(flags & layer::kSwpStateChanged)) {
    SendMessage(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!layer::IsOwnWindow(handle)) return wasVisible;
  }
  if (layer::ParentShown(*window)) {
    // HWND_TOP is ignored whenever flags hold SWP_NOZORDER.
    SetWindowPos(handle, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
  } else {
    // Under a hidden parent only the style changes; the window shows with its parent.
    if (show) window->style |= WS_VISIBLE;
    else window->style &= ~static_cast<DWORD>(WS_VISIBLE);
  }
  if (!layer::IsOwnWindow(handle)) return wasVisible;
  // After a hide, activation passes to another window if this one was active. Focus inside the
  // window moves to the parent for a child, or is cleared for a top-level window.
  if (command == SW_HIDE) {
    if (handle == GetActiveWindow()) layer::ActivateOtherWindow(handle);
    HWND focus = GetFocus();
    if (focus && (focus == handle || IsChild(handle, focus))) SetFocus(child ? window->parent : nullptr);
  }
  // Sends WM_SIZE and WM_MOVE once if the window still owes them.
  layer::SendFirstSize(handle);
  layer::NotifyHost(handle);
  // Like the platform, returns whether the window was visible before the call, not whether the
  // call succeeded.
  return wasVisible;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  // A FALSE repaint becomes SWP_NOREDRAW, so nothing is invalidated.
  return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND handle) {
  // With no SWP_NOACTIVATE, SetWindowPos activates a top-level window and so brings it to the top.
  return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  auto window = WindowOf(handle);
  if (!window) return FALSE;
  if (window->threadId != GetCurrentThreadId()) {
    // The window's own thread places it.
    WINDOWPOS request{handle, insertAfter, x, y, width, height, flags};
    // The owning thread performs the whole SetWindowPos, and its answer is returned here.
    return static_cast<BOOL>(layer::SendRequest(handle, layer::kPositionRequest, 0, reinterpret_cast<LPARAM>(&request)));
  }
  bool child = window->IsChild();
  bool visible = (window->style & WS_VISIBLE) != 0;
  // SWP_SHOWWINDOW on a visible window and SWP_HIDEWINDOW on a hidden one are dropped, so those
  // flags always mean a real change.
  if (visible) flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
  else flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
  // Activation brings a top-level window to the top.
  if (!child && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
    // Activation forces a z-order change, to the top unless the caller asked to enter or leave the
    // topmost band.
    flags &= ~static_cast<UINT>(SWP_NOZORDER);
    if (insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) insertAfter = HWND_TOP;
  }
  // Inserting a window after itself means no reordering.
  if (handle == insertAfter) flags |= SWP_NOZORDER;
  WINDOWPOS pos{handle, insertAfter, x, y, width, height, flags};
  // Axes that are not changing are filled with the current values, so WM_WINDOWPOSCHANGING sees a
  // complete position.
  if (flags & SWP_NOMOVE) {
    pos.x = window->rect.left;
    pos.y = window->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = window->Width();
    pos.cy = window->Height();
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    // The handler may edit every field of pos, including its flags and insertAfter.
    SendMessage(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!layer::IsOwnWindow(handle)) return FALSE;
  }
  flags = pos.flags;
  RECT old = window->rect;
  RECT oldClient = window->client;
  // Width and height are clamped to 0..32767. For example, cx -5 gives width 0 and cx 40000 gives
  // 32767.
  RECT wanted{pos.x, pos.y, pos.x + std::clamp(pos.cx, 0, layer::kLargestSize), pos.y + std::clamp(pos.cy, 0, layer::kLargestSize)};
  bool moved = wanted.left != old.left || wanted.top != old.top;
  if (moved) window->awaitsDefaultPlace = false;  // the program placed it itself
  bool sized = wanted.right - wanted.left != old.right - old.left || wanted.bottom - wanted.top != old.bottom - old.top;
  // SWP_NOMOVE and SWP_NOSIZE are recomputed from what actually changed. For example, a move to
  // the same place gets SWP_NOMOVE even if the caller did not pass it.
  flags = (flags & ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE)) | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);

  // The client area of the new rectangle, as the window computes it.
  RECT client{oldClient.left, oldClient.top, oldClient.right, oldClient.bottom};
  // Without a size or frame change, the client area keeps its offsets within the window and
  // WM_NCCALCSIZE is not sent.
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = wanted;
    params.rgrc[1] = old;
    // All three rectangles are in the coordinates of window.rect: rgrc[0] is the new window,
    // rgrc[1] the old window, and rgrc[2] the old client area.
    params.rgrc[2] = RECT{old.left + oldClient.left, old.top + oldClient.top, old.left + oldClient.right, old.top + oldClient.bottom};
    params.lppos = &pos;
    SendMessage(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (!layer::IsOwnWindow(handle)) return FALSE;
    // The handler returns the client area in rgrc[0], which is then made relative to the new
    // window. For example, a wanted left of 100 and a returned left of 108 give client.left 8.
    client = params.rgrc[0];
    OffsetRect(&client, -wanted.left, -wanted.top);
  }
  // Client movement is compared in the parent's coordinates, so a frame change can move the client
  // area even when the window stays put.
  bool clientMoved = wanted.left + client.left != old.left + oldClient.left || wanted.top + client.top != old.top + oldClient.top;
  bool clientSized = client.right - client.left != oldClient.right - oldClient.left ||
                     client.bottom - client.top != oldClient.bottom - oldClient.top;
  // These internal flags go into pos.flags, which WM_WINDOWPOSCHANGED receives.
  flags |= (clientMoved ? 0 : layer::kSwpNoClientMove) | (clientSized ? 0 : layer::kSwpNoClientSize);

  window->rect = wanted;
  window->client = client;
  if (sized) window->FitCanvas();
  // If the window was already in that place, SWP_NOZORDER is added so the change message reports
  // no reorder.
  if (!(flags & SWP_NOZORDER) && !layer::PlaceInZOrder(*window, pos.hwndInsertAfter)) flags |= SWP_NOZORDER;
  if (flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) window->style &= ~static_cast<DWORD>(WS_VISIBLE);

  if (!(flags & SWP_NOREDRAW)) {
    // A move takes the window's pixels along; what it newly shows needs painting.
    if ((flags & SWP_SHOWWINDOW) || sized || clientSized || (flags & SWP_FRAMECHANGED)) layer::Invalidate(handle, nullptr);
    // old and wanted are in the parent's client coordinates, which is what InvalidateRect on the
    // parent takes. The uncovered old place is repainted by the parent.
    if (child && (moved || sized || (flags & (SWP_HIDEWINDOW | SWP_SHOWWINDOW)))) {
      InvalidateRect(window->parent, &old, TRUE);
      if (flags & SWP_SHOWWINDOW) InvalidateRect(window->parent, &wanted, TRUE);
    }
  } else if (sized || (flags & SWP_FRAMECHANGED)) {
    // With SWP_NOREDRAW only the frame is marked, so that the next erase or BeginPaint sends
    // WM_NCPAINT through PaintFrameNow.
    window->frameUpdate = window->HasNonClientArea();
  }
  if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
    // A non-popup child gets WM_CHILDACTIVATE. Every other window is activated through
    // ActivateWindow.
    if (child && !(window->style & WS_POPUP)) SendMessage(handle, WM_CHILDACTIVATE, 0, 0);
    else layer::ActivateWindow(handle, false);
    // The window was destroyed during activation. The call still reports success.
    if (!layer::IsOwnWindow(handle)) return TRUE;
  }
  pos.flags = flags;
  constexpr UINT kNothing = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
  // WM_WINDOWPOSCHANGED is skipped only when nothing moved, resized, reordered, showed, hid or
  // changed its frame.
  if ((flags & (kNothing | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) != kNothing)
    SendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  layer::NotifyHost(handle);
  return TRUE;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
  auto window = WindowOf(handle);
  if (!window || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  // WPF_RESTORETOMAXIMIZED is reported only while the window is minimised.
  placement->flags = window->minimized && window->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  placement->showCmd = window->minimized ? SW_SHOWMINIMIZED : window->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // Minimised and maximised positions are always reported as (-1,-1).
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  // While minimised or maximised, the saved normal place is reported. Otherwise the current
  // rectangle is reported.
  placement->rcNormalPosition = window->minimized || window->maximized ? window->normal : window->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
  auto window = WindowOf(handle);
  if (!window || !placement) return FALSE;
  if (placement->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT& normal = placement->rcNormalPosition;
  // While minimised or maximised, only the saved normal place changes, so a later restore goes
  // there. Otherwise the window moves now.
  if (window->minimized || window->maximized) {
    window->normal = normal;
  } else {
    SetWindowPos(handle, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // SetWindowPos's messages may have destroyed the window.
  if (!layer::IsOwnWindow(handle)) return FALSE;
  window->restoreToMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
  // The show command is applied last. ShowWindow rejects one outside the valid range, and its
  // result is ignored here.
  ShowWindow(handle, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  auto window = WindowOf(handle);
  if (!window || !rect) return FALSE;
  RECT client = window->ClientArea();
  *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  // Another program's window: fails when rect is null or the registry has no place for it.
  if (auto* remote = layer::RemoteWindowsFor(handle)) return rect && remote->Place(handle, *rect) ? TRUE : FALSE;
  auto window = WindowOf(handle);
  if (!window || !rect) return FALSE;
  *rect = window->rect;
  // A child's rectangle is stored in its parent's client coordinates and is shifted onto the
  // screen here. If the parent is gone, it is returned unshifted.
  if (window->IsChild()) {
    if (auto parent = layer::Windows().Find(window->parent)) {
      POINT origin = layer::ClientOriginOnScreen(*parent);
      OffsetRect(rect, origin.x, origin.y);
    }
  }
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // The frame is measured on a 1000 by 1000 probe window. For example, if the client came back as
  // {8,31,992,992}, then {0,0,200,100} would become {-8,-31,208,108}.
  Window probe;
  probe.style = style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);  // the platform leaves scroll bars out
  probe.exStyle = exStyle;
  // A window that is neither child nor popup is measured with a caption.
  if (!(style & (WS_CHILD | WS_POPUP))) probe.style |= WS_CAPTION;
  probe.menu = menu ? reinterpret_cast<HMENU>(1) : nullptr;
  // The frame is the difference between a window and its client area.
  RECT window{0, 0, 1000, 1000};
  RECT client = layer::DefaultClientRect(probe, window);
  rect->left -= client.left;
  rect->top -= client.top;
  rect->right += window.right - client.right;
  rect->bottom += window.bottom - client.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL ClientToScreen(HWND handle, LPPOINT point) {
  auto window = WindowOf(handle);
  // Fails for an unknown window or a null point. Otherwise adds the client area's screen origin.
  if (!window || !point) return FALSE;
  POINT origin = layer::ClientOriginOnScreen(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
  auto window = WindowOf(handle);
  // Subtracts the client area's screen origin, undoing ClientToScreen.
  if (!window || !point) return FALSE;
  POINT origin = layer::ClientOriginOnScreen(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// A null from or to stands for the screen, origin (0,0). An unknown handle returns 0 and moves no
// points.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT fromOrigin{}, toOrigin{};
  if (from) {
    auto window = WindowOf(from);
    if (!window) return 0;
    fromOrigin = layer::ClientOriginOnScreen(*window);
  }
  if (to) {
    auto window = WindowOf(to);
    if (!window) return 0;
    toOrigin = layer::ClientOriginOnScreen(*window);
  }
  int dx = fromOrigin.x - toOrigin.x, dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The error is cleared, so a caller can tell a real zero offset from a failure.
  SetLastError(ERROR_SUCCESS);
  // dx goes in the low word and dy in the high word, each cut to 16 bits. For example, dx -10
  // becomes 0xFFF6.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {

bool ContainsOnScreen(const Window& window, POINT screen) {
  RECT rect;
  // Goes through GetWindowRect so that a child's rectangle is compared in screen coordinates.
  GetWindowRect(window.handle, &rect);
  return PtInRect(&rect, screen);
}

// The deepest visible, enabled window at a point, starting from a window that contains it.
HWND DeepestAt(const Window& window, POINT screen) {
  // A minimised window is returned itself without searching its children.
  if (window.minimized) return window.handle;
  POINT client = screen;
  ScreenToClient(window.handle, &client);
  RECT clientBox;
  GetClientRect(window.handle, &clientBox);
  // A point on the frame, outside the client area, belongs to the window itself.
  if (!PtInRect(&clientBox, client)) return window.handle;
  // Children are searched top first. The first visible, enabled child containing the point is
  // descended into, and its siblings below are not tried.
  for (HWND handle : window.children) {
    auto child = layer::Windows().Find(handle);
    if (!child || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED) || !ContainsOnScreen(*child, screen))
      continue;
    return DeepestAt(*child, screen);
  }
  return window.handle;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  // Top-level windows come topmost first, so the first shown window containing the point decides.
  for (const auto& window : layer::TopLevelWindows()) {
    if (!layer::IsShownOnScreen(*window) || !ContainsOnScreen(*window, point)) continue;
    // A disabled top-level window hides what lies beneath it, and no window is returned.
    if (window->style & WS_DISABLED) return nullptr;
    return DeepestAt(*window, point);
  }
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  auto window = WindowOf(parent);
  if (!window) return nullptr;
  RECT client;
  GetClientRect(parent, &client);
  // point is in the parent's client coordinates, like each child's rect. Outside the client area
  // the answer is null.
  if (!PtInRect(&client, point)) return nullptr;
  for (HWND handle : window->children) {
    auto child = layer::Windows().Find(handle);
    // The first child containing the point is returned, whether visible or not. If none contains
    // it, the parent is returned.
    if (child && PtInRect(&child->rect, point)) return handle;
  }
  return parent;
}
