// The default window procedure: what a window does with a message its own
// procedure leaves alone, as the platform's DefWindowProc does it.
#include <algorithm>
#include <cstring>
#include <utility>

#include "win32/Gdi.h"
#include "win32/MenuKey.h"
#include "win32/RefusedCharacter.h"
#include "win32/UserInternal.h"
#include "win32/UserMenuBar.h"
#include "win32/UserMessages.h"
#include "win32/UserWindowTable.h"
#include "win32/UserWindows.h"

namespace {

using layer::Window;

// A child first offers WM_SETCURSOR to its parent, and a TRUE from the parent ends the choice
// there. Otherwise the hit code in the low word of lParam picks the shape, and any part not listed
// below gets the arrow.
LRESULT SetCursorFor(Window& window, WPARAM wParam, LPARAM lParam) {
  if (window.IsChild() && SendMessage(window.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  LPCSTR shape = IDC_ARROW;
  // The hit code is cast to short because HTERROR is negative and arrives as an unsigned 16-bit
  // word.
  switch (static_cast<short>(LOWORD(lParam))) {
    case HTERROR:
      // A left press on a window that takes no input brings forward the
      // window that does in its place: its modal dialog, say.
      if (HIWORD(lParam) == WM_LBUTTONDOWN)
        if (HWND popup = layer::EnabledPopupOf(window.handle)) SetForegroundWindow(popup);
      return FALSE;
    case HTCLIENT:
      // A class without a cursor answers FALSE and sets nothing, so the cursor already shown
      // stays.
      if (!window.windowClass->cursor) return FALSE;
      SetCursor(window.windowClass->cursor);
      return TRUE;
    case HTLEFT:
    case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
  }
  // With no instance, LoadCursor returns the system cursor's handle, which carries the id itself,
  // so no table lookup or allocation happens here.
  SetCursor(LoadCursor(nullptr, shape));
  return TRUE;
}

// GET_X_LPARAM and GET_Y_LPARAM read signed 16-bit halves, so points left of or above the screen
// origin come out negative.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// A press on the non-client area starts what the part pressed stands for.
void NonClientButtonDown(HWND handle, WPARAM hit, LPARAM lParam) {
  switch (hit) {
    case HTCAPTION: {
      HWND top = layer::TopLevelOf(handle);
      // The top-level window is activated first, and the move starts only if activation took,
      // since activation may be refused or may hand the focus elsewhere.
      if (GetActiveWindow() != top) layer::ActivateWindow(top, true);
      if (GetActiveWindow() == top) SendMessage(handle, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
      break;
    }
    case HTSYSMENU:
      SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
      break;
    case HTMENU:
      SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
      break;
    case HTHSCROLL:
      SendMessage(handle, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam);
      break;
    case HTVSCROLL:
      SendMessage(handle, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam);
      break;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
      layer::TrackCaptionButton(handle, static_cast<int>(hit), PointOf(lParam));
      break;
    default:
      // The sizing borders HTLEFT..HTBOTTOMRIGHT lie in the same order as
      // WMSZ_LEFT..WMSZ_BOTTOMRIGHT, so the offset maps one onto the other: HTTOP (12) gives 12 -
      // 10 + 1 = 3, which is WMSZ_TOP, sent as SC_SIZE + 3.
      if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        SendMessage(handle, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lParam);
      break;
  }
}

// Double clicks act on only three parts: the caption toggles between maximized and restored, the
// system menu closes, and the menu bar or a scroll bar repeat the single press.
void NonClientDoubleClick(HWND handle, const Window& window, WPARAM hit, LPARAM lParam) {
  switch (hit) {
    case HTCAPTION:
      // Only a window with a maximize box changes size on a caption double click; a minimized or
      // maximized one is restored.
      if (window.style & WS_MAXIMIZEBOX)
        SendMessage(handle, WM_SYSCOMMAND, (window.maximized || window.minimized) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      break;
    case HTSYSMENU:
      // A class with CS_NOCLOSE keeps its window open on a double click of the system menu.
      if (!(window.windowClass->style & CS_NOCLOSE)) SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
      break;
    // The second press on the menu bar or a scroll bar does what the first did:
    // a title pressed again soon after its menu closed opens it again.
    case HTMENU:
    case HTHSCROLL:
    case HTVSCROLL:
      NonClientButtonDown(handle, hit, lParam);
      break;
    default:
      break;
  }
}

void SystemCommand(HWND handle, Window& window, WPARAM wParam, LPARAM lParam) {
  // The low four bits are masked off to choose the command. The full wParam still goes to
  // RunMoveSizeLoop and TrackMenu, so the hit or WMSZ code that NonClientButtonDown added reaches
  // them.
  WPARAM command = wParam & 0xFFF0;
  switch (command) {
    case SC_CLOSE:
      SendMessage(handle, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(handle, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(handle, SW_SHOWMAXIMIZED);
      break;
    case SC_RESTORE:
      ShowWindow(handle, SW_RESTORE);
      break;
    case SC_MOVE:
    case SC_SIZE:
      layer::RunMoveSizeLoop(handle, wParam, PointOf(lParam));
      break;
    case SC_HSCROLL:
    case SC_VSCROLL:
      layer::TrackScrollBar(handle, command == SC_VSCROLL ? SB_VERT : SB_HORZ, PointOf(lParam));
      break;
    case SC_MOUSEMENU:
    case SC_KEYMENU:
      // For SC_KEYMENU, lParam is the typed mnemonic character from WM_SYSCHAR, or 0 when the menu
      // key was let go alone.
      layer::TrackMenu(handle, window.menu, wParam, lParam);
      break;
    default:
      break;
  }
}

// What a window does when it is asked to draw nothing (WM_SETREDRAW FALSE)
// or again (TRUE): it counts as hidden meanwhile, but the screen keeps it.
void SetRedraw(HWND handle, Window& window, bool on) {
  // Repeating the current setting does nothing. Turning drawing off validates the pending paint of
  // the window and all its children, then clears WS_VISIBLE. Turning it on sets WS_VISIBLE again
  // only if this code cleared it, and it asks for no repaint.
  if (on == window.redraw) return;
  window.redraw = on;
  if (!on) {
    if (!(window.style & WS_VISIBLE)) return;
    RedrawWindow(handle, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    window.style &= ~static_cast<DWORD>(WS_VISIBLE);
    window.hiddenForRedraw = true;
  } else if (window.hiddenForRedraw) {
    window.style |= WS_VISIBLE;
    window.hiddenForRedraw = false;
  }
}

// What a key does as it goes down: Alt+F4 closes the window, Shift+F10 asks
// for the context menu, and Alt or F10 may become the menu's key.
void SystemKeyDown(HWND handle, UINT message, WPARAM key, LPARAM lParam) {
  // KF_ALTDOWN in the high word of lParam tells that Alt is held with this key.
  bool alt = (HIWORD(lParam) & KF_ALTDOWN) != 0;
  if (message == WM_SYSKEYDOWN && alt && key == VK_F4) {
    // The close is posted, not sent, so it runs after the current key is handled. The menu key is
    // interrupted so that letting go of Alt afterwards opens no menu.
    PostMessage(layer::TopLevelOf(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
    layer::MenuKeyInterrupted();
  } else if (key == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
    SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(-1, -1));  // from the keyboard
    layer::MenuKeyInterrupted();
  } else {
    layer::MenuKeyWentDown(key, alt, (HIWORD(lParam) & KF_REPEAT) != 0);
  }
}

}  // namespace

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure yields 0 and calls nothing.
  return proc ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = layer::WindowOf(handle);
  // A handle that names no window of the table is answered with 0 for every message.
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create && create->lpszName) window->text = create->lpszName;
      // Window scroll bars start with the platform's range.
      for (int bar : {SB_HORZ, SB_VERT}) window->bars[bar].max = window->BarShown(bar) ? 100 : 0;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      if (!lParam) return 0;
      // With wParam nonzero, lParam is an NCCALCSIZE_PARAMS and only rgrc[0] is rewritten; with
      // wParam zero, it is a bare RECT. Either way the window rectangle goes in and the client
      // rectangle comes out.
      RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      *rect = layer::DefaultClientRect(*window, *rect);
      return 0;
    }
    case WM_NCHITTEST:
      return layer::DefaultHitTest(*window, PointOf(lParam));
    case WM_NCPAINT:
      layer::PaintNonClient(*window);
      return 0;
    case WM_NCACTIVATE:
      window->captionActive = wParam != 0;
      if (IsWindowVisible(handle) && window->HasNonClientArea()) layer::PaintNonClient(*window);
      layer::NotifyHost(handle);
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // a window that does not object lets the session end
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint validate the update region, so without them WM_PAINT would keep
      // arriving.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return layer::EraseWithClassBrush(*window, reinterpret_cast<HDC>(wParam));
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Only a window with a sizing frame, or an overlapped one (neither popup nor child), is held
      // to its track sizes. The maximum always applies, but the minimum is skipped while minimized
      // so an iconic window may be smaller.
      bool limited = (window->style & WS_THICKFRAME) || !(window->style & (WS_POPUP | WS_CHILD));
      if (!pos || (pos->flags & SWP_NOSIZE) || !limited) return 0;
      MINMAXINFO info = layer::QueryMinMaxInfo(handle);
      pos->cx = std::min<int>(pos->cx, info.ptMaxTrackSize.x);
      pos->cy = std::min<int>(pos->cy, info.ptMaxTrackSize.y);
      if (!(window->style & WS_MINIMIZE)) {
        pos->cx = std::max<int>(pos->cx, info.ptMinTrackSize.x);
        pos->cy = std::max<int>(pos->cy, info.ptMinTrackSize.y);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & layer::kSwpNoClientMove)) SendMessage(handle, WM_MOVE, 0, layer::ClientOriginParam(*window));
      // WM_SIZE is also sent when the state changed, for example on a maximize that leaves the
      // client size the same.
      if (!(pos->flags & layer::kSwpNoClientSize) || (pos->flags & layer::kSwpStateChanged)) {
        window->needsSize = false;  // the first size of an overlapped window is told now
        SendMessage(handle, WM_SIZE, layer::SizeKind(*window), layer::ClientSizeParam(*window));
      }
      return 0;
    }
    case WM_SETTEXT:
      // A null text becomes empty rather than failing.
      window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (IsWindowVisible(handle) && !window->IsChild() && window->HasNonClientArea()) layer::PaintNonClient(*window);
      layer::NotifyHost(handle);
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_SETICON: {
      // Any wParam other than ICON_SMALL selects the big icon slot.
      HICON& slot = window->icons[wParam == ICON_SMALL ? ICON_SMALL : ICON_BIG];
      const HICON before = std::exchange(slot, reinterpret_cast<HICON>(lParam));
      if (before != slot) {
        if (IsWindowVisible(handle) && !window->IsChild() && window->HasNonClientArea()) layer::PaintNonClient(*window);
        layer::NotifyHost(handle);
      }
      return reinterpret_cast<LRESULT>(before);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(window->icons[wParam == ICON_SMALL ? ICON_SMALL : ICON_BIG]);
    case WM_GETTEXT: {
      auto* text = reinterpret_cast<LPSTR>(lParam);
      // wParam is the buffer size including the terminator, so at most wParam - 1 bytes are
      // copied. The text "Hello" in a buffer of 4 gives "Hel" and returns 3. A zero size writes
      // nothing.
      if (!text || wParam == 0) return 0;
      std::size_t count = std::min<std::size_t>(window->text.size(), wParam - 1);
      std::memcpy(text, window->text.data(), count);
      text[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_SETCURSOR:
      return SetCursorFor(*window, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if (window->IsChild()) {
        // A parent's nonzero answer decides for its child; 0 means the parent said nothing.
        if (LRESULT answer = SendMessage(window->parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
      }
      // A press on the caption activates when the press is handled (to allow a move).
      return LOWORD(lParam) == HTCAPTION ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_ACTIVATE:
      // An activated top-level window takes the focus unless the focus already rests inside it, so
      // a focused child keeps it.
      if (LOWORD(wParam) != WA_INACTIVE && !window->IsChild() && !window->minimized) {
        HWND focus = GetFocus();
        if (!focus || layer::TopLevelOf(focus) != handle) SetFocus(handle);
      }
      return 0;
    case WM_NCLBUTTONDOWN:
      NonClientButtonDown(handle, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      NonClientDoubleClick(handle, *window, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT screen = PointOf(lParam);
      // The client point is made a screen point, which WM_CONTEXTMENU carries.
      ClientToScreen(handle, &screen);
      SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(screen.x, screen.y));
      return 0;
    }
    case WM_NCRBUTTONUP:
      // The non-client message already carries screen coordinates.
      SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), lParam);
      return 0;
    case WM_CONTEXTMENU:
      // A context menu request climbs through the parents; a top-level window that ignores it
      // answers 0.
      if (window->IsChild()) return SendMessage(window->parent, message, wParam, lParam);
      return 0;
    case WM_SETREDRAW:
      SetRedraw(handle, *window, wParam != 0);
      return 0;
    case WM_SYSCOMMAND:
      SystemCommand(handle, *window, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
      SystemKeyDown(handle, message, wParam, lParam);
      return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // MenuKeyLetGo tells whether Alt or F10 went up without another key between, which opens the
      // top-level window's menu.
      if (layer::MenuKeyLetGo(wParam)) SendMessage(layer::TopLevelOf(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
      // The context-menu key asks as it is let go, from the keyboard.
      if (wParam == VK_APPS)
        SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(-1, -1));
      return 0;
    case WM_SYSCHAR:
      // An Alt-typed character other than 0, Tab, Escape or Return is a menu mnemonic and opens
      // the menu with that character.
      if ((HIWORD(lParam) & KF_ALTDOWN) && wParam && wParam != VK_TAB && wParam != VK_ESCAPE && wParam != VK_RETURN)
        SendMessage(layer::TopLevelOf(handle), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_CANCELMODE:
      // Capture is released only if this window holds it.
      if (GetCapture() == handle) ReleaseCapture();
      return 0;
    case WM_QUERYOPEN:
      return TRUE;
    // Every other message is answered with 0. The refused-character message is compared here, not
    // as a case label, because its value comes from a call at run time.
    default:
      // A key typed a character that the window could not take: the person is told there.
      if (message == layer::RefusedCharacterMessage())
        layer::TellRefusedCharacter(layer::TopLevelOf(handle), static_cast<char32_t>(wParam));
      return 0;
  }
}
