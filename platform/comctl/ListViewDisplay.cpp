// The list view on the screen: rows under the header, scrolled by items
// vertically and by pixels sideways, drawn by the list or by its parent
// (LVS_OWNERDRAWFIXED), and the mouse and keys that select and scroll.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "comctl/ListViewInternal.h"
#include "user/Controls.h"

namespace layer::comctl {
namespace {

// Draws a list view's rows and turns scrolling, mouse and keys into state changes, working on the
// same ListView record as the item half through SetState, StateOf, CellText and ImageOf. Rows
// share one height from RowHeight, kept until ForgetRowHeight, and are placed from topIndex
// downward under the header; xOrigin shifts rows and header left together. DisplayMessage is the
// entry: Messages hands it each message it does not answer itself, and the return value tells
// whether the message was taken. The scroll bars count items vertically and pixels sideways, and
// UpdateScrollBars keeps topIndex and xOrigin inside them.
constexpr int kTextIndent = 6;    // text starts this far right of its cell's edge
constexpr int kRowPadding = 4;    // row height beyond the font's height
constexpr int kIconGap = 2;       // around a small image before the text
constexpr int kWheelDelta = 120;  // one notch of the wheel
// Rows scrolled for each whole notch of the wheel.
constexpr int kWheelLines = 3;

// Owner drawing applies only in report view; in other views LVS_OWNERDRAWFIXED has no effect.
bool OwnerDrawn(HWND window) { return IsReport(window) && (GetWindowLong(window, GWL_STYLE) & LVS_OWNERDRAWFIXED); }

RECT ClientOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client;
}

// The part of the client area under the header, where the rows are.
RECT RowArea(HWND window, const ListView& list) {
  RECT area = ClientOf(window);
  // The top is clamped to the bottom, so a header taller than the client area leaves an empty row
  // area, never one of negative height.
  area.top = std::min(area.bottom, area.top + HeaderHeight(list));
  return area;
}

int SmallImageWidth(const ListView& list) {
  int width = 0, height = 0;
  // The icon width plus kIconGap when the small image list answers a size, else 0, so that the
  // text then starts at the cell's edge.
  return ImageList_GetIconSize(list.images[LVSIL_SMALL], &width, &height) ? width + kIconGap : 0;
}

// At least 1, so paging and EnsureVisible still move when not even one whole row fits.
int PageRows(HWND window, ListView& list) { return std::max(1, CountPerPage(window, list)); }

// The top index that puts the last item on the page's last row: 50 items at 10 per page gives 40.
// It is never negative.
int LastTop(HWND window, ListView& list) { return std::max(0, ItemCount(list) - PageRows(window, list)); }

RECT BoundsOf(HWND window, ListView& list, int index) {
  const RECT area = RowArea(window, list);
  const int height = RowHeight(window, list);
  // Rows above the top get negative offsets, above the row area. Example: area top 24, row height
  // 20, topIndex 10 and index 13 give a top of 84.
  const int top = area.top + (index - list.topIndex) * height;
  const int left = -list.xOrigin;
  // Outside report view the row is at least as wide as the client area; in report view it spans
  // the columns only.
  return RECT{left, top, left + std::max(TotalWidth(list), IsReport(window) ? 0 : area.right), top + height};
}

// The cell of a column in an item's row.
RECT CellOf(const ListView& list, const RECT& bounds, size_t column) {
  int left = bounds.left;
  // A cell starts after the widths of all the columns before it.
  for (size_t c = 0; c < column && c < list.columns.size(); ++c) left += list.columns[c].width;
  // A column past the last one, such as column 0 of a list with no columns, takes the whole row.
  const int width = column < list.columns.size() ? list.columns[column].width : bounds.right - bounds.left;
  return RECT{left, bounds.top, left + width, bounds.bottom};
}

// Both CLR_DEFAULT and CLR_NONE fall back to the given system color.
COLORREF Chosen(COLORREF color, int system) { return color == CLR_DEFAULT || color == CLR_NONE ? GetSysColor(system) : color; }

UINT AlignmentOf(int format) {
  // Right is tested first, so a format that carries both bits aligns right.
  if ((format & LVCFMT_RIGHT) == LVCFMT_RIGHT) return DT_RIGHT;
  if ((format & LVCFMT_CENTER) == LVCFMT_CENTER) return DT_CENTER;
  return DT_LEFT;
}

void DrawCellText(HDC dc, RECT cell, const std::string& text, int format) {
  // The text stays kTextIndent pixels from both edges of its cell; an empty text, or a cell
  // narrower than both indents, draws nothing.
  InflateRect(&cell, -kTextIndent, 0);
  if (cell.right <= cell.left || text.empty()) return;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &cell,
           AlignmentOf(format) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The parent draws an owner-drawn row in the rectangle of the whole item.
void AskParentToDraw(HWND window, ListView& list, HDC dc, int index, const RECT& bounds) {
  const UINT state = StateOf(list, static_cast<size_t>(index));
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTVIEW;
  // CtlID is the list's dialog control ID, the same one that WM_MEASUREITEM carries in RowHeight.
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  item.itemID = static_cast<UINT>(index);
  item.itemAction = ODA_DRAWENTIRE;
  // ODS_FOCUS is set only while the list holds the keyboard focus, matching when DrawRow shows its
  // focus rectangle.
  item.itemState = (state & LVIS_SELECTED ? ODS_SELECTED : 0) |
                   ((state & LVIS_FOCUSED) && GetFocus() == window ? ODS_FOCUS : 0);
  item.hwndItem = window;
  item.hDC = dc;
  item.rcItem = bounds;
  // Owner-data lists hand the parent 0 as the item data.
  item.itemData = static_cast<ULONG_PTR>(DataOf(list, static_cast<size_t>(index)));
  if (HWND parent = GetParent(window)) SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawRow(HWND window, ListView& list, HDC dc, int index, const RECT& bounds) {
  const auto item = static_cast<size_t>(index);
  const UINT state = StateOf(list, item);
  const bool selected = state & LVIS_SELECTED;
  // Selection and focus cover the row out to the client's right edge, even when the columns end
  // sooner.
  RECT row{bounds.left, bounds.top, std::max(bounds.right, ClientOf(window).right), bounds.bottom};
  if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Chosen(list.textColor, COLOR_WINDOWTEXT));
  // Outside report view only the first text is drawn, and it spans the whole row.
  const size_t columns = IsReport(window) ? list.columns.size() : 1;
  for (size_t c = 0; c < columns; ++c) {
    RECT cell = CellOf(list, bounds, c);
    if (!IsReport(window)) cell.right = row.right;
    // The small image goes only into the first column, centred vertically. The text moves right by
    // the image's width even when the item has no image (an index below 0), so texts stay lined
    // up.
    if (c == 0 && list.images[LVSIL_SMALL]) {
      const int image = ImageOf(window, list, item);
      int width = 0, height = 0;
      ImageList_GetIconSize(list.images[LVSIL_SMALL], &width, &height);
      if (image >= 0)
        ImageList_Draw(list.images[LVSIL_SMALL], image, dc, cell.left + kIconGap,
                       cell.top + (cell.bottom - cell.top - height) / 2, ILD_TRANSPARENT);
      cell.left += SmallImageWidth(list);
    }
    DrawCellText(dc, cell, CellText(window, list, item, c), c < list.columns.size() ? list.columns[c].format : 0);
  }
  // The focus rectangle shows only while the list holds the keyboard focus.
  if ((state & LVIS_FOCUSED) && GetFocus() == window) DrawFocusRect(dc, &row);
}

void Paint(HWND window, ListView& list) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const RECT area = RowArea(window, list);
  // A brush for a custom background is made for this paint and deleted at its end; the system
  // brush is shared and kept.
  HBRUSH background = list.background == CLR_DEFAULT || list.background == CLR_NONE
                          ? GetSysColorBrush(COLOR_WINDOW)
                          : CreateSolidBrush(list.background);
  HGDIOBJ oldFont = SelectObject(dc, FontOr(list.font));
  SetBkMode(dc, TRANSPARENT);
  const int height = RowHeight(window, list);
  // Only the rows that meet the area to paint are drawn, and of those only
  // the ones in a part that waits (a row that came into view at the bottom
  // and a newly selected one at the top leave the rows between as they are).
  const int first = list.topIndex + std::max(0, static_cast<int>(paint.rcPaint.top - area.top) / height);
  // Rows come from the paint rectangle's distance below the row area. Example: area top 24, height
  // 20, topIndex 10 and a paint from 64 to 100 give first 10 + 40/20 = 12 and last 10 + 76/20 =
  // 13. last is capped at the final item, so an empty list gives first greater than last.
  const int last = std::min(ItemCount(list) - 1, list.topIndex + static_cast<int>(paint.rcPaint.bottom - area.top) / height);
  const auto fill = [&](RECT part) {
    if (IntersectRect(&part, &part, &paint.rcPaint) && RectVisible(dc, &part)) FillRect(dc, &part, background);
  };
  // With no rows to draw, both edges sit at the paint bottom, so the first fill covers the whole
  // paint rectangle and the second covers nothing.
  const int rowsTop = first <= last ? BoundsOf(window, list, first).top : paint.rcPaint.bottom;
  const int rowsBottom = first <= last ? BoundsOf(window, list, last).bottom : paint.rcPaint.bottom;
  fill(RECT{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, rowsTop});
  fill(RECT{paint.rcPaint.left, rowsBottom, paint.rcPaint.right, paint.rcPaint.bottom});
  // Clipping to the row area keeps rows scrolled above it out of the header's strip.
  HRGN clip = CreateRectRgn(area.left, area.top, area.right, area.bottom);
  SelectClipRgn(dc, clip);
  for (int i = first; i <= last; ++i) {
    const RECT bounds = BoundsOf(window, list, i);
    const RECT row{paint.rcPaint.left, bounds.top, paint.rcPaint.right, bounds.bottom};
    // Rows outside the clip or the update region are skipped.
    if (!RectVisible(dc, &row)) continue;
    // Each row's stripe is filled across the paint width before drawing, since WM_ERASEBKGND
    // erases nothing.
    fill(row);
    if (OwnerDrawn(window)) AskParentToDraw(window, list, dc, i, bounds);
    else DrawRow(window, list, dc, i, bounds);
  }
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  SelectObject(dc, oldFont);
  // The comparison with the system brush tells a brush made above from the shared one.
  if (background != GetSysColorBrush(COLOR_WINDOW)) DeleteObject(background);
  EndPaint(window, &paint);
}

void ScrollSideways(HWND window, ListView& list, int x) {
  // Sideways scrolling stops when the columns' right edge meets the client's right edge; x is
  // clamped between 0 and that limit.
  const int widest = std::max(0, TotalWidth(list) - (ClientOf(window).right));
  x = std::clamp(x, 0, widest);
  if (x == list.xOrigin) return;
  list.xOrigin = x;
  // The header moves with the rows, and then the bars and the whole window follow.
  LayoutHeader(window, list);
  UpdateScrollBars(window, list);
  InvalidateRect(window, nullptr, TRUE);
}

int TrackPosition(HWND window, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(window, bar, &info);
  // The thumb's position while it is dragged, in the bar's own units: items vertically, pixels
  // sideways.
  return info.nTrackPos;
}

void OnVScroll(HWND window, ListView& list, WORD code) {
  // Vertical units are items, so a line is one row and a page is PageRows rows; ScrollToTop clamps
  // each target.
  const int page = PageRows(window, list);
  switch (code) {
    case SB_LINEUP: ScrollToTop(window, list, list.topIndex - 1); break;
    case SB_LINEDOWN: ScrollToTop(window, list, list.topIndex + 1); break;
    case SB_PAGEUP: ScrollToTop(window, list, list.topIndex - page); break;
    case SB_PAGEDOWN: ScrollToTop(window, list, list.topIndex + page); break;
    case SB_TOP: ScrollToTop(window, list, 0); break;
    case SB_BOTTOM: ScrollToTop(window, list, LastTop(window, list)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollToTop(window, list, TrackPosition(window, SB_VERT)); break;
    default: break;
  }
}

void OnHScroll(HWND window, ListView& list, WORD code) {
  // Sideways, a line is one row height in pixels and a page is the client width.
  const int page = ClientOf(window).right;
  const int line = std::max(1, RowHeight(window, list));
  switch (code) {
    case SB_LINELEFT: ScrollSideways(window, list, list.xOrigin - line); break;
    case SB_LINERIGHT: ScrollSideways(window, list, list.xOrigin + line); break;
    case SB_PAGELEFT: ScrollSideways(window, list, list.xOrigin - page); break;
    case SB_PAGERIGHT: ScrollSideways(window, list, list.xOrigin + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollSideways(window, list, TrackPosition(window, SB_HORZ)); break;
    default: break;
  }
}

bool SingleSelection(HWND window) { return (GetWindowLong(window, GWL_STYLE) & LVS_SINGLESEL) != 0; }
// The high bit of GetKeyState means the key is down now.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Selects the items from the selection mark to index and no others.
void SelectRange(HWND window, ListView& list, int index) {
  // Without a mark the range is the item alone.
  const int mark = list.selectionMark >= 0 ? list.selectionMark : index;
  const int low = std::min(mark, index), high = std::max(mark, index);
  for (int i = 0; i < ItemCount(list); ++i) {
    const bool inside = i >= low && i <= high;
    // Only items whose selection differs are changed, so the parent hears just the real changes;
    // the mark itself stays where it was.
    if (inside != ((StateOf(list, static_cast<size_t>(i)) & LVIS_SELECTED) != 0))
      SetState(window, list, static_cast<WPARAM>(i), inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

// What a click or a key does to the selection: index alone selected and
// focused; with Ctrl (several selections allowed) its selection toggled;
// with Shift the range from the selection mark.
void SelectByUser(HWND window, ListView& list, int index, bool toggle, bool range) {
  // Under LVS_SINGLESEL, Ctrl and Shift are ignored and the plain case runs.
  const bool several = !SingleSelection(window);
  if (several && range) {
    SelectRange(window, list, index);
  } else if (several && toggle) {
    const UINT selected = StateOf(list, static_cast<size_t>(index)) & LVIS_SELECTED;
    // XOR flips the item's selected bit, and the mark moves to the item.
    SetState(window, list, static_cast<WPARAM>(index), selected ^ LVIS_SELECTED, LVIS_SELECTED);
    list.selectionMark = index;
  } else {
    // Other items are deselected one at a time, each with its own notifications, before the item
    // is selected.
    for (int i = 0; i < ItemCount(list); ++i)
      if (i != index && (StateOf(list, static_cast<size_t>(i)) & LVIS_SELECTED))
        SetState(window, list, static_cast<WPARAM>(i), 0, LVIS_SELECTED);
    // The item is selected and focused in one change, as its parent hears.
    SetState(window, list, static_cast<WPARAM>(index), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.selectionMark = index;
    return;
  }
  // After a range or a toggle only the focus moves to the item, and SetState takes it from the
  // item that had it.
  SetState(window, list, static_cast<WPARAM>(index), LVIS_FOCUSED, LVIS_FOCUSED);
}

LRESULT NotifyActivate(HWND window, UINT code, const LVHITTESTINFO& hit, UINT keys) {
  NMITEMACTIVATE info{};
  info.iItem = hit.iItem;
  info.iSubItem = hit.iSubItem;
  info.ptAction = hit.pt;
  info.uKeyFlags = keys;
  return NotifyParent(window, code, &info.hdr);
}

LVHITTESTINFO HitAt(HWND window, ListView& list, LPARAM point) {
  LVHITTESTINFO hit{};
  // GET_X_LPARAM and GET_Y_LPARAM keep negative coordinates negative, so points left of or above
  // the client area hit no item.
  hit.pt = POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  HitTest(window, list, &hit);
  return hit;
}

// A press selects the item under it (or, on no item, lets every item go)
// and gives the list the focus; then the parent hears of the click.
void OnButtonDown(HWND window, ListView& list, UINT code, WPARAM keys, LPARAM point) {
  // The focus is taken before the hit test, so WM_SETFOCUS and NM_SETFOCUS come before the click's
  // notification.
  if (GetFocus() != window) SetFocus(window);
  const LVHITTESTINFO hit = HitAt(window, list, point);
  const bool toggle = keys & MK_CONTROL, range = keys & MK_SHIFT;
  if (hit.iItem >= 0) {
    // A right click on a selected item keeps the selection for the context menu to act on; Ctrl
    // and Shift count only for single left clicks.
    const bool keepSelection = code == NM_RCLICK && (StateOf(list, static_cast<size_t>(hit.iItem)) & LVIS_SELECTED);
    if (!keepSelection) SelectByUser(window, list, hit.iItem, toggle && code == NM_CLICK, range && code == NM_CLICK);
  } else if (!toggle && !range && code != NM_DBLCLK) {
    SetState(window, list, static_cast<WPARAM>(-1), 0, LVIS_SELECTED);
  }
  // The parent hears of the click after the selection changed, with the hit item, subitem, point
  // and mouse key flags.
  const LRESULT handled = NotifyActivate(window, code, hit, static_cast<UINT>(keys));
  // A right click that the parent leaves alone asks for the context menu.
  if (code == NM_RCLICK && !handled) {
    POINT screen = hit.pt;
    ClientToScreen(window, &screen);
    // The point is turned into screen coordinates, and the list sends WM_CONTEXTMENU to itself,
    // naming itself as the window.
    SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(screen.x, screen.y));
  }
}

// The first item with LVIS_FOCUSED, or -1 when there is none.
int FocusedItem(const ListView& list) { return NextItem(list, static_cast<WPARAM>(-1), LVNI_FOCUSED); }

// The item a key moves the focus to, or -1 when it moves nothing.
int KeyTarget(HWND window, ListView& list, int key) {
  const int count = ItemCount(list);
  // An empty list moves nothing.
  if (count == 0) return -1;
  const int focus = FocusedItem(list);
  const int page = PageRows(window, list);
  // bottom is the last row of the current page, capped at the last item.
  const int bottom = std::min(count - 1, list.topIndex + page - 1);
  switch (key) {
    case VK_UP: return focus < 0 ? 0 : std::max(0, focus - 1);
    case VK_DOWN: return focus < 0 ? 0 : std::min(count - 1, focus + 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    // Paging goes to the edge of what shows first, then a page further.
    case VK_PRIOR: return focus != list.topIndex ? list.topIndex : std::max(0, focus - page + 1);
    case VK_NEXT: return focus != bottom ? bottom : std::min(count - 1, focus + page - 1);
    // Space applies the selection again to the focused item, or does nothing when no item has the
    // focus.
    case VK_SPACE: return focus;
    default: return -1;
  }
}

void OnKeyDown(HWND window, ListView& list, WPARAM key, LPARAM flags) {
  NMLVKEYDOWN note{};
  note.wVKey = static_cast<WORD>(key);
  note.flags = static_cast<UINT>(flags);
  // The parent hears the key first and may destroy the list while it handles it; the list's state
  // is then already forgotten, so nothing more may touch it.
  NotifyParent(window, LVN_KEYDOWN, &note.hdr);
  if (!IsWindow(window)) return;
  if (key == VK_RETURN) {
    NMHDR header{};
    // Enter only notifies and changes neither focus nor selection.
    NotifyParent(window, NM_RETURN, &header);
    return;
  }
  const int target = KeyTarget(window, list, static_cast<int>(key));
  if (target < 0) return;
  const bool control = Held(VK_CONTROL);
  // Ctrl with a key that moves changes only the focus and leaves the selection; Ctrl with Space
  // toggles the focused item through SelectByUser.
  if (control && key != VK_SPACE) SetState(window, list, static_cast<WPARAM>(target), LVIS_FOCUSED, LVIS_FOCUSED);
  else SelectByUser(window, list, target, control, Held(VK_SHIFT));
  // The target is then scrolled fully into view.
  EnsureVisible(window, list, static_cast<WPARAM>(target), FALSE);
}

void OnWheel(HWND window, ListView& list, WPARAM wParam) {
  // The signed delta is divided with truncation, so less than a whole notch scrolls nothing: 240
  // scrolls up 6 rows, -120 scrolls down 3, and 60 does nothing.
  const int notches = static_cast<short>(HIWORD(wParam)) / kWheelDelta;
  ScrollToTop(window, list, list.topIndex - notches * kWheelLines);
}

void OnFocusChange(HWND window, ListView& list, UINT code) {
  const int focus = FocusedItem(list);
  // The focused row is repainted so that its focus rectangle appears or goes with the keyboard
  // focus.
  if (focus >= 0) InvalidateItem(window, list, static_cast<size_t>(focus));
  NMHDR header{};
  NotifyParent(window, code, &header);
}

// An owner-drawn list asks its row height again when its place changes.
void OnPlaceChanged(HWND window, ListView& list) {
  // Other lists keep their cached height, which depends only on the font and the images.
  if (OwnerDrawn(window)) ForgetRowHeight(list);
  LayoutHeader(window, list);
  UpdateScrollBars(window, list);
}

}  // namespace

int RowHeight(HWND window, ListView& list) {
  // A height of 0 means not measured yet; once measured, the height is kept until ForgetRowHeight.
  if (list.rowHeight > 0) return list.rowHeight;
  // Font height plus kRowPadding, so a 16-pixel font gives 20.
  int height = WithFont(window, list.font, [](HDC dc) { return FontHeight(dc) + kRowPadding; });
  int iconWidth = 0, iconHeight = 0;
  // A small image needs one pixel more than its height: 24-pixel icons raise a row of 20 to 25.
  if (ImageList_GetIconSize(list.images[LVSIL_SMALL], &iconWidth, &iconHeight)) height = std::max(height, iconHeight + 1);
  if (OwnerDrawn(window)) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    measure.itemHeight = static_cast<UINT>(height);
    if (HWND parent = GetParent(window))
      SendMessage(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // The parent of an owner-drawn list may change the height; an answer of 0 keeps the measured
    // one.
    if (measure.itemHeight > 0) height = static_cast<int>(measure.itemHeight);
  }
  list.rowHeight = height;
  return height;
}

void ForgetRowHeight(ListView& list) { list.rowHeight = 0; }

int HeaderHeight(const ListView& list) {
  // A missing or hidden header takes no room, so the rows start at the client's top.
  if (!list.header || !IsWindowVisible(list.header)) return 0;
  RECT rect;
  GetWindowRect(list.header, &rect);
  return rect.bottom - rect.top;
}

int TotalWidth(const ListView& list) {
  int total = 0;
  for (const ListColumn& column : list.columns) total += column.width;
  return total;
}

int CountPerPage(HWND window, ListView& list) {
  const RECT area = RowArea(window, list);
  // Only whole rows count, not a part row at the bottom: 210 pixels at 20 per row gives 10.
  return std::max(0, static_cast<int>(area.bottom - area.top) / RowHeight(window, list));
}

// The header sits at the top, moved left with the rows.
void LayoutHeader(HWND window, ListView& list) {
  if (!list.header) return;
  RECT area = ClientOf(window);
  // The header is laid out from xOrigin pixels left of the client, so it scrolls with the rows.
  area.left -= list.xOrigin;
  WINDOWPOS place{};
  HDLAYOUT layout{&area, &place};
  SendMessage(list.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  const bool shown = IsReport(window) && !(GetWindowLong(window, GWL_STYLE) & LVS_NOCOLUMNHEADER);
  // The width adds xOrigin back so the header still reaches the client's right edge; a header that
  // is not shown is hidden and given no height.
  SetWindowPos(list.header, nullptr, place.x, place.y, place.cx + list.xOrigin, shown ? place.cy : 0,
               SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// Showing or hiding a bar changes the client area, which may call for the
// other bar: the bars settle within two rounds.
void UpdateScrollBars(HWND window, ListView& list) {
  // updatingBars stops reentry when showing a bar changes the client size and the WM_SIZE that
  // follows comes back here; under LVS_NOSCROLL the bars are left as they are.
  if (list.updatingBars || (GetWindowLong(window, GWL_STYLE) & LVS_NOSCROLL)) return;
  list.updatingBars = true;
  for (int round = 0; round < 2; ++round) {
    // Each round clamps the positions again, since the bar set in the previous round may have
    // shrunk the client area.
    list.topIndex = std::clamp(list.topIndex, 0, LastTop(window, list));
    // The vertical range runs over items 0 to count-1 with a page of whole rows, so the thumb's
    // position equals topIndex.
    SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, ItemCount(list) - 1),
                        static_cast<UINT>(CountPerPage(window, list)), list.topIndex, 0};
    SetScrollInfo(window, SB_VERT, &vertical, TRUE);
    // Only report view scrolls sideways; other views get an empty horizontal range.
    const int width = IsReport(window) ? TotalWidth(list) : 0;
    list.xOrigin = std::clamp(list.xOrigin, 0, std::max(0, width - static_cast<int>(ClientOf(window).right)));
    SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, width - 1),
                          static_cast<UINT>(ClientOf(window).right), list.xOrigin, 0};
    SetScrollInfo(window, SB_HORZ, &horizontal, TRUE);
  }
  // The header follows the final xOrigin.
  LayoutHeader(window, list);
  list.updatingBars = false;
}

void ScrollToTop(HWND window, ListView& list, int top) {
  // Targets are clamped between 0 and LastTop.
  top = std::clamp(top, 0, LastTop(window, list));
  if (top == list.topIndex) return;
  // moved is positive when scrolling up: going from 10 to 7 gives 3, and the rows that stay shift
  // down by 3 row heights.
  const int moved = list.topIndex - top;
  list.topIndex = top;
  // Only the position is set here; range and page stay as UpdateScrollBars left them.
  SetScrollPos(window, SB_VERT, top, TRUE);
  const RECT area = RowArea(window, list);
  // A scroll by less than a page keeps the rows that stay in view and paints
  // only the ones that come into it.
  if (std::abs(moved) < CountPerPage(window, list))
    ScrollWindowEx(window, 0, moved * RowHeight(window, list), &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  else
    InvalidateRect(window, &area, TRUE);
}

BOOL EnsureVisible(HWND window, ListView& list, WPARAM index, BOOL partialOk) {
  if (!ValidItem(list, index)) return FALSE;
  const int item = static_cast<int>(index);
  const int page = PageRows(window, list);
  // An item above the top becomes the top row.
  if (item < list.topIndex) ScrollToTop(window, list, item);
  else if (item >= list.topIndex + page) {
    // partlyShown holds when the item is the row just past the last whole one and part of it shows
    // above the bottom edge.
    const bool partlyShown = item == list.topIndex + CountPerPage(window, list) &&
                             BoundsOf(window, list, item).top < RowArea(window, list).bottom;
    // Otherwise the item becomes the last whole row: with top 0 and a page of 10, item 15 gives a
    // top of 6.
    if (!(partialOk && partlyShown)) ScrollToTop(window, list, item - page + 1);
  }
  return TRUE;
}

// LVIR_BOUNDS is the whole row; LVIR_ICON the small image's place; LVIR_LABEL
// the first column after the image.
BOOL ItemRect(HWND window, ListView& list, WPARAM index, RECT* rect) {
  if (!rect || !ValidItem(list, index)) return FALSE;
  // The caller passes the wanted part in rect->left, and the answer overwrites the whole
  // rectangle.
  const int part = rect->left;
  const RECT bounds = BoundsOf(window, list, static_cast<int>(index));
  RECT first = CellOf(list, bounds, 0);
  // Outside report view the first cell spans the whole row.
  if (!IsReport(window)) first.right = bounds.right;
  const int iconRight = first.left + SmallImageWidth(list);
  switch (part) {
    case LVIR_BOUNDS: *rect = bounds; return TRUE;
    case LVIR_ICON: *rect = RECT{first.left, first.top, iconRight, first.bottom}; return TRUE;
    case LVIR_LABEL: *rect = RECT{iconRight, first.top, first.right, first.bottom}; return TRUE;
    // With LVS_EX_FULLROWSELECT the selectable area is the whole row, otherwise the first cell.
    case LVIR_SELECTBOUNDS: *rect = (list.extendedStyle & LVS_EX_FULLROWSELECT) ? bounds : first; return TRUE;
    default: return FALSE;
  }
}

BOOL SubItemRect(HWND window, ListView& list, WPARAM index, RECT* rect) {
  if (!rect || !ValidItem(list, index) || rect->top < 0) return FALSE;
  // The column comes in rect->top and the part in rect->left.
  const auto column = static_cast<size_t>(rect->top);
  // Column 0 is accepted even when there are no columns; any other column must exist, and it
  // answers its whole cell whatever part was asked.
  if (column > 0 && column >= list.columns.size()) return FALSE;
  if (column == 0) {
    // For column 0, LVIR_BOUNDS gives only the first cell, not the whole row; other parts are
    // answered as for the item.
    if (rect->left == LVIR_BOUNDS) {
      *rect = CellOf(list, BoundsOf(window, list, static_cast<int>(index)), 0);
      return TRUE;
    }
    return ItemRect(window, list, index, rect);
  }
  *rect = CellOf(list, BoundsOf(window, list, static_cast<int>(index)), column);
  return TRUE;
}

int HitTest(HWND window, ListView& list, LVHITTESTINFO* info) {
  if (!info) return -1;
  info->iItem = -1;
  info->iSubItem = 0;
  info->flags = 0;
  const RECT area = RowArea(window, list);
  const POINT pt = info->pt;
  // Points outside the row area get only direction flags and no item.
  if (pt.y < area.top) info->flags |= LVHT_ABOVE;
  if (pt.y >= area.bottom) info->flags |= LVHT_BELOW;
  if (pt.x < area.left) info->flags |= LVHT_TOLEFT;
  if (pt.x >= area.right) info->flags |= LVHT_TORIGHT;
  if (info->flags) return -1;
  // The row is counted down from topIndex in whole row heights.
  const int index = list.topIndex + static_cast<int>(pt.y - area.top) / RowHeight(window, list);
  const RECT bounds = index < ItemCount(list) ? BoundsOf(window, list, index) : RECT{};
  // Below the last item, or right of the columns in report view, is nowhere; outside report view a
  // row spans at least the client width.
  if (index >= ItemCount(list) || (IsReport(window) && pt.x >= bounds.right)) {
    info->flags = LVHT_NOWHERE;
    return -1;
  }
  for (size_t c = 1; c < list.columns.size(); ++c)
    if (pt.x >= CellOf(list, bounds, c).left) info->iSubItem = static_cast<int>(c);
  const RECT first = CellOf(list, bounds, 0);
  // Over the small image's place, and only when there is a small image list, the hit is on the
  // icon; anywhere else in the row it is on the label.
  info->flags = pt.x < first.left + SmallImageWidth(list) && list.images[LVSIL_SMALL] ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  info->iItem = index;
  return index;
}

void InvalidateItem(HWND window, ListView& list, size_t index) {
  const int item = static_cast<int>(index);
  // Rows above the top or more than a page below are off screen and left alone; the row just past
  // the last whole one counts, as it may show in part.
  if (item < list.topIndex || item > list.topIndex + CountPerPage(window, list)) return;
  RECT bounds = BoundsOf(window, list, item);
  // The repaint covers the full client width whatever the horizontal scroll.
  bounds.left = 0;
  bounds.right = ClientOf(window).right;
  InvalidateRect(window, &bounds, TRUE);
}

void MoveRowsFrom(HWND window, ListView& list, int index, int rows) {
  const int page = CountPerPage(window, list);
  if (index > list.topIndex + page) return;  // below what is shown: nothing shown moves
  // A change at or above the top shifts every visible row, and a shift larger than a page leaves
  // nothing to keep, so both repaint everything.
  if (index <= list.topIndex || std::abs(rows) > page) {
    InvalidateRect(window, nullptr, TRUE);
    return;
  }
  // Example: inserting at 5 with top 0, area top 24 and rows of 20 gives a moving area from 124
  // and a shift of 20, so the rows move down and the strip from 124 to 144 is painted.
  const int by = rows * RowHeight(window, list);
  RECT moving = RowArea(window, list);
  moving.top = BoundsOf(window, list, index).top;
  // Rows that move up go into the place of the ones that went.
  RECT within = moving;
  // For a removal the shift is negative and the clip reaches one shift higher: removing item 5
  // moves from row 6, with moving top 144 and within top 124, so row 6 lands where row 5 was.
  within.top = std::max(RowArea(window, list).top, moving.top + std::min(0, by));
  // The rows keep their pixels, moved as a whole; only what they leave
  // uncovered is painted anew.
  if (moving.top < moving.bottom)
    ScrollWindowEx(window, 0, by, &moving, &within, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

bool DisplayMessage(HWND window, ListView& list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  // Returns true for each message it takes, with *result set; false leaves the message to
  // DefWindowProc in Messages.
  switch (message) {
    case LVM_GETITEMRECT: *result = ItemRect(window, list, wParam, reinterpret_cast<RECT*>(lParam)); return true;
    case LVM_GETSUBITEMRECT: *result = SubItemRect(window, list, wParam, reinterpret_cast<RECT*>(lParam)); return true;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: *result = HitTest(window, list, reinterpret_cast<LVHITTESTINFO*>(lParam)); return true;
    case LVM_ENSUREVISIBLE: *result = EnsureVisible(window, list, wParam, static_cast<BOOL>(lParam)); return true;
    case LVM_GETTOPINDEX: *result = list.topIndex; return true;
    case LVM_GETCOUNTPERPAGE: *result = CountPerPage(window, list); return true;
    case LVM_SCROLL: {
      const int height = RowHeight(window, list);
      const int dy = static_cast<int>(lParam);
      // The dy pixels in lParam round away from zero to whole rows: with rows of 20, 25 scrolls
      // down 2 rows and -25 up 2. The dx in wParam scrolls pixels.
      ScrollToTop(window, list, list.topIndex + (dy >= 0 ? (dy + height - 1) / height : -((-dy + height - 1) / height)));
      ScrollSideways(window, list, list.xOrigin + static_cast<int>(wParam));
      *result = TRUE;
      return true;
    }
    case LVM_REDRAWITEMS:
      // The range is inclusive and stops at the first index that is not an item.
      for (WPARAM i = wParam; i <= static_cast<WPARAM>(lParam) && ValidItem(list, i); ++i)
        InvalidateItem(window, list, i);
      *result = TRUE;
      return true;
    case WM_ERASEBKGND: *result = 1; return true;  // the paint covers the whole area
    case WM_PAINT: Paint(window, list); return true;
    case WM_SIZE: LayoutHeader(window, list); UpdateScrollBars(window, list); return true;
    // DefWindowProc handles the new place first, and then the header and the bars are laid out
    // again.
    case WM_WINDOWPOSCHANGED:
      *result = DefWindowProc(window, message, wParam, lParam);
      OnPlaceChanged(window, list);
      return true;
    case WM_VSCROLL: OnVScroll(window, list, LOWORD(wParam)); return true;
    case WM_HSCROLL: OnHScroll(window, list, LOWORD(wParam)); return true;
    case WM_MOUSEWHEEL: OnWheel(window, list, wParam); return true;
    case WM_LBUTTONDOWN: OnButtonDown(window, list, NM_CLICK, wParam, lParam); return true;
    case WM_LBUTTONDBLCLK: OnButtonDown(window, list, NM_DBLCLK, wParam, lParam); return true;
    case WM_RBUTTONDOWN: OnButtonDown(window, list, NM_RCLICK, wParam, lParam); return true;
    case WM_RBUTTONUP: return true;  // the press has asked for the context menu already
    // A right double click only notifies the parent; the selection stays.
    case WM_RBUTTONDBLCLK: NotifyActivate(window, NM_RDBLCLK, HitAt(window, list, lParam), static_cast<UINT>(wParam)); return true;
    case WM_KEYDOWN: OnKeyDown(window, list, wParam, lParam); return true;
    // The list keeps arrow keys and characters for itself instead of letting them move between
    // dialog controls.
    case WM_GETDLGCODE: *result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
    case WM_SETFOCUS: OnFocusChange(window, list, NM_SETFOCUS); return true;
    case WM_KILLFOCUS: OnFocusChange(window, list, NM_KILLFOCUS); return true;
    default: return false;
  }
}

}  // namespace layer::comctl
