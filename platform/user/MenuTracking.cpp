// Pop-up menus on the screen: their windows, their drawing, and the loop
// that runs while one is open.
#include "user/MenuTracking.h"

#include <algorithm>
#include <cstdint>

#include "user/ControlDrawing.h"
#include "user/Dialogs.h"
#include "win32/Errors.h"
#include "win32/Gdi.h"
#include "win32/UserInternal.h"
#include "win32/UserMenuBar.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"
#include "win32/MessageBox.h"
#include "win32/Monitors.h"

namespace layer::menus {
namespace {

// The class name given to every pop-up menu window this file creates.
constexpr const char* kPopupClass = "#32768";
// Widths reserved left of the label for check marks and right of it for submenu arrows.
constexpr int kCheckColumn = 20;
constexpr int kArrowColumn = 16;
constexpr int kSeparatorHeight = 8;
constexpr int kBorder = 3;

// The tracker running on this thread. TrackPopup and TrackBar save the previous one in m_outer and
// restore it, forming the chain BarHighlight walks.
thread_local MenuTracker* current = nullptr;

// One axis of a menu's place on its screen [low, high): where it was asked
// for; else on the other side of what it opens from (the preferred run
// mirrored across the middle of that, whose ends add up to mirrorSum): left
// of the point rather than right of it, left of the parent menu, above the
// menu bar; else, fitting on neither side, moved onto the screen as little
// as it takes.
LONG OnScreen(std::int64_t preferred, std::int64_t length, std::int64_t mirrorSum, LONG low, LONG high) {
  // Mirroring puts the menu's far end where its near end would have been. For a point at x 900
  // with a 200-pixel menu on a screen from 0 to 1000, 900 does not fit; the mirror sum 1800 gives
  // 1800-900-200 = 700, so the menu ends at the point.
  const std::int64_t mirrored = mirrorSum - preferred - length;
  // Sums are done in 64 bits, so coordinates near the LONG limits do not overflow.
  auto fits = [&](std::int64_t start) { return start >= low && start + length <= high; };
  if (fits(preferred)) return static_cast<LONG>(preferred);
  if (fits(mirrored)) return static_cast<LONG>(mirrored);
  // A menu wider than the screen starts at its low edge. For example, a length of 1200 on 0 to
  // 1000 gives max(0, min(900, -200)) = 0.
  return static_cast<LONG>(std::max<std::int64_t>(low, std::min<std::int64_t>(preferred, high - length)));
}

// Where a menu of a size opens: its corner at the place as the alignment
// flags say, kept on the screen of what it opens from by going to the other
// side of that where the screen ends first, as the platform's menus do.
POINT MenuPlace(POINT place, SIZE size, UINT flags, const RECT& from) {
  std::int64_t x = place.x, y = place.y;
  // Alignment flags move the corner left or up by all or half of the size before the screen check.
  if (flags & TPM_RIGHTALIGN) x -= size.cx;
  else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
  // An empty rectangle means the menu opens from a point, so the point's screen is used, and
  // mirroring a point lands the menu before it.
  const RECT screen = IsRectEmpty(&from) ? layer::ScreenRectAt(place) : layer::ScreenRectOf(from);
  return POINT{OnScreen(x, size.cx, std::int64_t{from.left} + from.right, screen.left, screen.right),
               OnScreen(y, size.cy, std::int64_t{from.top} + from.bottom, screen.top, screen.bottom)};
}

// The stock font is selected, never deleted.
HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE TextSize(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// Drops each '&' that has a following character and keeps that character, so "&File" becomes
// "File" and "A&&B" becomes "A&B"; a trailing '&' stays.
std::string WithoutPrefix(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

void PaintPopup(HWND window, HMENU menu, int highlighted, const PopupLayout& layout) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  RECT frame = client;
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
  auto object = MenuOf(menu);
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  // The loop is bounded by both the menu and the layout, in case the menu changed after it was
  // laid out.
  for (std::size_t i = 0; object && i < object->items.size() && i < layout.items.size(); ++i) {
    const MenuItem& item = object->items[i];
    RECT box = layout.items[i];
    if (item.IsSeparator()) {
      // A separator is an etched line through the middle of its row.
      RECT line{box.left + 1, (box.top + box.bottom) / 2 - 1, box.right - 1, (box.top + box.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    bool lit = static_cast<int>(i) == highlighted;
    if (lit) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    // A disabled item stays grey even when highlighted.
    COLORREF colour = GetSysColor(!item.IsEnabled() ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, colour);
    if (item.flags & MF_CHECKED) {
      RECT mark{box.left + 2, box.top, box.left + kCheckColumn - 2, box.bottom};
      // Radio-check items show a bullet, other checked items a tick, inside the check column.
      DrawFrameControl(dc, &mark, DFC_MENU, (item.flags & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    }
    RECT label{box.left + kCheckColumn, box.top, box.right - kArrowColumn, box.bottom};
    UINT format = DT_SINGLELINE | DT_VCENTER | ((item.flags & MF_DEFAULT) ? 0 : 0);
    // The label sits between the check and arrow columns, with its mnemonic drawn underlined.
    DrawMnemonicText(dc, LabelOf(item).c_str(), label, format);
    std::string shortcut = ShortcutOf(item);
    if (!shortcut.empty()) {
      // Shortcuts start at the layout's shortcut column, so they line up across items.
      RECT right{box.left + layout.shortcutColumn, box.top, box.right - kArrowColumn, box.bottom};
      DrawText(dc, shortcut.c_str(), -1, &right, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (item.IsPopup()) {
      RECT arrow{box.right - kArrowColumn, box.top, box.right - 2, box.bottom};
      DrawFrameControl(dc, &arrow, DFC_MENU, DFCS_MENUARROW);
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Each message looks up the running tracker. Without one, paints only validate, so WM_PAINT does
  // not repeat, and input is ignored.
  MenuTracker* tracker = MenuTracker::Current();
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      if (tracker) {
        // Paints the level whose window this is, with that level's highlight.
        for (const auto& level : tracker->Levels())
          if (level.window == window) PaintPopup(window, level.menu, level.highlighted, level.layout);
      } else {
        ValidateRect(window, nullptr);
      }
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return 3;  // MA_NOACTIVATE: a menu never takes the activation
    case WM_MOUSEMOVE:
      if (tracker) tracker->MouseMoved(window, point);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (tracker) tracker->MouseDown(window, point);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (tracker) tracker->MouseUp(window, point);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (tracker) tracker->Key(wParam);
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (tracker) tracker->Character(static_cast<char>(wParam));
      return 0;
    case WM_CANCELMODE:
      if (tracker) tracker->Cancel();
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterPopupClass() {
  // The class is registered once per process by this static initializer; CS_SAVEBITS lets the
  // screen under the menu be restored when it closes.
  static bool registered = [] {
    WNDCLASSA popupClass{};
    popupClass.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
    popupClass.lpfnWndProc = PopupProc;
    popupClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    popupClass.lpszClassName = kPopupClass;
    RegisterClass(&popupClass);
    return true;
  }();
  (void)registered;
}

bool IsChoosable(const MenuItem& item) { return !item.IsSeparator() && item.IsEnabled(); }

}  // namespace

// Measures on a screen DC with the menu font. Rows are text height plus 6, separators 8. Width is
// the check column plus widest label plus (16 and widest shortcut, if any) plus the arrow column.
// For example, label 60 and shortcut 40 give 20+60+16+40+16 = 152, and a window 158 wide.
PopupLayout LayoutPopup(HMENU menu) {
  PopupLayout layout;
  auto object = MenuOf(menu);
  if (!object) return layout;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  int rowHeight = metrics.tmHeight + 6;
  int labelWidth = 0, shortcutWidth = 0;
  for (const MenuItem& item : object->items) {
    if (item.IsSeparator()) continue;
    labelWidth = std::max(labelWidth, static_cast<int>(TextSize(dc, WithoutPrefix(LabelOf(item))).cx));
    std::string shortcut = ShortcutOf(item);
    if (!shortcut.empty()) shortcutWidth = std::max(shortcutWidth, static_cast<int>(TextSize(dc, shortcut).cx));
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int width = kCheckColumn + labelWidth + (shortcutWidth ? 16 + shortcutWidth : 0) + kArrowColumn;
  // The shortcut column is set even when no item has a shortcut; PaintPopup then never reads it.
  layout.shortcutColumn = kCheckColumn + labelWidth + 16;
  int y = kBorder;
  for (const MenuItem& item : object->items) {
    int height = item.IsSeparator() ? kSeparatorHeight : rowHeight;
    // Every row is the full menu width, stacked from the top border down.
    layout.items.push_back(RECT{kBorder, y, kBorder + width, y + height});
    y += height;
  }
  layout.size = SIZE{width + 2 * kBorder, y + kBorder};
  return layout;
}

std::vector<RECT> LayoutBar(HMENU menu, int width, int rowHeight) {
  std::vector<RECT> items;
  auto object = MenuOf(menu);
  if (!object) return items;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  int x = 0, y = 0;
  for (const MenuItem& item : object->items) {
    // Bar items are their label width plus 16; separators are 8.
    int itemWidth = item.IsSeparator() ? 8 : static_cast<int>(TextSize(dc, WithoutPrefix(LabelOf(item))).cx) + 16;
    // An item that does not fit goes to the next row, unless it is the first of its row.
    if (x > 0 && (x + itemWidth > width || (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK)))) {
      x = 0;
      y += rowHeight;
    }
    items.push_back(RECT{x, y, x + itemWidth, y + rowHeight});
    x += itemWidth;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return items;
}

// The starting pointer position is recorded so that the first mouse move reported without real
// motion changes nothing.
MenuTracker::MenuTracker(HWND owner, bool notify) : m_owner(owner), m_notify(notify) { GetCursorPos(&m_pointer); }

MenuTracker* MenuTracker::Current() { return current; }

void MenuTracker::Open(HMENU menu, POINT place, UINT flags, int index) {
  // A menu opened at a point uses an empty rectangle there as what it opens from.
  Open(menu, place, flags, RECT{place.x, place.y, place.x, place.y}, index);
}

void MenuTracker::Open(HMENU menu, POINT place, UINT flags, const RECT& from, int index) {
  RegisterPopupClass();
  if (m_notify) {
    // Without an index, WM_INITMENUPOPUP gets the parent level's highlighted item, or 0 for the
    // first level.
    if (index < 0) index = m_levels.empty() ? 0 : m_levels.back().highlighted;
    auto object = MenuOf(menu);
    SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(index, object && object->system ? TRUE : FALSE));
  }
  PopupLayout layout = LayoutPopup(menu);
  const POINT shown = MenuPlace(place, layout.size, flags, from);
  // The window is topmost, owned by the owner, and shown without activation, so the owner keeps
  // the focus.
  HWND window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, shown.x, shown.y,
                               layout.size.cx, layout.size.cy, m_owner, nullptr, nullptr, nullptr);
  // New levels start with nothing highlighted.
  m_levels.push_back(Level{menu, window, -1, std::move(layout)});
  ShowWindow(window, SW_SHOWNA);
  UpdateWindow(window);
}

void MenuTracker::CloseFrom(std::size_t level) {
  // Levels close deepest first. Each is popped before its window is destroyed, so messages sent
  // during destruction no longer find it.
  while (m_levels.size() > level) {
    HWND window = m_levels.back().window;
    m_levels.pop_back();
    if (IsWindow(window)) DestroyWindow(window);
  }
}

void MenuTracker::Highlight(std::size_t level, int index) {
  if (level >= m_levels.size()) return;
  Level& at = m_levels[level];
  // Highlighting the same item again sends nothing.
  if (at.highlighted == index) return;
  at.highlighted = index;
  InvalidateRect(at.window, nullptr, TRUE);
  auto object = MenuOf(at.menu);
  if (!m_notify || !object || index < 0 || index >= static_cast<int>(object->items.size())) return;
  const MenuItem& item = object->items[static_cast<std::size_t>(index)];
  UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) | MF_HILITE |
               (object->system ? MF_SYSMENU : 0);
  // WM_MENUSELECT reports a submenu item by its position and any other item by its command id.
  WORD id = static_cast<WORD>(item.IsPopup() ? index : item.id);
  SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(at.menu));
}

void MenuTracker::OpenSubmenu(std::size_t level, int index, bool selectFirst) {
  // Opening a submenu first closes any deeper one, even one already showing this submenu.
  auto object = MenuOf(m_levels[level].menu);
  if (!object || index < 0 || index >= static_cast<int>(object->items.size())) return;
  const MenuItem& item = object->items[static_cast<std::size_t>(index)];
  if (!item.IsPopup() || !item.IsEnabled()) return;
  CloseFrom(level + 1);
  const PopupLayout& layout = m_levels[level].layout;
  const RECT& row = layout.items[static_cast<std::size_t>(index)];
  // The corner is the row's right edge, raised by the border so the submenu's first row lines up
  // with the item.
  POINT corner{row.right, row.top - kBorder};
  ClientToScreen(m_levels[level].window, &corner);
  // Right of the item, else left of the whole menu, its top by the item's or
  // its bottom by the item's bottom.
  RECT parent{};
  GetWindowRect(m_levels[level].window, &parent);
  // The source spans from the parent menu's left edge to the item's right edge, so the mirrored
  // place is left of the whole menu. Vertically, with the corner at 100, a 20-pixel row and a
  // 200-pixel submenu, the mirror sum 226 gives -74, bottom at 126.
  const RECT from{parent.left, corner.y, corner.x, corner.y + (row.bottom - row.top) + 2 * kBorder};
  Open(item.popup, corner, 0, from);
  // Key acts on the deepest level, which is now the new submenu, so its first selectable item is
  // highlighted.
  if (selectFirst) Key(VK_DOWN);
}

void MenuTracker::Choose(std::size_t level, int index) {
  auto object = MenuOf(m_levels[level].menu);
  if (!object || index < 0 || index >= static_cast<int>(object->items.size())) return;
  const MenuItem& item = object->items[static_cast<std::size_t>(index)];
  // Choosing a submenu item opens it with its first item highlighted instead of finishing.
  if (item.IsPopup()) {
    OpenSubmenu(level, index, true);
    return;
  }
  if (!IsChoosable(item)) return;
  // Records whether the item came from a system menu, so TrackPopupMenu posts WM_SYSCOMMAND for
  // it.
  m_system = object->system;
  Finish(item.id);
}

void MenuTracker::Finish(UINT command) {
  // The loop in RunLoop stops once m_done is set.
  m_command = command;
  m_done = true;
}

int MenuTracker::ItemAt(const Level& level, POINT client) const {
  const PopupLayout& layout = level.layout;
  for (std::size_t i = 0; i < layout.items.size(); ++i)
    if (PtInRect(&layout.items[i], client)) return static_cast<int>(i);
  return -1;
}

std::size_t MenuTracker::LevelOf(HWND popup) const {
  for (std::size_t i = 0; i < m_levels.size(); ++i)
    if (m_levels[i].window == popup) return i;
  // Returns the number of levels when the window belongs to none of them.
  return m_levels.size();
}

// The mouse is held by the deepest menu window: a point is looked up in
// every open level, deepest first.
bool MenuTracker::ItemUnder(HWND popup, POINT client, std::size_t& level, int& index) const {
  POINT screen = client;
  ClientToScreen(popup, &screen);
  // Deepest first, because a submenu may overlap the menus it opens from.
  for (level = m_levels.size(); level-- > 0;) {
    POINT inside = screen;
    ScreenToClient(m_levels[level].window, &inside);
    index = ItemAt(m_levels[level], inside);
    if (index >= 0) return true;
  }
  return false;
}

void MenuTracker::MouseMoved(HWND popup, POINT client) {
  std::size_t level;
  int index;
  POINT screen = client;
  ClientToScreen(popup, &screen);
  // A move that leaves the pointer where it was is ignored, so opening a menu under a still
  // pointer does not change the highlight.
  if (screen.x == m_pointer.x && screen.y == m_pointer.y) return;
  m_pointer = screen;
  int barIndex;
  // Over another bar item, the open pop-up is replaced by that item's, without highlighting its
  // first item.
  if (BarItemAt(screen, barIndex)) {
    if (barIndex != m_bar.highlighted) {
      CloseFrom(0);
      HighlightBar(barIndex);
      OpenBarPopup(false);
    }
    return;
  }
  // A point over no item (a border or outside the menus) keeps the current highlight.
  if (!ItemUnder(popup, client, level, index)) return;
  Highlight(level, index);
  auto object = MenuOf(m_levels[level].menu);
  bool popupItem = object && object->items[static_cast<std::size_t>(index)].IsPopup();
  // A submenu item opens its submenu unless that one is already open at the next level; a plain
  // item closes anything deeper.
  if (popupItem && (level + 1 >= m_levels.size() || m_levels[level + 1].menu != object->items[static_cast<std::size_t>(index)].popup))
    OpenSubmenu(level, index, false);
  else if (!popupItem)
    CloseFrom(level + 1);
}

void MenuTracker::MouseDown(HWND popup, POINT client) {
  POINT screen = client;
  ClientToScreen(popup, &screen);
  int barIndex;
  if (BarItemAt(screen, barIndex)) {
    // A press on the open item's title closes its pop-up; on another, opens that one.
    if (barIndex == m_bar.highlighted && !m_levels.empty()) Cancel();
    return;
  }
  // A press inside any open menu does nothing until the release.
  for (const Level& level : m_levels) {
    RECT area;
    GetWindowRect(level.window, &area);
    if (PtInRect(&area, screen)) return;  // the release chooses
  }
  Cancel();  // a press beside the menu closes it
}

void MenuTracker::MouseUp(HWND popup, POINT client) {
  std::size_t level;
  int index;
  // A release over an item chooses it, so press, drag and release picks an item in one gesture; a
  // release elsewhere is ignored.
  if (ItemUnder(popup, client, level, index)) Choose(level, index);
}

void MenuTracker::Key(WPARAM key) {
  bool onBar = m_bar.window != nullptr;
  if (m_levels.empty()) {
    // The bar alone is highlighted: the keys move along it, open or leave it.
    if (!onBar) return;
    switch (key) {
      case VK_LEFT: MoveOnBar(-1); return;
      case VK_RIGHT: MoveOnBar(1); return;
      case VK_DOWN:
      case VK_UP:
      case VK_RETURN: OpenBarPopup(true); return;
      case VK_ESCAPE:
      case VK_MENU:
      case 0x79: Cancel(); return;  // F10, like Alt, leaves the bar
      default: return;
    }
  }
  // Keys act on the deepest open level.
  std::size_t level = m_levels.size() - 1;
  Level& at = m_levels[level];
  auto object = MenuOf(at.menu);
  int count = object ? static_cast<int>(object->items.size()) : 0;
  switch (key) {
    case VK_UP:
    case VK_DOWN: {
      if (count == 0) return;
      int step = key == VK_DOWN ? 1 : -1;
      int index = at.highlighted;
      for (int n = 0; n < count; ++n) {
        // Moves with wrap-around and skips separators. With nothing highlighted and 4 items, Down
        // gives (-1+1+4)%4 = 0 and Up gives (0-1+4)%4 = 3.
        index = ((index < 0 && step < 0 ? 0 : index) + step + count) % count;
        if (!object->items[static_cast<std::size_t>(index)].IsSeparator()) break;
      }
      Highlight(level, index);
      return;
    }
    case VK_RIGHT: {
      // Right opens the highlighted submenu with its first item highlighted; otherwise it moves
      // along the bar.
      bool opens = at.highlighted >= 0 && object && object->items[static_cast<std::size_t>(at.highlighted)].IsPopup();
      if (opens) OpenSubmenu(level, at.highlighted, true);
      else if (onBar) MoveOnBar(1);
      return;
    }
    case VK_LEFT:
      // Left closes the deepest submenu, or moves along the bar from a top-level pop-up.
      if (level > 0) CloseFrom(level);
      else if (onBar) MoveOnBar(-1);
      return;
    case VK_RETURN:
      // Enter with nothing highlighted cancels the menu.
      if (at.highlighted >= 0) Choose(level, at.highlighted);
      else Cancel();
      return;
    case VK_ESCAPE:
      // Closing level 0 under a bar leaves the bar item highlighted with no pop-up.
      if (level > 0 || onBar) CloseFrom(level);  // back one level, or back to the bar alone
      else Cancel();
      return;
    case VK_MENU:
    case 0x79:  // F10 leaves the menu as Alt does
      Cancel();
      return;
    default: return;
  }
}

void MenuTracker::HighlightBar(int index) {
  if (m_bar.highlighted == index) return;
  m_bar.highlighted = index;
  RepaintMenuBar(m_bar.window);
  auto object = MenuOf(m_bar.menu);
  if (!m_notify || !object || index < 0 || index >= static_cast<int>(object->items.size())) return;
  const MenuItem& item = object->items[static_cast<std::size_t>(index)];
  // Bar items report a submenu by its position and any other item by its command id, as pop-up
  // items do.
  UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_POPUP)) | MF_HILITE;
  SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(item.IsPopup() ? index : item.id, flags), reinterpret_cast<LPARAM>(m_bar.menu));
}

void MenuTracker::OpenBarPopup(bool selectFirst) {
  auto object = MenuOf(m_bar.menu);
  int index = m_bar.highlighted;
  if (!object || index < 0 || index >= static_cast<int>(object->items.size())) return;
  const MenuItem& item = object->items[static_cast<std::size_t>(index)];
  // A bar item without a submenu is a command and is chosen at once if it is enabled.
  if (!item.IsPopup()) {
    if (item.IsEnabled() && !item.IsSeparator()) Finish(item.id);
    return;
  }
  if (!item.IsEnabled()) return;
  CloseFrom(0);
  // Below the bar's item, else above it.
  const RECT& place = m_bar.items[static_cast<std::size_t>(index)];
  // The bar item's rectangle is what the pop-up opens from, so it goes below the item, or above it
  // when the screen ends first.
  Open(item.popup, POINT{place.left, place.bottom}, 0, place, index);
  // The first pop-up takes the capture so clicks outside the menus reach the tracker.
  if (m_levels.size() == 1) SetCapture(m_levels.front().window);
  if (selectFirst) Key(VK_DOWN);
}

// Left and right along the bar; an open pop-up follows to the new item.
void MenuTracker::MoveOnBar(int step) {
  auto object = MenuOf(m_bar.menu);
  int count = object ? static_cast<int>(object->items.size()) : 0;
  if (count == 0) return;
  int index = m_bar.highlighted;
  for (int n = 0; n < count; ++n) {
    // With nothing highlighted, the move counts from item 0, so Right first lands on item 1.
    index = ((index < 0 ? 0 : index) + step + count) % count;
    if (!object->items[static_cast<std::size_t>(index)].IsSeparator()) break;
  }
  // When a pop-up was open, the new bar item's pop-up opens with its first item highlighted.
  bool wasOpen = !m_levels.empty();
  CloseFrom(0);
  HighlightBar(index);
  if (wasOpen) OpenBarPopup(true);
}

bool MenuTracker::BarItemAt(POINT screen, int& index) const {
  for (std::size_t i = 0; m_bar.window && i < m_bar.items.size(); ++i) {
    // Bar rectangles are in screen coordinates, as BarItemsOnScreen returns them.
    if (PtInRect(&m_bar.items[i], screen)) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void MenuTracker::Character(char character) {
  if (m_levels.empty()) {
    auto bar = MenuOf(m_bar.menu);
    if (!bar) return;
    // The typed character is run through MnemonicOf as if it followed '&', so it compares the same
    // way as the item texts.
    char wanted = MnemonicOf(std::string("&") + character);
    for (std::size_t i = 0; i < bar->items.size(); ++i) {
      if (MnemonicOf(bar->items[i].text) != wanted) continue;
      HighlightBar(static_cast<int>(i));
      OpenBarPopup(true);
      return;
    }
    // A letter matching no bar item beeps and leaves the bar as it is.
    MessageBeep(0);
    return;
  }
  std::size_t level = m_levels.size() - 1;
  auto object = MenuOf(m_levels[level].menu);
  if (!object) return;
  char wanted = MnemonicOf(std::string("&") + character);
  std::vector<int> matches;
  for (std::size_t i = 0; i < object->items.size(); ++i)
    if (!object->items[i].IsSeparator() && MnemonicOf(object->items[i].text) == wanted) matches.push_back(static_cast<int>(i));
  if (matches.empty()) {
    if (m_notify) {
      // With no matching item, the owner may answer WM_MENUCHAR: MNC_EXECUTE chooses the item at
      // the returned index, MNC_CLOSE cancels, and any other answer is ignored.
      LRESULT answer = SendMessage(m_owner, WM_MENUCHAR, MAKEWPARAM(static_cast<unsigned char>(character), MF_POPUP),
                                   reinterpret_cast<LPARAM>(m_levels[level].menu));
      if (HIWORD(answer) == MNC_EXECUTE) Choose(level, LOWORD(answer));
      else if (HIWORD(answer) == MNC_CLOSE) Cancel();
    }
    return;
  }
  // One item with the letter is chosen; several take turns being highlighted.
  if (matches.size() == 1) {
    Highlight(level, matches[0]);
    Choose(level, matches[0]);
    return;
  }
  // Picks the next match after the current highlight, wrapping to the first. For matches 1, 4 and
  // 6 with 4 highlighted, 6 comes next; after 6 comes 1.
  auto next = std::find_if(matches.begin(), matches.end(), [&](int index) { return index > m_levels[level].highlighted; });
  Highlight(level, next == matches.end() ? matches.front() : *next);
}

// Command 0 means nothing was chosen, which TrackPopupMenu reports as FALSE.
void MenuTracker::Cancel() { Finish(0); }

UINT MenuTracker::RunLoop(HWND first) {
  if (m_done) return m_command;  // settled before the loop began
  if (first) SetCapture(first);
  RunModalHook(first ? first : m_bar.window);
  MSG msg;
  // The loop ends when an item is chosen or cancelled, or when no menu or bar is left.
  while (!m_done && (!m_levels.empty() || m_bar.window)) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // WM_QUIT is posted again so the application's own loop also ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Keys belong to the open menu, whichever window had the focus.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      // Key presses are still translated, so the WM_CHAR that mnemonics need is generated.
      TranslateMessage(&msg);
      Key(msg.wParam);
      continue;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      Character(static_cast<char>(msg.wParam));
      continue;
    }
    // Key releases are dropped so they reach no window.
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Capture is released only when one of this tracker's windows still holds it.
  if (GetCapture() && LevelOf(GetCapture()) < m_levels.size()) ReleaseCapture();
  CloseFrom(0);
  // The windows did not hear the pointer while the menu held it.
  ReportPointerAgain();
  return m_command;
}

UINT MenuTracker::TrackPopup(HMENU menu, POINT place, UINT flags) {
  m_outer = current;
  current = this;
  if (m_notify) {
    // The owner hears WM_ENTERMENULOOP and WM_INITMENU before anything opens. Afterwards,
    // WM_MENUSELECT with 0xFFFF and a null menu reports that the menu has closed.
    SendMessage(m_owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  }
  Open(menu, place, flags);
  RunLoop(m_levels.empty() ? nullptr : m_levels.front().window);
  if (m_notify) {
    SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(m_owner, WM_EXITMENULOOP, TRUE, 0);
  }
  current = m_outer;
  return m_command;
}

UINT MenuTracker::TrackBar(HWND window, HMENU menu, int item, bool open, char letter) {
  m_outer = current;
  current = this;
  m_bar.window = window;
  m_bar.menu = menu;
  m_bar.items = BarItemsOnScreen(window, menu);
  SendMessage(m_owner, WM_ENTERMENULOOP, FALSE, 0);
  SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  if (letter) {
    // Opening by letter picks the bar item with that mnemonic; with no match the tracker finishes,
    // and RunLoop returns at once.
    Character(letter);
    if (m_bar.highlighted < 0) Finish(0);
  } else {
    HighlightBar(item);
    if (open) OpenBarPopup(false);
  }
  RunLoop(m_levels.empty() ? nullptr : m_levels.front().window);
  // The bar is cleared and repainted before the closing notifications.
  m_bar.highlighted = -1;
  RepaintMenuBar(window);
  m_bar.window = nullptr;
  SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendMessage(m_owner, WM_EXITMENULOOP, FALSE, 0);
  current = m_outer;
  return m_command;
}

int MenuTracker::BarHighlight(HWND window) {
  // Searches the chain of nested trackers for the one tracking this window's bar.
  for (MenuTracker* tracker = current; tracker; tracker = tracker->m_outer)
    if (tracker->m_bar.window == window) return tracker->m_bar.highlighted;
  return -1;
}

}  // namespace layer::menus

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*) {
  // An invalid menu or window sets the matching error code and fails.
  if (!layer::menus::MenuOf(menu) || !IsWindow(window)) {
    SetLastError(!IsWindow(window) ? 1400L : 1401L);  // ERROR_INVALID_WINDOW_HANDLE, ERROR_INVALID_MENU_HANDLE
    return FALSE;
  }
  // Only one menu is tracked at a time on a thread.
  if (layer::menus::MenuTracker::Current()) return FALSE;  // one menu at a time
  layer::menus::MenuTracker tracker(window, !(flags & TPM_NONOTIFY));
  UINT command = tracker.TrackPopup(menu, POINT{x, y}, flags);
  // With TPM_RETURNCMD the command is returned and nothing is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command == 0) return FALSE;
  // Items from a system menu go to the window as WM_SYSCOMMAND, all others as WM_COMMAND.
  if (tracker.ChoseSystemCommand()) PostMessage(window, WM_SYSCOMMAND, command, 0);
  else PostMessage(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND window, TPMPARAMS*) {
  // The extra parameters are ignored.
  return TrackPopupMenu(menu, flags, x, y, 0, window, nullptr);
}

BOOL EndMenu() {
  layer::menus::MenuTracker* tracker = layer::menus::MenuTracker::Current();
  if (!tracker) return FALSE;
  // Ends the menu on the calling thread as if cancelled, so it returns command 0.
  tracker->Cancel();
  return TRUE;
}

BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT flags) {
  layer::menus::Found found;
  if (!layer::menus::FindItem(menu, item, flags, found)) return FALSE;
  UINT& bits = found.menu->items[found.index].flags;
  // Only the MF_HILITE bit of the item is set or cleared.
  bits = (flags & MF_HILITE) ? (bits | MF_HILITE) : (bits & ~static_cast<UINT>(MF_HILITE));
  // The bar is redrawn only when the menu is this window's menu bar.
  if (window && GetMenu(window) == menu) DrawMenuBar(window);
  return TRUE;
}
