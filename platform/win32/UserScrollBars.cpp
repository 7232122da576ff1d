// Scroll bars: the two bars of a window's non-client area and the
// scroll-bar control (class "SCROLLBAR", SB_CTL), their state, the modal loop
// that tracks a bar held down with the mouse, and scrolling a window's
// content (ScrollWindow, ScrollWindowEx).
#include <algorithm>
#include <cstring>
#include <vector>

#include "win32/CrossProcess.h"
#include "win32/Errors.h"
#include "win32/Gdi.h"
#include "win32/GdiObjects.h"
#include "win32/UserInternal.h"
#include "win32/UserMessages.h"
#include "win32/UserWindowTable.h"
#include "win32/UserWindows.h"

using layer::Window;
using layer::WindowOf;

namespace layer {
namespace {

// The platform's delays while a bar is held down: the first repeat after
// 200 ms, then one every 50 ms.
constexpr UINT kFirstRepeat = 200;
// After the first repeat, each timer tick re-arms the timer at this interval, so steady repeats
// come every 50 ms.
constexpr UINT kRepeat = 50;
// The id of the timer set on the bar's own window while it is held; the loop acts only on WM_TIMER
// messages carrying this id, and other timers are dispatched as usual.
constexpr UINT_PTR kScrollTimer = 0xFFFA;

// Highest position at which a whole page still fits: with max 99 and page 10 this is 99 - 9 = 90;
// a page of 0 is treated like 1 and gives 99, so a zero page never lowers the limit.
int MaxPos(const ScrollBarState& bar) { return bar.max - std::max<int>(static_cast<int>(bar.page) - 1, 0); }

// Matches the class name registered at the end of this file, so only windows of that class own an
// SB_CTL bar.
bool IsScrollBarControl(const Window& window) { return window.windowClass && window.windowClass->name == "ScrollBar"; }

// The bar constants double as indexes into window.bars; SB_BOTH and any other value give nullptr,
// which every caller here treats as an invalid bar.
ScrollBarState* BarOf(Window& window, int bar) {
  if (bar == SB_HORZ || bar == SB_VERT) return &window.bars[bar];
  if (bar == SB_CTL && IsScrollBarControl(window)) return &window.bars[SB_CTL];
  return nullptr;
}

// Showing or hiding a window's bar changes its frame, which the window hears
// through WM_NCCALCSIZE and, as its client area changed, WM_SIZE.
void SetBarShown(Window& window, int bar, bool shown) {
  // Returning early avoids a frame recalculation, and the messages it sends, when the style
  // already matches.
  if (window.BarShown(bar) == shown) return;
  DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (shown) window.style |= bit;
  else window.style &= ~bit;
  // The style bit is changed first so that the recalculated frame reflects the new state.
  RecalcFrame(window.handle);
}

// A control redraws through its own WM_PAINT, without erasing; a window's bar is drawn straight
// into its non-client area, and only when it is shown and the window is visible.
void Repaint(Window& window, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(window.handle, nullptr, FALSE);
    return;
  }
  if (window.BarShown(bar) && IsWindowVisible(window.handle)) {
    PaintScrollBars(window);
    NotifyHost(window.handle);
  }
}

// The part of a bar under a point of the window's own coordinates (0 for none).
int PartAt(const ScrollBarLayout& layout, bool vertical, POINT at) {
  // Results are SB_ codes plus one so that 0 can mean "no part"; SB_LINEUP is 0 and would
  // otherwise clash. Arrows and thumb are tested before the track because they lie inside it.
  if (PtInRect(&layout.lineUp, at)) return SB_LINEUP + 1;
  if (PtInRect(&layout.lineDown, at)) return SB_LINEDOWN + 1;
  if (PtInRect(&layout.thumb, at)) return SB_THUMBTRACK + 1;
  // An empty thumb leaves no page parts, so a press on the bare track then hits nothing.
  if (!PtInRect(&layout.track, at) || IsRectEmpty(&layout.thumb)) return 0;
  int along = vertical ? at.y : at.x;
  int thumbStart = vertical ? layout.thumb.top : layout.thumb.left;
  // For a vertical bar with its thumb at top 40, a press at y 20 gives SB_PAGEUP + 1 = 3, and one
  // at y 90 gives SB_PAGEDOWN + 1 = 4.
  return (along < thumbStart ? SB_PAGEUP : SB_PAGEDOWN) + 1;
}

// Offsets from the window rectangle's top-left, not the client area's, because bar layouts are in
// the window's own coordinates.
POINT InWindow(HWND handle, POINT screen) {
  RECT rect;
  GetWindowRect(handle, &rect);
  return POINT{screen.x - rect.left, screen.y - rect.top};
}

// State of a single press, alive for one call of TrackScrollBar.
struct Tracking {
  HWND window;
  int bar;
  bool vertical;
  HWND owner;     // who hears the scroll messages
  LPARAM control; // the control's handle for SB_CTL, else 0
  int part;       // the part pressed, plus one
  int grab = 0;   // where on the thumb it was taken
  // The last position sent with SB_THUMBTRACK, so an unchanged position is not sent twice and the
  // release can report it with SB_THUMBPOSITION.
  int trackPos = 0;

  void Send(int code, int pos = 0) const {
    // Only the low 16 bits of pos fit in the high word of wParam.
    SendMessage(owner, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), control);
  }
};

void ShowPressed(Window& window, const Tracking& tracking, bool pressed) {
  bool thumb = tracking.part - 1 == SB_THUMBTRACK;
  // The thumb is never drawn as a pressed part; releasing sets 0 for every part.
  window.bars[tracking.bar].pressedPart = pressed && !thumb ? tracking.part : 0;
  Repaint(window, tracking.bar);
}

// Whether the pointer is still over the part that was pressed (the thumb
// moves away under a page press, so the page part is measured anew).
bool StillOver(HWND handle, const Tracking& tracking, POINT screen) {
  // The window is looked up again because messages dispatched by the loop may have destroyed it.
  auto window = Windows().Find(handle);
  if (!window) return false;
  ScrollBarLayout layout = LayoutScrollBar(*window, tracking.bar);
  return PartAt(layout, tracking.vertical, InWindow(handle, screen)) == tracking.part;
}

void MoveThumb(HWND handle, Tracking& tracking, POINT screen) {
  auto window = Windows().Find(handle);
  if (!window) return;
  ScrollBarLayout layout = LayoutScrollBar(*window, tracking.bar);
  POINT at = InWindow(handle, screen);
  // The thumb's leading edge follows the pointer while keeping the grab point under it: with the
  // track at top 17, grab 5 and pointer y 60, along is 60 - 17 - 5 = 38.
  int along = (tracking.vertical ? at.y - layout.track.top : at.x - layout.track.left) - tracking.grab;
  int pos = ScrollPosForThumb(*window, tracking.bar, along);
  if (pos == tracking.trackPos) return;
  tracking.trackPos = pos;
  // Also stored in the bar's state, so GetScrollInfo with SIF_TRACKPOS reports it during the drag.
  window->bars[tracking.bar].trackPos = pos;
  tracking.Send(SB_THUMBTRACK, pos);
}

// Waits for the next message of the loop; false when the loop must end
// (WM_QUIT, which is posted again for the loop outside).
bool NextMessage(MSG& msg) {
  if (GetMessage(&msg, nullptr, 0, 0)) return true;
  // GetMessage returns zero on WM_QUIT; the quit, with its exit code from wParam, is posted again
  // so the loop outside still ends.
  PostQuitMessage(static_cast<int>(msg.wParam));
  return false;
}

}  // namespace

// Runs a modal loop until the button is released, capture is lost, the window dies or WM_QUIT
// arrives; the owner gets WM_HSCROLL or WM_VSCROLL codes and, if the window still exists, a final
// SB_ENDSCROLL.
void TrackScrollBar(HWND handle, int bar, POINT screen) {
  auto window = WindowOf(handle);
  if (!window || !BarOf(*window, bar) || (window->style & WS_DISABLED)) return;
  Tracking tracking{handle, bar, IsVerticalBar(*window, bar), handle, 0, 0};
  if (bar == SB_CTL) {
    // A control reports to its parent; one without a parent reports to itself.
    tracking.owner = window->parent ? window->parent : handle;
    tracking.control = reinterpret_cast<LPARAM>(handle);
  }
  ScrollBarLayout layout = LayoutScrollBar(*window, bar);
  POINT at = InWindow(handle, screen);
  tracking.part = PartAt(layout, tracking.vertical, at);
  ScrollBarState& state = window->bars[bar];
  // This is -1 when nothing was hit, but the next line returns before it is used.
  int code = tracking.part - 1;
  if (tracking.part == 0) return;
  if ((code == SB_LINEUP && (state.disabledArrows & ESB_DISABLE_UP)) ||
      (code == SB_LINEDOWN && (state.disabledArrows & ESB_DISABLE_DOWN)))
    return;
  // Capture makes moves and the release outside the bar still come to this window; losing it ends
  // the loop.
  SetCapture(handle);
  ShowPressed(*window, tracking, true);
  if (code == SB_THUMBTRACK) {
    // How far from the thumb's leading edge the press landed, kept for the whole drag.
    tracking.grab = tracking.vertical ? at.y - layout.thumb.top : at.x - layout.thumb.left;
    // Starting at pos means MoveThumb sends nothing until the thumb actually changes position.
    tracking.trackPos = state.trackPos = state.pos;
  } else {
    // Each non-thumb part scrolls once right away on the press, then repeats once the first delay
    // has passed.
    tracking.Send(code);
    SetTimer(handle, kScrollTimer, kFirstRepeat, nullptr);
  }
  MSG msg;
  // The press began over the part, so the part starts out shown pressed.
  bool overPart = true;
  while (IsWindow(handle) && GetCapture() == handle && NextMessage(msg)) {
    if (msg.hwnd == handle && msg.message == WM_TIMER && msg.wParam == kScrollTimer) {
      POINT cursor;
      GetCursorPos(&cursor);
      // Repeats happen only while the pointer is over the pressed part, but the timer is re-armed
      // either way, so scrolling resumes when the pointer returns. For a page part the layout is
      // measured again, so page scrolling stops once the thumb reaches the pointer.
      if (StillOver(handle, tracking, cursor)) tracking.Send(code);
      SetTimer(handle, kScrollTimer, kRepeat, nullptr);
      continue;
    }
    if (msg.message == WM_MOUSEMOVE && msg.hwnd == handle) {
      if (code == SB_THUMBTRACK) {
        MoveThumb(handle, tracking, msg.pt);
      } else if (bool over = StillOver(handle, tracking, msg.pt); over != overPart) {
        overPart = over;
        if (auto again = Windows().Find(handle)) ShowPressed(*again, tracking, over);
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP && msg.hwnd == handle) {
      // Only a thumb drag reports a final position; SB_ENDSCROLL follows after the loop for every
      // part.
      if (code == SB_THUMBTRACK) tracking.Send(SB_THUMBPOSITION, tracking.trackPos);
      break;
    }
    // Other messages are dispatched so that other windows keep painting and working during the
    // drag.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // If the window was destroyed during the loop, no cleanup is done and no SB_ENDSCROLL is sent.
  if (IsWindow(handle)) {
    KillTimer(handle, kScrollTimer);
    if (auto again = Windows().Find(handle)) ShowPressed(*again, tracking, false);
    // Capture is released only if this window still holds it, so a capture taken by another window
    // is left alone.
    if (GetCapture() == handle) ReleaseCapture();
    tracking.Send(SB_ENDSCROLL);
  }
}

}  // namespace layer

// Applies range, then page, then position, clamps the position, updates arrows and visibility, and
// repaints only if the bar's look changed; returns the new position, or 0 on failure.
int SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL redraw) {
  auto window = WindowOf(handle);
  if (!window || !info) return 0;
  layer::ScrollBarState* state = layer::BarOf(*window, bar);
  if (!state) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const layer::ScrollBarState before = *state;
  const bool shownBefore = bar == SB_CTL || window->BarShown(bar);
  const layer::ScrollBarLayout lookBefore = layer::LayoutScrollBar(*window, bar);
  if (info->fMask & SIF_RANGE) {
    state->min = info->nMin;
    // A max below min is raised to min, so the range always holds at least one value.
    state->max = std::max(info->nMax, info->nMin);
  }
  // The page is capped at the range's size: with min 0 and max 9 it is at most 10.
  if (info->fMask & SIF_PAGE) state->page = std::min<UINT>(info->nPage, static_cast<UINT>(std::max(state->max - state->min + 1, 0)));
  if (info->fMask & SIF_POS) state->pos = info->nPos;
  // Clamps to [min, MaxPos], even when only the range changed; with min 0, max 99, page 10 and pos
  // 95 the position becomes 90. The inner max keeps the bounds ordered when MaxPos falls below
  // min.
  state->pos = std::clamp(state->pos, state->min, std::max(state->min, layer::MaxPos(*state)));
  bool changesRange = (info->fMask & (SIF_RANGE | SIF_PAGE)) != 0;
  bool scrollable = state->min < layer::MaxPos(*state);
  // An unscrollable bar gets both arrows disabled only under SIF_DISABLENOSCROLL; a scrollable one
  // gets them enabled unless the call set nothing but the page.
  if (!scrollable && (info->fMask & SIF_DISABLENOSCROLL)) {
    state->disabledArrows = ESB_DISABLE_BOTH;
  } else if (scrollable && (info->fMask & ~static_cast<UINT>(SIF_DISABLENOSCROLL)) != SIF_PAGE) {
    state->disabledArrows = ESB_ENABLE_BOTH;
  }
  // Window bars are shown or hidden only when the range or page was given, and SIF_DISABLENOSCROLL
  // keeps an unscrollable bar shown.
  if (bar != SB_CTL && changesRange) layer::SetBarShown(*window, bar, scrollable || (info->fMask & SIF_DISABLENOSCROLL));
  // A bar that shows what it showed is not painted again: a list sets its
  // bars twice in a row while they settle, and a line more or less in a
  // long list seldom moves the thumb by a pixel.
  const layer::ScrollBarLayout look = layer::LayoutScrollBar(*window, bar);
  const bool same = state->disabledArrows == before.disabledArrows &&
                    shownBefore == (bar == SB_CTL || window->BarShown(bar)) && EqualRect(&look.area, &lookBefore.area) &&
                    EqualRect(&look.thumb, &lookBefore.thumb) && EqualRect(&look.track, &lookBefore.track);
  // Painting happens only when redraw is asked, the look differs and IsOwnWindow holds for the
  // handle.
  if (redraw && !same && layer::IsOwnWindow(handle)) layer::Repaint(*window, bar);
  return state->pos;
}

// Fills only the fields that fMask asks for and leaves the rest of info as it was; FALSE for an
// unknown window, a null info or a bar the window lacks.
BOOL GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info) {
  auto window = WindowOf(handle);
  if (!window || !info) return FALSE;
  layer::ScrollBarState* state = layer::BarOf(*window, bar);
  if (!state) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = state->min;
    info->nMax = state->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = state->page;
  if (info->fMask & SIF_POS) info->nPos = state->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state->trackPos;
  return TRUE;
}

// Returns the position before the change; the new one goes through SetScrollInfo, so it is clamped
// and redrawn by the same rules.
int SetScrollPos(HWND handle, int bar, int pos, BOOL redraw) {
  auto window = WindowOf(handle);
  if (!window) return 0;
  layer::ScrollBarState* state = layer::BarOf(*window, bar);
  if (!state) return 0;
  int old = state->pos;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(handle, bar, &info, redraw);
  return old;
}

// Returns 0 on failure, which cannot be told apart from a real position of 0.
int GetScrollPos(HWND handle, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(handle, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND handle, int bar, int min, int max, BOOL redraw) {
  // The range is checked before the window, so a bad range sets the error even for an unknown
  // handle; 0 to 65535 is the widest span allowed.
  if (max - min > 0x7FFF * 2 + 1 || max < min) {
    SetLastError(ERROR_INVALID_PARAMETER);  // the platform's limit for a range
    return FALSE;
  }
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
  auto window = WindowOf(handle);
  if (!window || !layer::BarOf(*window, bar)) return FALSE;
  SetScrollInfo(handle, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND handle, int bar, LPINT min, LPINT max) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(handle, bar, &info)) return FALSE;
  // Either out pointer may be null, and then that value is skipped.
  if (min) *min = info.nMin;
  if (max) *max = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND handle, int bar, BOOL show) {
  auto window = WindowOf(handle);
  if (!window) return FALSE;
  if (bar == SB_CTL) {
    // For a control, the whole control window is shown or hidden.
    ShowWindow(handle, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (bar == SB_HORZ || bar == SB_BOTH) layer::SetBarShown(*window, SB_HORZ, show);
  if (!layer::IsOwnWindow(handle)) return TRUE;
  if (bar == SB_VERT || bar == SB_BOTH) layer::SetBarShown(*window, SB_VERT, show);
  // FALSE for any bar value other than the three window ones, after nothing was changed.
  return bar == SB_HORZ || bar == SB_VERT || bar == SB_BOTH;
}

// Replaces a bar's arrow flags as a whole; SB_BOTH covers the window's two bars but not the
// control. Returns TRUE only if some bar actually changed, so repeating a call returns FALSE.
BOOL EnableScrollBar(HWND handle, UINT bars, UINT arrows) {
  auto window = WindowOf(handle);
  if (!window) return FALSE;
  bool changed = false;
  for (int bar : {SB_HORZ, SB_VERT, SB_CTL}) {
    bool chosen = static_cast<int>(bars) == bar || (bars == SB_BOTH && bar != SB_CTL);
    layer::ScrollBarState* state = layer::BarOf(*window, bar);
    if (!chosen || !state || state->disabledArrows == arrows) continue;
    state->disabledArrows = arrows;
    changed = true;
    layer::Repaint(*window, bar);
  }
  return changed;
}

namespace layer {
namespace {

// The scroll-bar control: a child window that is all bar and tells its
// parent what happens to it.
LRESULT CALLBACK ScrollBarProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = Windows().Find(handle);
  if (!window) return 0;
  switch (message) {
    case WM_CREATE:
      // Each control starts with a fresh state: no range, page or position, and both arrows
      // enabled.
      window->bars[SB_CTL] = ScrollBarState{};
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Begin and end come first so the update region is validated; the bar is then drawn straight
      // onto the canvas and the touched area is marked.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      const ScrollBarLayout layout = LayoutScrollBar(*window, SB_CTL);
      DrawScrollBar(window->canvas, layout, IsVerticalBar(*window, SB_CTL), window->bars[SB_CTL],
                    !(window->style & WS_DISABLED));
      window->canvas.Touch(layout.area);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased because WM_PAINT draws over the bar's whole area.
      return 1;
    case WM_ENABLE:
      // Repaints so the bar's look follows WS_DISABLED, which WM_PAINT passes to DrawScrollBar.
      InvalidateRect(handle, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Only a control with WS_TABSTOP takes the focus on a click.
      if (window->style & WS_TABSTOP) SetFocus(handle);
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // TrackScrollBar takes screen coordinates, while the mouse message carries client ones.
      ClientToScreen(handle, &screen);
      TrackScrollBar(handle, SB_CTL, screen);
      return 0;
    }
    case WM_KEYDOWN: {
      // -1 marks a key the control does not handle, which is ignored.
      int code = -1;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code < 0) return 0;
      HWND owner = window->parent ? window->parent : handle;
      UINT scroll = IsVerticalBar(*window, SB_CTL) ? WM_VSCROLL : WM_HSCROLL;
      // Each key press is a single step followed at once by SB_ENDSCROLL, as a mouse press ends.
      SendMessage(owner, scroll, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(handle));
      SendMessage(owner, scroll, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(handle));
      return 0;
    }
    case SBM_SETPOS:
      // wParam carries the position and lParam the redraw flag; the old position is returned.
      return SetScrollPos(handle, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS:
      return GetScrollPos(handle, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // The range messages return the position from before the range changed.
      int old = GetScrollPos(handle, SB_CTL);
      SetScrollRange(handle, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), message == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      return GetScrollRange(handle, SB_CTL, reinterpret_cast<LPINT>(wParam), reinterpret_cast<LPINT>(lParam));
    case SBM_ENABLE_ARROWS:
      // wParam carries the ESB_ flags; the result is TRUE only if they changed.
      return EnableScrollBar(handle, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(handle, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
      return GetScrollInfo(handle, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
      return DefWindowProc(handle, message, wParam, lParam);
  }
}

// The control's class exists in every program, as the platform's system classes do.
const bool scrollBarClassRegistered = [] {
  WNDCLASSA windowClass{};
  // CS_DBLCLKS makes a fast second click arrive as WM_LBUTTONDBLCLK, which is handled like a
  // press.
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  windowClass.lpfnWndProc = ScrollBarProc;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "ScrollBar";
  // Registration runs during static initialization, before any code of the program can create a
  // control.
  return RegisterClass(&windowClass) != 0;
}();

// Moves the pixels of a rectangle of the canvas by dx, dy, within clip.
void MovePixels(Surface& canvas, RECT source, int dx, int dy, const RECT& clip) {
  // The target is the source moved by dx, dy and cut to clip; only those pixels are written, at 4
  // bytes each.
  RECT target = source;
  OffsetRect(&target, dx, dy);
  if (!IntersectRect(&target, &target, &clip)) return;
  int width = target.right - target.left;
  auto copyRow = [&](int y) {
    // Each target row y reads row y - dy of the source, shifted by dx; memmove copes with the
    // overlap inside a single row.
    std::memmove(canvas.Row(y) + target.left, canvas.Row(y - dy) + target.left - dx, static_cast<std::size_t>(width) * 4);
  };
  // Rows are copied in the order that reads each before it is overwritten.
  if (dy > 0) for (int y = target.bottom - 1; y >= target.top; --y) copyRow(y);
  else for (int y = target.top; y < target.bottom; ++y) copyRow(y);
  RECT from = target;
  OffsetRect(&from, -dx, -dy);
  // The text layer moves along with the pixels, from the same source rectangle to the same target.
  canvas.texts.Copy(canvas.texts, from, target);
  canvas.Touch(target);
}

}  // namespace
}  // namespace layer

// Works in client coordinates starting at 0, 0; returns the kind of the uncovered area
// (NULLREGION, SIMPLEREGION or COMPLEXREGION), or ERROR for an unknown window.
int ScrollWindowEx(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   LPRECT updateRect, UINT flags) {
  auto window = WindowOf(handle);
  if (!window) return ERROR;
  RECT clientArea = window->ClientArea();
  RECT client{0, 0, clientArea.right - clientArea.left, clientArea.bottom - clientArea.top};
  RECT area = client;
  // A scroll rectangle outside the client area leaves area empty, and then nothing moves.
  if (scroll) IntersectRect(&area, scroll, &client);
  RECT limit = client;
  if (clip) IntersectRect(&limit, clip, &client);
  RECT source;
  IntersectRect(&source, &area, &limit);
  // What the move leaves uncovered: the source less where it went.
  RECT moved = source;
  OffsetRect(&moved, dx, dy);
  IntersectRect(&moved, &moved, &limit);
  RECT uncovered{};
  int kind = NULLREGION;
  if (!IsRectEmpty(&source) && (dx || dy)) {
    RECT horizontal = source, vertical = source;
    // Each strip is the band the move left bare along one axis: with source 0,0,100,100, dx 10
    // gives x 0..10 and dy -20 gives y 80..100. UnionRect yields the box around both strips, here
    // the whole source, so moves along both axes report COMPLEXREGION.
    if (dx > 0) horizontal.right = std::min(source.right, source.left + dx);
    else if (dx < 0) horizontal.left = std::max(source.left, source.right + dx);
    else horizontal = RECT{};
    if (dy > 0) vertical.bottom = std::min(source.bottom, source.top + dy);
    else if (dy < 0) vertical.top = std::max(source.top, source.bottom + dy);
    else vertical = RECT{};
    UnionRect(&uncovered, &horizontal, &vertical);
    // If the moved copy lands wholly outside the limit, the whole source counts as uncovered.
    if (IsRectEmpty(&moved)) uncovered = source;
    kind = IsRectEmpty(&uncovered) ? NULLREGION : (dx && dy && !IsRectEmpty(&moved)) ? COMPLEXREGION : SIMPLEREGION;
  }
  if (IsWindowVisible(handle) && !IsRectEmpty(&source) && (dx || dy)) {
    RECT canvasSource = source, canvasClip = limit;
    // The canvas covers the whole window, so client coordinates are shifted by the client area's
    // top-left.
    OffsetRect(&canvasSource, clientArea.left, clientArea.top);
    OffsetRect(&canvasClip, clientArea.left, clientArea.top);
    layer::MovePixels(window->canvas, canvasSource, dx, dy, canvasClip);
    // A part of the window that waited for a paint moves along with its pixels.
    const std::vector<RECT> parts = window->update.Parts();
    for (const RECT& part : parts) {
      RECT waiting;
      if (!IntersectRect(&waiting, &part, &source)) continue;
      OffsetRect(&waiting, dx, dy);
      if (IntersectRect(&waiting, &waiting, &limit)) window->update.Add(waiting);
    }
    // The uncovered area is invalidated only on a visible window with SW_INVALIDATE; SW_ERASE
    // chooses whether it is erased.
    if (flags & SW_INVALIDATE) InvalidateRect(handle, &uncovered, (flags & SW_ERASE) ? TRUE : FALSE);
  }
  if (flags & SW_SCROLLCHILDREN) {
    // The loop runs over a copy of the list, so it is unaffected if SetWindowPos changes the
    // children.
    for (HWND child : std::vector<HWND>(window->children)) {
      auto record = layer::Windows().Find(child);
      RECT common;
      // With a scroll rectangle, only children that overlap it are moved.
      if (!record || (scroll && !IntersectRect(&common, &record->rect, scroll))) continue;
      SetWindowPos(child, nullptr, record->rect.left + dx, record->rect.top + dy, 0, 0,
                   SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  if (updateRect) *updateRect = uncovered;
  if (updateRegion) {
    // The caller's region is set to the single box around the uncovered area.
    if (auto region = layer::ObjectAs<layer::Region>(updateRegion)) region->box = uncovered;
  }
  layer::NotifyHost(handle);
  return kind;
}

BOOL ScrollWindow(HWND handle, int dx, int dy, const RECT* scroll, const RECT* clip) {
  // Children move only when the whole client area is scrolled; the result is TRUE unless
  // ScrollWindowEx returned ERROR.
  UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(handle, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}
