// The non-client area of windows: the frame, caption and menu bar of
// top-level windows, client edges and the window scroll bars, computed,
// hit-tested and drawn as the platform's default window procedure does.
#include <algorithm>
#include <mutex>
#include <utility>

#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/ScreenBackend.h"
#include "win32/SystemParameters.h"
#include "win32/Theme.h"
#include "win32/UserInternal.h"
#include "win32/UserMenuBar.h"
#include "win32/UserMessages.h"
#include "win32/UserWindowTable.h"
#include "win32/UserWindows.h"

namespace layer {
namespace {

// Lays out a window's frame, caption, menu bar, client edge and scroll bars from its style bits
// and system metrics, then hit-tests and paints those parts onto the window's canvas.
// LayoutNonClient is the shared step: DefaultHitTest, PaintNonClient and RepaintMenuBar each
// compute a fresh layout, so nothing is cached between calls. Menu bar height, drawing and
// tracking can be taken over by hooks kept behind hooksMutex and copied out for each use. An
// installed theme painter may take over the caption, with plain drawing as the fallback. Fills go
// to the canvas and are published with Touch, while text, icons and hooked menu bars go through a
// window DC.
std::mutex hooksMutex;
// The single stored set of menu-bar hooks; every access in this file holds hooksMutex.
MenuBarHooks& Hooks() {
  static MenuBarHooks hooks;
  return hooks;
}

// Returns a copy taken under the lock. Callers run the hooks after the lock is released, so a hook
// that calls SetMenuBarHooks does not deadlock, and a concurrent replacement cannot change the
// hooks during a call.
MenuBarHooks CurrentHooks() {
  std::lock_guard<std::mutex> lock(hooksMutex);
  return Hooks();
}

// Returned by reference so InstallThemePainter can assign through the same static.
ThemePainter*& InstalledPainter() {
  static ThemePainter* painter = nullptr;
  return painter;
}

// WS_CAPTION is two bits, border and dialog frame, and both must be set: WS_BORDER alone or
// WS_DLGFRAME alone gives no caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
bool HasThickFrame(DWORD style) { return (style & WS_THICKFRAME) != 0; }

// Tool windows use the small caption height; a window without a caption contributes zero.
int CaptionHeight(const Window& window) {
  if (!HasCaption(window.style)) return 0;
  return GetSystemMetrics((window.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// Zero for child windows or windows without a menu. A hook's answer is clamped at zero, so a
// negative height cannot enlarge the client area. Without a hook, SM_CYMENU is used.
int MenuBarHeight(const Window& window, int width) {
  if (!HasMenuBar(window)) return 0;
  MenuBarHooks hooks = CurrentHooks();
  if (hooks.height) return std::max(hooks.height(window.handle, window.menu, width), 0);
  return GetSystemMetrics(SM_CYMENU);
}

// Collapses an inverted rect to zero width or height at its left or top edge, e.g. {10,10,4,20}
// becomes {10,10,10,20}.
void ClampEmpty(RECT& rect) {
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
}

// Caption buttons are square-ish boxes on the right of the bar, the system
// menu's icon on its left, as the platform lays them out.
void LayoutCaption(const Window& window, NonClientLayout& layout) {
  const RECT& bar = layout.caption;
  // Without a system menu, no buttons or icon are laid out and the layout's button rects stay as
  // they were.
  if (!(window.style & WS_SYSMENU)) return;
  bool small = (window.exStyle & WS_EX_TOOLWINDOW) != 0;
  int height = bar.bottom - bar.top;
  // Buttons are two pixels narrower than the size metric and four shorter than the bar, starting
  // two pixels below its top. E.g. an 18-pixel bar gives 14-pixel-high buttons.
  int buttonWidth = GetSystemMetrics(small ? SM_CXSMSIZE : SM_CXSIZE) - 2;
  int buttonHeight = height - 4;
  int top = bar.top + 2;
  layout.close = RECT{bar.right - 2 - buttonWidth, top, bar.right - 2, top + buttonHeight};
  // Only normal-size windows without a modal dialog frame get the icon, centred vertically: a
  // 16-pixel icon in an 18-pixel bar sits one pixel below the top.
  if (!small && !(window.exStyle & WS_EX_DLGMODALFRAME)) {
    int icon = GetSystemMetrics(SM_CXSMICON);
    int iconTop = bar.top + (height - icon) / 2;
    layout.systemMenu = RECT{bar.left + 1, iconTop, bar.left + 1 + icon, iconTop + icon};
  }
  // Either box bit lays out both buttons. Maximize sits two pixels left of close, and minimize
  // abuts maximize with no gap.
  if (!small && (window.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
    layout.maximize = RECT{layout.close.left - 2 - buttonWidth, top, layout.close.left - 2, top + buttonHeight};
    layout.minimize = RECT{layout.maximize.left - buttonWidth, top, layout.maximize.left, top + buttonHeight};
  }
}

// Converts a system colour index to the canvas's pixel format.
DWORD Color(int index) { return PixelFromColor(GetSysColor(index)); }

// A line of one pixel around rect: the top and left in one colour, the
// bottom and right in another.
void Ring(Surface& surface, const RECT& rect, int topLeft, int bottomRight) {
  if (IsRectEmpty(&rect)) return;
  surface.Fill(RECT{rect.left, rect.top, rect.right, rect.top + 1}, Color(topLeft));
  surface.Fill(RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, Color(topLeft));
  // The bottom and right strips are drawn after the top and left, so they take the top-right and
  // bottom-left corner pixels.
  surface.Fill(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, Color(bottomRight));
  surface.Fill(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, Color(bottomRight));
}

// Two nested rings. The pressed form puts the dark colours on the top-left for a sunken look. The
// box is taken by value, so shrinking it does not reach the caller.
void RaisedBox(Surface& surface, RECT box, bool pressed) {
  if (IsRectEmpty(&box)) return;
  surface.Fill(box, Color(COLOR_3DFACE));
  if (pressed) {
    Ring(surface, box, COLOR_3DDKSHADOW, COLOR_3DHIGHLIGHT);
    InflateRect(&box, -1, -1);
    Ring(surface, box, COLOR_3DSHADOW, COLOR_3DLIGHT);
  } else {
    Ring(surface, box, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    InflateRect(&box, -1, -1);
    Ring(surface, box, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW);
  }
}

void DrawFrame(Window& window, const NonClientLayout& layout) {
  Surface& surface = window.canvas;
  RECT rect{0, 0, window.Width(), window.Height()};
  int frame = layout.frame;
  // A frame thickness of zero draws nothing.
  if (frame <= 0) return;
  bool edged = HasThickFrame(window.style) || (window.style & WS_DLGFRAME) || (window.exStyle & WS_EX_DLGMODALFRAME);
  if (!edged) {
    // A static edge is drawn only when WS_BORDER is not also set; otherwise a single
    // frame-coloured ring is used.
    bool staticEdge = (window.exStyle & WS_EX_STATICEDGE) && !(window.style & WS_BORDER);
    if (staticEdge) Ring(surface, rect, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
    else Ring(surface, rect, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    return;
  }
  // The two outer rings form the raised edge, which FrameThickness counts as two pixels.
  Ring(surface, rect, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
  InflateRect(&rect, -1, -1);
  Ring(surface, rect, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW);
  int fill = HasThickFrame(window.style) ? (window.captionActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_3DFACE;
  // The remaining frame minus two rings are solid. E.g. a frame of 4 fills rings 2 and 3, in the
  // active or inactive border colour for sizing frames and the face colour otherwise.
  for (int ring = 2; ring < frame; ++ring) {
    InflateRect(&rect, -1, -1);
    Ring(surface, rect, fill, fill);
  }
}

// The plain caption: the bar in the caption colour with raised buttons.
void DrawPlainCaption(Surface& surface, const CaptionLook& look) {
  surface.Fill(look.bar, Color(look.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  // Each button is a raised box with its glyph inset 4 pixels across and 3 down. While pressed,
  // the glyph moves one pixel down and right.
  auto button = [&](const RECT& box, int hit, bool enabled) {
    if (IsRectEmpty(&box)) return;
    RaisedBox(surface, box, look.pressed == hit);
    RECT glyph = box;
    InflateRect(&glyph, -4, -3);
    if (IsRectEmpty(&glyph)) return;
    DWORD ink = Color(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int shift = look.pressed == hit ? 1 : 0;
    OffsetRect(&glyph, shift, shift);
    // The close cross is two 2-pixel-wide diagonals over the glyph's smaller side. For size 8, row
    // i covers columns i to i+2 and 6-i to 8-i.
    if (hit == HTCLOSE) {
      int size = std::min(glyph.right - glyph.left, glyph.bottom - glyph.top);
      for (int i = 0; i < size; ++i) {
        surface.Fill(RECT{glyph.left + i, glyph.top + i, glyph.left + i + 2, glyph.top + i + 1}, ink);
        surface.Fill(RECT{glyph.left + size - 2 - i, glyph.top + i, glyph.left + size - i, glyph.top + i + 1}, ink);
      }
    } else if (hit == HTMINBUTTON) {
      // Minimize is a 6-by-2 bar along the glyph's bottom.
      surface.Fill(RECT{glyph.left, glyph.bottom - 2, glyph.left + 6, glyph.bottom}, ink);
    } else {
      // Maximize is an outlined box whose second row is also filled, giving a thicker top edge.
      RECT box2 = glyph;
      Ring(surface, box2, COLOR_BTNTEXT, COLOR_BTNTEXT);
      surface.Fill(RECT{box2.left, box2.top + 1, box2.right, box2.top + 2}, ink);
    }
  };
  button(look.minimize, HTMINBUTTON, look.minimizeEnabled);
  button(look.maximize, HTMAXBUTTON, look.maximizeEnabled);
  button(look.close, HTCLOSE, true);
  // The placeholder is drawn only when the window has no icon; otherwise DrawPlainIcon draws the
  // real icon in this place.
  if (!IsRectEmpty(&look.systemMenu) && !look.icon) {
    RECT icon = look.systemMenu;
    InflateRect(&icon, -2, -3);
    surface.Fill(icon, Color(COLOR_WINDOW));
    Ring(surface, icon, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    surface.Fill(RECT{icon.left, icon.top, icon.right, icon.top + 3}, Color(COLOR_ACTIVECAPTION));
  }
}

// The title on the plain caption, in the desktop's caption font and text
// colour, between the system menu and the buttons; a window whose caption
// the theme cannot draw (one of another thread) still says what it is.
void DrawPlainTitle(Window& window, const CaptionLook& look) {
  if (look.title.empty()) return;
  RECT label = look.bar;
  // The label runs from the system menu's right edge to the leftmost laid-out button, padded by 3
  // pixels on each side, and is skipped when nothing remains.
  if (!IsRectEmpty(&look.systemMenu)) label.left = look.systemMenu.right;
  for (const RECT* button : {&look.minimize, &look.maximize, &look.close})
    if (!IsRectEmpty(button)) label.right = std::min(label.right, button->left);
  label.left += 3;
  label.right -= 3;
  if (label.right <= label.left) return;
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof metrics;
  // The font comes from the current non-client metrics on each call; if they cannot be read, no
  // title is drawn.
  if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
  HDC dc = GetWindowDC(window.handle);
  if (!dc) return;
  HFONT font = CreateFontIndirect(look.small ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
  // The old object is selected back before the font is deleted, because a font still selected into
  // a DC must not be deleted.
  HGDIOBJ before = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(look.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // DT_NOPREFIX keeps an ampersand literal, and long titles are cut with an ellipsis.
  DrawText(dc, look.title.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(dc, before);
  DeleteObject(font);
  ReleaseDC(window.handle, dc);
}

// The window's icon in the system menu's place on the plain caption.
void DrawPlainIcon(Window& window, const CaptionLook& look) {
  // The icon is stretched to fill the system menu box.
  if (!look.icon || IsRectEmpty(&look.systemMenu)) return;
  HDC dc = GetWindowDC(window.handle);
  if (!dc) return;
  const RECT& box = look.systemMenu;
  DrawIconEx(dc, box.left, box.top, look.icon, box.right - box.left, box.bottom - box.top, 0, nullptr, DI_NORMAL);
  ReleaseDC(window.handle, dc);
}

void DrawCaption(Window& window, const NonClientLayout& layout) {
  if (IsRectEmpty(&layout.caption)) return;
  // All caption state is gathered into one CaptionLook, so the theme painter and the plain path
  // draw from the same data.
  CaptionLook look;
  look.bar = layout.caption;
  look.title = window.text;
  look.active = window.captionActive;
  look.small = (window.exStyle & WS_EX_TOOLWINDOW) != 0;
  look.systemMenu = layout.systemMenu;
  look.icon = window.ShownIcon(ICON_SMALL);
  look.minimize = layout.minimize;
  look.maximize = layout.maximize;
  look.close = layout.close;
  look.minimizeEnabled = (window.style & WS_MINIMIZEBOX) != 0;
  look.maximizeEnabled = (window.style & WS_MAXIMIZEBOX) != 0;
  look.maximized = window.maximized;
  look.pressed = window.pressedCaptionButton;
  // The line under the bar belongs to the frame's face.
  window.canvas.Fill(RECT{layout.caption.left, layout.caption.bottom, layout.caption.right, layout.caption.bottom + 1},
                     Color(COLOR_3DFACE));
  ThemePainter* painter = CurrentThemePainter();
  // A painter returning false declines. The plain path then fills the bar on the canvas first, and
  // only after that draws the title and icon over it through a window DC.
  if (!painter || !painter->DrawCaption(window.canvas, look)) {
    DrawPlainCaption(window.canvas, look);
    DrawPlainTitle(window, look);
    DrawPlainIcon(window, look);
  }
}

void DrawMenuBar(Window& window, const NonClientLayout& layout) {
  if (IsRectEmpty(&layout.menuBar)) return;
  MenuBarHooks hooks = CurrentHooks();
  // A drawing hook paints through a window DC instead of the canvas. Without a hook, only the menu
  // colour is filled and no items are drawn.
  if (hooks.draw) {
    HDC dc = GetWindowDC(window.handle);
    hooks.draw(window.handle, window.menu, dc, layout.menuBar);
    ReleaseDC(window.handle, dc);
    return;
  }
  window.canvas.Fill(layout.menuBar, Color(COLOR_MENU));
}

void DrawArrow(Surface& surface, const RECT& box, bool vertical, bool up, bool enabled, bool pressed) {
  // The arrow's size is a quarter of the box's smaller side, at least 2; a 16-by-16 box gives 4
  // rows.
  int size = std::max(2, std::min(box.right - box.left, box.bottom - box.top) / 4);
  int cx = (box.left + box.right) / 2 + (pressed ? 1 : 0);
  int cy = (box.top + box.bottom) / 2 + (pressed ? 1 : 0);
  DWORD ink = Color(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int i = 0; i < size; ++i) {
    // Rows widen away from the tip, with half-width i. For an up arrow of size 4, the rows sit at
    // offsets -2, -1, 0 and 1 and are 1, 3, 5 and 7 pixels wide.
    int along = (up ? -size / 2 + i : size / 2 - i);
    if (vertical) surface.Fill(RECT{cx - i, cy + along, cx + i + 1, cy + along + 1}, ink);
    else surface.Fill(RECT{cx + along, cy - i, cx + along + 1, cy + i + 1}, ink);
  }
}

}  // namespace

ThemePainter* CurrentThemePainter() {
  LoadScreenBackend();
  return InstalledPainter();
}
void InstallThemePainter(ThemePainter* painter) { InstalledPainter() = painter; }

// Child windows never have a menu bar, whatever their menu field holds.
bool HasMenuBar(const Window& window) { return !window.IsChild() && window.menu != nullptr; }

// For a sizing captioned window: 2 for the raised edge, plus SM_CXFRAME minus SM_CXDLGFRAME, plus
// 1 for the border. With metrics of 4 and 3 that gives 4.
int FrameThickness(DWORD style, DWORD exStyle) {
  bool modal = (exStyle & WS_EX_DLGMODALFRAME) != 0;
  int thickness = 0;
  // A static edge gives 1 only when no modal frame is set; with both, the modal rules apply.
  if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE) thickness = 1;
  else if (modal || (style & (WS_THICKFRAME | WS_DLGFRAME))) thickness = 2;  // the raised edge
  if (style & WS_THICKFRAME) thickness += GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
  if ((style & (WS_BORDER | WS_DLGFRAME)) || modal) thickness += 1;
  return thickness;
}

// Removes the frame, caption, menu bar (measured at the width left after the frame) and client
// edge in that order. A scroll bar is subtracted only if the remaining size can hold it, and
// ClampEmpty keeps the result non-negative.
RECT DefaultClientRect(const Window& window, const RECT& windowRect) {
  RECT rect = windowRect;
  int frame = FrameThickness(window.style, window.exStyle);
  InflateRect(&rect, -frame, -frame);
  rect.top += CaptionHeight(window);
  rect.top += MenuBarHeight(window, rect.right - rect.left);
  if (window.exStyle & WS_EX_CLIENTEDGE) InflateRect(&rect, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  if ((window.style & WS_VSCROLL) && rect.right - rect.left >= GetSystemMetrics(SM_CXVSCROLL))
    rect.right -= GetSystemMetrics(SM_CXVSCROLL);
  if ((window.style & WS_HSCROLL) && rect.bottom - rect.top >= GetSystemMetrics(SM_CYHSCROLL))
    rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  ClampEmpty(rect);
  return rect;
}

NonClientLayout LayoutNonClient(const Window& window) {
  NonClientLayout layout;
  layout.frame = FrameThickness(window.style, window.exStyle);
  // Layout coordinates are relative to the window's top-left corner.
  RECT inner{0, 0, window.Width(), window.Height()};
  InflateRect(&inner, -layout.frame, -layout.frame);
  ClampEmpty(inner);
  int caption = CaptionHeight(window);
  if (caption > 0) {
    // The bar is one pixel shorter than the caption height; the last row is the face-coloured line
    // that DrawCaption fills and hit-testing counts as caption. Each part is clipped at
    // inner.bottom, so a short window gets truncated parts.
    layout.caption = RECT{inner.left, inner.top, inner.right, std::min(inner.top + caption - 1, inner.bottom)};
    LayoutCaption(window, layout);
    inner.top = std::min(inner.top + caption, inner.bottom);
  }
  if (HasMenuBar(window)) {
    layout.menuBar = RECT{inner.left, inner.top, inner.right, std::min(inner.top + MenuBarHeight(window, inner.right - inner.left), inner.bottom)};
    inner.top = layout.menuBar.bottom;
  }
  // The client edge is whatever remains after the caption and menu bar; scroll bars are laid out
  // separately by LayoutScrollBar.
  if (window.exStyle & WS_EX_CLIENTEDGE) layout.clientEdge = inner;
  return layout;
}

LRESULT DefaultHitTest(const Window& window, POINT screen) {
  RECT windowRect;
  GetWindowRect(window.handle, &windowRect);
  // The checks run in order: outside, client, minimized, frame, caption row, menu, scroll bars,
  // size box, client edge.
  if (!PtInRect(&windowRect, screen)) return HTNOWHERE;
  POINT at{screen.x - windowRect.left, screen.y - windowRect.top};
  RECT client = window.ClientArea();
  if (PtInRect(&client, at)) return HTCLIENT;
  // In a minimized window, every non-client point acts as caption.
  if (window.minimized) return HTCAPTION;
  NonClientLayout layout = LayoutNonClient(window);
  RECT inner{0, 0, window.Width(), window.Height()};
  InflateRect(&inner, -layout.frame, -layout.frame);
  if (!PtInRect(&inner, at)) {
    // Non-sizing frames, and maximized windows, report only HTBORDER.
    if (!HasThickFrame(window.style) || window.maximized) return HTBORDER;
    // Near a corner the frame sizes in both directions.
    int corner = GetSystemMetrics(SM_CXSIZE);
    // In the top or bottom strip, points within SM_CXSIZE of a side count as that side. E.g. with
    // inner.left 4 and corner 18, the point (10,1) gives HTTOPLEFT.
    bool left = at.x < inner.left + (at.y < inner.top || at.y >= inner.bottom ? corner : 0);
    bool right = at.x >= inner.right - (at.y < inner.top || at.y >= inner.bottom ? corner : 0);
    bool top = at.y < inner.top + (at.x < inner.left || at.x >= inner.right ? corner : 0);
    bool bottom = at.y >= inner.bottom - (at.x < inner.left || at.x >= inner.right ? corner : 0);
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    // Only a side strip, away from the corners, is left here.
    return left ? HTLEFT : HTRIGHT;
  }
  RECT captionRow = layout.caption;
  captionRow.bottom += 1;  // the line under the bar belongs to it
  if (PtInRect(&captionRow, at)) {
    // The system menu is tested before the buttons, so it wins where they overlap.
    if (PtInRect(&layout.systemMenu, at)) return HTSYSMENU;
    if (PtInRect(&layout.close, at)) return HTCLOSE;
    if (PtInRect(&layout.maximize, at)) return HTMAXBUTTON;
    if (PtInRect(&layout.minimize, at)) return HTMINBUTTON;
    return HTCAPTION;
  }
  if (PtInRect(&layout.menuBar, at)) return HTMENU;
  for (int bar : {SB_VERT, SB_HORZ}) {
    ScrollBarLayout scroll = LayoutScrollBar(window, bar);
    if (PtInRect(&scroll.area, at)) return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
  }
  // The size box is the cell to the right of and below the client area, as large as the two bars'
  // thickness. Only a sizing frame makes it HTSIZE.
  RECT sizeBox{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
               client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  if (window.BarShown(SB_VERT) && window.BarShown(SB_HORZ) && PtInRect(&sizeBox, at))
    return HasThickFrame(window.style) ? HTSIZE : HTNOWHERE;  // the box between the two bars
  if (PtInRect(&layout.clientEdge, at)) return HTBORDER;
  return HTNOWHERE;  // a part of a non-client area the window laid out itself
}

void PaintScrollBars(Window& window) {
  Surface& surface = window.canvas;
  bool enabled = !(window.style & WS_DISABLED);
  RECT painted{};
  // A disabled window draws gray arrows and no thumb. Only the union of the drawn areas is
  // touched.
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (!window.BarShown(bar)) continue;
    ScrollBarLayout layout = LayoutScrollBar(window, bar);
    DrawScrollBar(surface, layout, bar == SB_VERT, window.bars[bar], enabled);
    UnionRect(&painted, &painted, &layout.area);
  }
  if (window.BarShown(SB_HORZ) && window.BarShown(SB_VERT)) {
    RECT client = window.ClientArea();
    const RECT sizeBox{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
                       client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    surface.Fill(sizeBox, Color(COLOR_3DFACE));
    UnionRect(&painted, &painted, &sizeBox);
  }
  surface.Touch(painted);
}

void DrawScrollBar(Surface& surface, const ScrollBarLayout& layout, bool vertical, const ScrollBarState& state,
                   bool enabled) {
  if (IsRectEmpty(&layout.area)) return;
  surface.Fill(layout.area, PixelFromColor(RGB(224, 224, 224)));
  bool upEnabled = enabled && !(state.disabledArrows & ESB_DISABLE_UP);
  bool downEnabled = enabled && !(state.disabledArrows & ESB_DISABLE_DOWN);
  // pressedPart stores the SB_ code plus one, so zero means nothing is held. E.g. 3 is SB_PAGEUP.
  int pressedCode = state.pressedPart - 1;  // -1: nothing held down
  bool pagePressed = pressedCode == SB_PAGEUP || pressedCode == SB_PAGEDOWN;
  if (pagePressed && !IsRectEmpty(&layout.thumb)) {
    RECT pressed = layout.track;
    bool up = pressedCode == SB_PAGEUP;
    // The held page region runs from the track's end to the nearer thumb edge, e.g. from the track
    // top down to the thumb top for page up.
    if (vertical) (up ? pressed.bottom : pressed.top) = up ? layout.thumb.top : layout.thumb.bottom;
    else (up ? pressed.right : pressed.left) = up ? layout.thumb.left : layout.thumb.right;
    surface.Fill(pressed, Color(COLOR_3DDKSHADOW));
  }
  RaisedBox(surface, layout.lineUp, pressedCode == SB_LINEUP);
  DrawArrow(surface, layout.lineUp, vertical, true, upEnabled, pressedCode == SB_LINEUP);
  RaisedBox(surface, layout.lineDown, pressedCode == SB_LINEDOWN);
  DrawArrow(surface, layout.lineDown, vertical, false, downEnabled, pressedCode == SB_LINEDOWN);
  // The thumb is omitted when disabled, but the arrows are still drawn.
  if (enabled) RaisedBox(surface, layout.thumb, false);
}

void PaintNonClient(Window& window) {
  if (!window.HasNonClientArea()) return;
  // The frame is drawn first and the inner parts over it, each from the same fresh layout. The
  // whole canvas is touched once at the end.
  NonClientLayout layout = LayoutNonClient(window);
  DrawFrame(window, layout);
  DrawCaption(window, layout);
  DrawMenuBar(window, layout);
  if (!IsRectEmpty(&layout.clientEdge)) {
    // The client edge is two sunken rings just outside the client area.
    RECT edge = layout.clientEdge;
    Ring(window.canvas, edge, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
    InflateRect(&edge, -1, -1);
    Ring(window.canvas, edge, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  PaintScrollBars(window);
  window.canvas.Touch();
}

MINMAXINFO DefaultMinMaxInfo(const Window& window) {
  MINMAXINFO info{};
  int frame = FrameThickness(window.style, window.exStyle);
  SIZE area{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (window.IsChild()) {
    // A child whose parent is not found is sized against the screen.
    if (auto parent = Windows().Find(window.parent)) {
      RECT client = parent->ClientArea();
      area = SIZE{client.right - client.left, client.bottom - client.top};
    }
  }
  info.ptReserved = POINT{window.rect.left, window.rect.top};
  // The maximized window is the area plus the frame on each side, placed at minus the frame so the
  // frame falls off the edges. A 1920-wide screen with frame 4 gives 1928 at x=-4.
  info.ptMaxSize = POINT{area.cx + 2 * frame, area.cy + 2 * frame};
  info.ptMaxPosition = POINT{-frame, -frame};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return info;
}

MenuBarHooks SetMenuBarHooks(const MenuBarHooks& hooks) {
  std::lock_guard<std::mutex> lock(hooksMutex);
  // The swap is done under the lock and returns the previous hooks, so a caller can restore them.
  return std::exchange(Hooks(), hooks);
}

HMENU WindowMenu(HWND handle) {
  auto window = Windows().Find(handle);
  // Null for unknown handles and for child windows.
  return window && !window->IsChild() ? window->menu : nullptr;
}

BOOL SetWindowMenu(HWND handle, HMENU menu) {
  auto window = WindowOf(handle);
  if (!window || window->IsChild()) return FALSE;
  window->menu = menu;
  // The frame change, with no move, size, reorder or activation, asks for the non-client area to
  // be recalculated for the new menu.
  SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

void TrackMenu(HWND handle, HMENU menu, WPARAM command, LPARAM lParam) {
  MenuBarHooks hooks = CurrentHooks();
  // Without a track hook, this does nothing.
  if (hooks.track) hooks.track(handle, menu, command, lParam);
}

BOOL RepaintMenuBar(HWND handle) {
  auto window = WindowOf(handle);
  if (!window || !HasMenuBar(*window)) return FALSE;
  // Only the menu bar is redrawn, from a fresh layout. FALSE means an unknown window or one
  // without a menu bar.
  DrawMenuBar(*window, LayoutNonClient(*window));
  window->canvas.Touch();
  return TRUE;
}

}  // namespace layer
