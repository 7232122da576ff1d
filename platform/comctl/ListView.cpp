// The list view: rows of texts under titled columns. This half keeps the
// items, their states and the columns, and answers the control's messages;
// ListViewDisplay.cpp shows them and takes the user's input.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

#include "comctl/ListViewInternal.h"

namespace layer::comctl {
namespace {

// Holds a list view's items, columns and states in the ListView record that StateProc keeps for
// each window, and answers the LVM_ messages in Messages, which hands every other message to
// DisplayMessage. An item keeps one text slot per column, or one when there are no columns, and
// each slot is either a kept text or a mark that the parent is asked for it through
// LVN_GETDISPINFO. A list of LVS_OWNERDATA keeps no items, only a count and a state per row, and
// each read of a row's state, data, text or image branches on whether items are kept. State
// changes go through ChangeState, so the parent can refuse each one and hears of it; structural
// changes refresh the scroll bars before rows are moved or repainted.
constexpr int kAutoSizeExtra = 12;
// Size of the buffer, NUL included, that CellText hands the parent for a text it is asked for; an
// answer written into the buffer is read no further than this.
constexpr int kAskedTextSize = 260;

// An item has a text for every column, and always its own.
size_t TextSlots(const ListView& list) { return std::max<size_t>(1, list.columns.size()); }

// Picks the same store as StateOf but writable: the per-row states of a list without items, else
// the item's own state. Nothing is checked here, so index must be valid.
UINT& StateRef(ListView& list, size_t index) {
  return list.items.empty() ? list.virtualStates[index] : list.items[index].state;
}

// The parent gets the record's NMHDR and can reach the whole NMLISTVIEW behind it; its answer is
// passed back unchanged, and ChangeState and DeleteAllItems read it as a refusal or a claim.
LRESULT NotifyList(HWND window, UINT code, NMLISTVIEW& info) { return NotifyParent(window, code, &info.hdr); }

// Only the index and the data are filled in and every other field stays zero, which is all that
// LVN_INSERTITEM, LVN_DELETEITEM and LVN_DELETEALLITEMS carry here.
LRESULT NotifyItem(HWND window, UINT code, int index, LPARAM data) {
  NMLISTVIEW info{};
  info.iItem = index;
  info.lParam = data;
  return NotifyList(window, code, info);
}

// The parent may refuse a change of state (LVN_ITEMCHANGING answering
// non-zero); it hears of every change that happened.
void ChangeState(HWND window, ListView& list, size_t index, UINT state, UINT mask) {
  UINT& current = StateRef(list, index);
  // Bits outside mask keep their value and bits inside take state's: a current state of selected
  // and focused, with state 0 and mask LVIS_SELECTED, gives focused alone. A result equal to the
  // current state sends no notification.
  const UINT changed = (current & ~mask) | (state & mask);
  if (changed == current) return;
  NMLISTVIEW info{};
  info.iItem = static_cast<int>(index);
  info.uNewState = changed;
  info.uOldState = current;
  info.uChanged = LVIF_STATE;
  info.lParam = DataOf(list, index);
  // A non-zero answer to LVN_ITEMCHANGING leaves the state as it was and skips both the repaint
  // and LVN_ITEMCHANGED.
  if (NotifyList(window, LVN_ITEMCHANGING, info)) return;
  // The state is written before the repaint and before the second notification, so a parent that
  // reads it during LVN_ITEMCHANGED sees the new value.
  current = changed;
  InvalidateItem(window, list, index);
  NotifyList(window, LVN_ITEMCHANGED, info);
}

// A list that keeps no items tells of a change to all of them at once.
BOOL SetVirtualStateOfAll(HWND window, ListView& list, UINT state, UINT mask) {
  NMLISTVIEW info{};
  // iItem -1 marks a change to every row; uOldState is 0 because the rows' old states can differ.
  info.iItem = -1;
  info.uNewState = state & mask;
  info.uChanged = LVIF_STATE;
  info.uOldState = 0;
  if (NotifyList(window, LVN_ITEMCHANGING, info)) return FALSE;
  // Each row keeps its bits outside mask, as ChangeState does for one item, and the whole window
  // is repainted rather than row by row.
  for (UINT& current : list.virtualStates) current = (current & ~mask) | (state & mask);
  InvalidateRect(window, nullptr, TRUE);
  NotifyList(window, LVN_ITEMCHANGED, info);
  return TRUE;
}

// A sorted list places a new item by its text, after the items whose texts
// equal it; case does not count.
size_t SortedPlace(HWND window, const ListView& list, const std::string& text) {
  // The style is read on each insertion, so a sort style set later orders only the items inserted
  // afterwards and leaves the earlier ones where they are.
  const bool descending = (GetWindowLong(window, GWL_STYLE) & LVS_SORTDESCENDING) != 0;
  const auto before = [&](const ListItem& other) {
    // An item with no text slots compares as an empty text.
    const int order = strcasecmp(text.c_str(), other.texts.empty() ? "" : other.texts[0].c_str());
    return descending ? order > 0 : order < 0;
  };
  // The new item goes before the first item it sorts ahead of, and an equal text never stops the
  // search. Example, ascending, with texts a, b, b, c and new text B: the first item that B sorts
  // ahead of is c at position 3, so the place is 3. With no such item the place is the end.
  return static_cast<size_t>(std::find_if(list.items.begin(), list.items.end(), before) - list.items.begin());
}

int InsertItem(HWND window, ListView& list, const LVITEM* request) {
  // Refused with -1 for a null request, a negative index, a column other than the item's own, or
  // an LVS_OWNERDATA list, which keeps no items.
  if (!request || request->iItem < 0 || request->iSubItem != 0 || OwnsData(list)) return -1;
  // An index past the end appends: with 4 items, iItem 10 inserts at position 4.
  size_t index = std::min<size_t>(static_cast<size_t>(request->iItem), list.items.size());
  ListItem item;
  item.texts.resize(TextSlots(list));
  item.askedTexts.resize(TextSlots(list));
  // LPSTR_TEXTCALLBACK marks the text as asked of the parent; a null text leaves the slot empty.
  if ((request->mask & LVIF_TEXT) && request->pszText == LPSTR_TEXTCALLBACK) item.askedTexts[0] = true;
  else if ((request->mask & LVIF_TEXT) && request->pszText) item.texts[0] = request->pszText;
  // In a sorted list the place found by text overrides iItem, and a text that is asked of the
  // parent sorts as an empty one.
  if (GetWindowLong(window, GWL_STYLE) & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
    index = SortedPlace(window, list, item.texts[0]);
  if (request->mask & LVIF_PARAM) item.data = request->lParam;
  if (request->mask & LVIF_IMAGE) item.image = request->iImage;
  list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  // The selection mark moves down one row with its item when the new item lands at or before it; a
  // mark of -1 never moves.
  if (list.selectionMark >= static_cast<int>(index)) ++list.selectionMark;
  // The parent hears of the insertion before any state is set, so LVN_ITEMCHANGED for the new
  // item's state comes after LVN_INSERTITEM.
  NotifyItem(window, LVN_INSERTITEM, static_cast<int>(index), list.items[index].data);
  if (request->mask & LVIF_STATE) SetState(window, list, index, request->state, request->stateMask);
  // The bars come first because MoveRowsFrom reads the top index and the page size, which
  // UpdateScrollBars may have clamped.
  UpdateScrollBars(window, list);
  MoveRowsFrom(window, list, static_cast<int>(index), 1);
  return static_cast<int>(index);
}

BOOL SetItemText(HWND window, ListView& list, WPARAM index, const LVITEM* request) {
  // Owner-data lists keep no texts; the column is checked against the item's slots below.
  if (!request || !ValidItem(list, index) || request->iSubItem < 0 || OwnsData(list)) return FALSE;
  const auto column = static_cast<size_t>(request->iSubItem);
  if (column >= TextSlots(list)) return FALSE;
  ListItem& item = list.items[index];
  // Setting LPSTR_TEXTCALLBACK clears the kept text. Any other value stops asking the parent, and
  // a null one is stored as an empty text.
  item.askedTexts[column] = request->pszText == LPSTR_TEXTCALLBACK;
  item.texts[column] = request->pszText && !item.askedTexts[column] ? request->pszText : "";
  InvalidateItem(window, list, index);
  return TRUE;
}

BOOL SetItem(HWND window, ListView& list, const LVITEM* request) {
  // Negative indexes are refused before the cast to WPARAM, so ValidItem only sees indexes of 0 or
  // more.
  if (!request || request->iItem < 0 || !ValidItem(list, static_cast<WPARAM>(request->iItem))) return FALSE;
  const auto index = static_cast<WPARAM>(request->iItem);
  if (OwnsData(list)) {
    // An owner-data list takes a request that carries only LVIF_STATE; any other mask bit refuses
    // the whole request before the state is touched.
    if (request->mask & ~LVIF_STATE) return FALSE;
  } else {
    // A text change that fails returns FALSE before data, image or state are written, so nothing
    // of the request is applied; SetItemText also repaints the row itself.
    if ((request->mask & LVIF_TEXT) && !SetItemText(window, list, index, request)) return FALSE;
    if (request->mask & LVIF_PARAM) list.items[index].data = request->lParam;
    if (request->mask & LVIF_IMAGE) list.items[index].image = request->iImage;
  }
  // State changes go through SetState, so focus, and selection under single selection, stay with
  // one item.
  if (request->mask & LVIF_STATE) SetState(window, list, index, request->state, request->stateMask);
  // The item's data is not shown: a change of it alone leaves the row as it is.
  if (request->mask & ~LVIF_PARAM) InvalidateItem(window, list, index);
  return TRUE;
}

BOOL GetItem(HWND window, const ListView& list, LVITEM* request) {
  if (!request || request->iItem < 0 || !ValidItem(list, static_cast<WPARAM>(request->iItem))) return FALSE;
  const auto index = static_cast<size_t>(request->iItem);
  // The text is handled first, so a column out of range returns FALSE with state, data and image
  // left unwritten. CellText may send LVN_GETDISPINFO to the parent.
  if (request->mask & LVIF_TEXT) {
    if (request->iSubItem < 0 || static_cast<size_t>(request->iSubItem) >= TextSlots(list)) return FALSE;
    CopyText(CellText(window, list, index, static_cast<size_t>(request->iSubItem)), request->pszText,
             request->cchTextMax);
  }
  // Only the bits asked for in stateMask are reported.
  if (request->mask & LVIF_STATE) request->state = StateOf(list, index) & request->stateMask;
  if (request->mask & LVIF_PARAM) request->lParam = DataOf(list, index);
  // ImageOf asks the parent when the image was set to I_IMAGECALLBACK or when the list keeps no
  // items.
  if (request->mask & LVIF_IMAGE) request->iImage = ImageOf(window, list, index);
  return TRUE;
}

int GetItemText(HWND window, const ListView& list, WPARAM index, LVITEM* request) {
  // Answers with the number of bytes copied, or 0 for a bad request; a column past the slots
  // copies an empty text instead of failing.
  if (!request || !ValidItem(list, index) || request->iSubItem < 0) return 0;
  const auto column = static_cast<size_t>(request->iSubItem);
  const std::string text = column < TextSlots(list) ? CellText(window, list, index, column) : std::string();
  return CopyText(text, request->pszText, request->cchTextMax);
}

// removed: the item that went, -1 for all of them; every row moves when the
// list scrolled.
void AfterRemoval(HWND window, ListView& list, int removed) {
  // The top index is pulled back so the last page stays full and never goes below 0: with 30 items
  // left and 10 rows per page, a top of 25 becomes 20.
  const int top = list.topIndex;
  list.topIndex = std::max(0, std::min(list.topIndex, ItemCount(list) - CountPerPage(window, list)));
  // A mark that now lies past the end is cleared; a mark below the removed item stays at its old
  // index.
  if (list.selectionMark >= ItemCount(list)) list.selectionMark = -1;
  UpdateScrollBars(window, list);
  // A moved top shifts every row, and removing every item leaves no rows to keep, so both repaint
  // the whole window; otherwise the rows below the removed item slide up one row.
  if (list.topIndex != top || removed < 0) InvalidateRect(window, nullptr, TRUE);
  else MoveRowsFrom(window, list, removed + 1, -1);
}

BOOL DeleteItem(HWND window, ListView& list, WPARAM index) {
  if (!ValidItem(list, index)) return FALSE;
  if (OwnsData(list)) {
    // For owner-data rows the count and the per-row states shrink together, and the parent hears
    // with data 0 because such rows carry none.
    --list.virtualCount;
    list.virtualStates.erase(list.virtualStates.begin() + static_cast<std::ptrdiff_t>(index));
    NotifyItem(window, LVN_DELETEITEM, static_cast<int>(index), 0);
  } else {
    // The parent hears before the erase, while the item's data can still be read and passed on.
    NotifyItem(window, LVN_DELETEITEM, static_cast<int>(index), list.items[index].data);
    list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(index));
  }
  AfterRemoval(window, list, static_cast<int>(index));
  return TRUE;
}

// The parent that answers LVN_DELETEALLITEMS with TRUE hears of no single
// deletion.
BOOL DeleteAllItems(HWND window, ListView& list) {
  // Any non-zero answer skips the per-item LVN_DELETEITEM messages; the items are cleared in both
  // cases.
  if (!NotifyItem(window, LVN_DELETEALLITEMS, -1, 0)) {
    // ItemCount and DataOf still see every item here because the clearing comes after this loop.
    for (int i = 0; i < ItemCount(list); ++i)
      NotifyItem(window, LVN_DELETEITEM, i, DataOf(list, static_cast<size_t>(i)));
  }
  list.items.clear();
  list.virtualCount = 0;
  list.virtualStates.clear();
  // Top and mark are reset before AfterRemoval, which then repaints the whole window because
  // removed is -1.
  list.topIndex = 0;
  list.selectionMark = -1;
  AfterRemoval(window, list, -1);
  return TRUE;
}

// A list of LVS_OWNERDATA gets its count; another only makes room.
BOOL SetItemCount(HWND window, ListView& list, WPARAM count, LPARAM flags) {
  if (!OwnsData(list)) {
    // Only capacity is reserved: the item count of a list that keeps items stays the same, and the
    // answer is TRUE.
    list.items.reserve(count);
    return TRUE;
  }
  // Counts above 100000000 are refused with nothing changed; the count is also stored in the int
  // virtualCount.
  if (count > 100000000) return FALSE;
  list.virtualCount = static_cast<int>(count);
  // New rows start with no state bits; shrinking drops the states of the rows past the new count.
  list.virtualStates.resize(count, 0);
  if (list.selectionMark >= list.virtualCount) list.selectionMark = -1;
  // With LVSICF_NOSCROLL the top index is not pulled back here, though UpdateScrollBars may still
  // clamp it into range.
  if (!(flags & LVSICF_NOSCROLL))
    list.topIndex = std::max(0, std::min(list.topIndex, list.virtualCount - CountPerPage(window, list)));
  UpdateScrollBars(window, list);
  if (!(flags & LVSICF_NOINVALIDATEALL)) InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

// Items keep their states and data through the sort; the order is the
// parent's comparison's, items it finds equal keep theirs.
BOOL SortItems(HWND window, ListView& list, LPARAM sortData, PFNLVCOMPARE compare) {
  // Refused without a comparison, or for owner-data lists, which keep no items to sort.
  if (!compare || OwnsData(list)) return FALSE;
  std::stable_sort(list.items.begin(), list.items.end(), [&](const ListItem& a, const ListItem& b) {
    // The comparison gets each item's data, not its index or text, together with sortData; a
    // negative answer puts a before b.
    return compare(a.data, b.data, sortData) < 0;
  });
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

// pszText points into column.title, so the record is good only while that column lives unchanged,
// and each caller sends it at once.
HDITEM HeaderItemOf(const ListColumn& column) {
  HDITEM item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.cxy = column.width;
  item.pszText = const_cast<LPSTR>(column.title.c_str());
  // Only the justification bits of the column's format reach the header, and the item is always a
  // text item.
  item.fmt = HDF_STRING | (column.format & HDF_JUSTIFYMASK);
  return item;
}

void WriteColumn(ListColumn& column, const LVCOLUMN& request) {
  // A null text leaves the title as it was, and a negative width is stored as 0.
  if ((request.mask & LVCF_TEXT) && request.pszText) column.title = request.pszText;
  if (request.mask & LVCF_WIDTH) column.width = std::max(request.cx, 0);
  if (request.mask & LVCF_FMT) column.format = request.fmt;
}

int InsertColumn(HWND window, ListView& list, WPARAM position, const LVCOLUMN* request) {
  if (!request) return -1;
  // A position past the end appends the column.
  const size_t index = std::min<size_t>(position, list.columns.size());
  ListColumn column;
  WriteColumn(column, *request);
  // The items' own texts belong to the first column that is made.
  if (!list.columns.empty()) {
    for (ListItem& item : list.items) {
      // The empty slot goes in at the column's own position so texts stay lined up with their
      // columns: with columns A and B, inserting at 1 turns texts a, b into a, empty, b.
      item.texts.insert(item.texts.begin() + static_cast<std::ptrdiff_t>(index), std::string());
      item.askedTexts.insert(item.askedTexts.begin() + static_cast<std::ptrdiff_t>(index), false);
    }
  }
  // The column is copied into the list; the local one stays alive, so the header record below
  // still points at a valid title.
  list.columns.insert(list.columns.begin() + static_cast<std::ptrdiff_t>(index), column);
  HDITEM item = HeaderItemOf(column);
  // The header keeps its own items in the same order as list.columns.
  SendMessage(list.header, HDM_INSERTITEM, index, reinterpret_cast<LPARAM>(&item));
  UpdateScrollBars(window, list);
  InvalidateRect(window, nullptr, TRUE);
  return static_cast<int>(index);
}

BOOL SetColumn(HWND window, ListView& list, WPARAM index, const LVCOLUMN* request) {
  if (!request || index >= list.columns.size()) return FALSE;
  WriteColumn(list.columns[index], *request);
  HDITEM item = HeaderItemOf(list.columns[index]);
  SendMessage(list.header, HDM_SETITEM, index, reinterpret_cast<LPARAM>(&item));
  UpdateScrollBars(window, list);
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

BOOL DeleteColumn(HWND window, ListView& list, WPARAM index) {
  if (index >= list.columns.size()) return FALSE;
  // The items keep their own texts when the last column goes.
  const bool lastColumn = list.columns.size() == 1;
  list.columns.erase(list.columns.begin() + static_cast<std::ptrdiff_t>(index));
  // Deleting column 0 while others remain shifts every item's texts, so the former second column's
  // text becomes the item's own.
  if (!lastColumn) {
    for (ListItem& item : list.items) {
      item.texts.erase(item.texts.begin() + static_cast<std::ptrdiff_t>(index));
      item.askedTexts.erase(item.askedTexts.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  // The header drops the same position, which keeps its items in step with list.columns.
  SendMessage(list.header, HDM_DELETEITEM, index, 0);
  UpdateScrollBars(window, list);
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

BOOL GetColumn(const ListView& list, WPARAM index, LVCOLUMN* request) {
  if (!request || index >= list.columns.size()) return FALSE;
  const ListColumn& column = list.columns[index];
  if (request->mask & LVCF_FMT) request->fmt = column.format;
  if (request->mask & LVCF_WIDTH) request->cx = column.width;
  // A column's subitem is reported as its position.
  if (request->mask & LVCF_SUBITEM) request->iSubItem = static_cast<int>(index);
  // The title is copied as far as cchTextMax allows.
  if (request->mask & LVCF_TEXT) CopyText(column.title, request->pszText, request->cchTextMax);
  return TRUE;
}

// Gives the widest text in the list's font plus kAutoSizeExtra pixels, so a widest cell of 88
// pixels makes 100. Every item's cell is measured, so texts asked of the parent cost one
// LVN_GETDISPINFO per item; with withTitle the title can set the width too.
int AutoWidth(HWND window, ListView& list, size_t index, bool withTitle) {
  return WithFont(window, list.font, [&](HDC dc) {
    int widest = withTitle ? TextWidth(dc, list.columns[index].title) : 0;
    for (int i = 0; i < ItemCount(list); ++i)
      widest = std::max(widest, TextWidth(dc, CellText(window, list, static_cast<size_t>(i), index)));
    return widest + kAutoSizeExtra;
  });
}

// Counts by scanning each row's state, whether the row is kept or virtual.
int SelectedCount(const ListView& list) {
  int count = 0;
  for (int i = 0; i < ItemCount(list); ++i)
    if (StateOf(list, static_cast<size_t>(i)) & LVIS_SELECTED) ++count;
  return count;
}

// The header speaks to the list; its parent hears it too, and may refuse a
// drag or size a column itself on a divider's double click. The list follows
// the widths, and a click on a title is a click on the column.
LRESULT OnHeaderNote(HWND window, ListView& list, WPARAM wParam, NMHEADER* note) {
  // The parent gets the header's notification first, with the same wParam, and its answer is what
  // the header receives back.
  HWND parent = GetParent(window);
  const LRESULT answer = parent ? SendMessage(parent, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(note)) : 0;
  const UINT code = note->hdr.code;
  // A negative iItem turns into a huge size_t and fails the checks against the column count below.
  const auto column = static_cast<size_t>(note->iItem);
  if (code == HDN_ITEMCHANGED && column < list.columns.size()) {
    HDITEM item = WidthItem(0);
    // The width is read back from the header itself, so the list takes whatever width the header
    // now holds.
    SendMessage(list.header, HDM_GETITEM, column, reinterpret_cast<LPARAM>(&item));
    list.columns[column].width = item.cxy;
    UpdateScrollBars(window, list);
    InvalidateRect(window, nullptr, TRUE);
  } else if (code == HDN_ITEMCLICK) {
    NMLISTVIEW info{};
    info.iItem = -1;
    // The column comes in iSubItem, and iItem -1 says no item is meant.
    info.iSubItem = note->iItem;
    NotifyList(window, LVN_COLUMNCLICK, info);
  } else if (code == HDN_DIVIDERDBLCLICK && column < list.columns.size() && answer == 0) {
    // Sizes the column to its widest cell, leaving out the title.
    SetColumnWidth(window, list, column, LVSCW_AUTOSIZE);
  }
  return answer;
}

void MakeHeader(HWND window, ListView& list) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  DWORD headerStyle = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
  if (!(style & LVS_NOSORTHEADER)) headerStyle |= HDS_BUTTONS;
  // The header is made in every view but shows only in report view without LVS_NOCOLUMNHEADER;
  // LayoutHeader makes the same choice again on each layout.
  if (IsReport(window) && !(style & LVS_NOCOLUMNHEADER)) headerStyle |= WS_VISIBLE;
  else headerStyle |= HDS_HIDDEN;
  // Made with no size; LayoutHeader places it from the header's own HDM_LAYOUT answer.
  list.header = CreateWindowEx(0, WC_HEADER, nullptr, headerStyle, 0, 0, 0, 0, window, nullptr, nullptr, nullptr);
  LayoutHeader(window, list);
}

LRESULT Messages(HWND window, ListView& list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The owner-data choice is read once, at creation, and a later change of style does not
      // switch how rows are kept.
      list.ownsData = (GetWindowLong(window, GWL_STYLE) & LVS_OWNERDATA) != 0;
      MakeHeader(window, list);
      return 0;
    case LVM_GETITEMCOUNT: return ItemCount(list);
    case LVM_INSERTITEM: return InsertItem(window, list, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(window, list, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM: return GetItem(window, list, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: return SetItemText(window, list, wParam, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT: return GetItemText(window, list, wParam, reinterpret_cast<LVITEM*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(window, list, wParam);
    case LVM_DELETEALLITEMS: return DeleteAllItems(window, list);
    case LVM_SETITEMCOUNT: return SetItemCount(window, list, wParam, lParam);
    // wParam carries the caller's sort data and lParam the comparison.
    case LVM_SORTITEMS: return SortItems(window, list, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_SETITEMSTATE: {
      const auto* request = reinterpret_cast<const LVITEM*>(lParam);
      // wParam -1 applies the state to every item.
      return request ? SetState(window, list, wParam, request->state, request->stateMask) : FALSE;
    }
    case LVM_GETITEMSTATE:
      // lParam is the mask of the bits asked for; an invalid index answers 0.
      return ValidItem(list, wParam) ? static_cast<LRESULT>(StateOf(list, wParam) & static_cast<UINT>(lParam)) : 0;
    case LVM_GETNEXTITEM: return NextItem(list, wParam, lParam);
    case LVM_GETSELECTEDCOUNT: return SelectedCount(list);
    case LVM_GETSELECTIONMARK: return list.selectionMark;
    case LVM_SETSELECTIONMARK: {
      const int old = list.selectionMark;
      // An index that is not an item clears the mark; the old mark is answered in both cases.
      list.selectionMark = ValidItem(list, static_cast<WPARAM>(lParam)) ? static_cast<int>(lParam) : -1;
      return old;
    }
    case LVM_INSERTCOLUMN: return InsertColumn(window, list, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return SetColumn(window, list, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(window, list, wParam);
    case LVM_GETCOLUMN: return GetColumn(list, wParam, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_GETCOLUMNWIDTH: return wParam < list.columns.size() ? list.columns[wParam].width : 0;
    // The width is read as a signed 16-bit value, so the negative LVSCW_AUTOSIZE and
    // LVSCW_AUTOSIZE_USEHEADER reach SetColumnWidth intact.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(window, list, wParam, static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(list.header);
    case LVM_GETSTRINGWIDTH: {
      const char* text = reinterpret_cast<const char*>(lParam);
      return text ? WithFont(window, list.font, [&](HDC dc) { return TextWidth(dc, text); }) : 0;
    }
    case LVM_SETIMAGELIST: {
      // Lists are indexed by wParam from 0 through LVSIL_STATE; the previous list is answered and
      // is not destroyed here.
      if (wParam > LVSIL_STATE) return 0;
      HIMAGELIST old = list.images[wParam];
      list.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(list.images[wParam]) : 0;
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(list.background);
    case LVM_SETBKCOLOR: list.background = static_cast<COLORREF>(lParam); return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(list.textColor);
    case LVM_SETTEXTCOLOR: list.textColor = static_cast<COLORREF>(lParam); return TRUE;
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(list.textBackground);
    case LVM_SETTEXTBKCOLOR: list.textBackground = static_cast<COLORREF>(lParam); return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(list.extendedStyle);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = list.extendedStyle;
      // A zero wParam changes every bit, so the style becomes lParam outright.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFU;
      list.extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      InvalidateRect(window, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case WM_NOTIFY: {
      auto* note = reinterpret_cast<NMHDR*>(lParam);
      // Only notes from the list's own header are handled here; others go to DefWindowProc.
      if (note && list.header && note->hwndFrom == list.header)
        return OnHeaderNote(window, list, wParam, reinterpret_cast<NMHEADER*>(note));
      return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_SETFONT:
      list.font = reinterpret_cast<HFONT>(wParam);
      // The header gets the same font, and the row height is dropped so the next RowHeight
      // measures the new font.
      SendMessage(list.header, WM_SETFONT, wParam, lParam);
      ForgetRowHeight(list);
      LayoutHeader(window, list);
      UpdateScrollBars(window, list);
      // The low word of lParam asks for a repaint.
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(list.font);
    case WM_DESTROY:
      // The parent hears that the items it may have attached data to are gone.
      DeleteAllItems(window, list);
      return DefWindowProc(window, message, wParam, lParam);
    default: {
      LRESULT result = 0;
      // Display, scrolling and input messages are answered by DisplayMessage, and whatever it does
      // not take goes to DefWindowProc.
      if (DisplayMessage(window, list, message, wParam, lParam, &result)) return result;
      return DefWindowProc(window, message, wParam, lParam);
    }
  }
}

}  // namespace

// Set once at WM_CREATE from LVS_OWNERDATA.
bool OwnsData(const ListView& list) { return list.ownsData; }
bool IsReport(HWND window) { return (GetWindowLong(window, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT; }

// An empty item vector sends every count, state and data lookup to the virtual store.
int ItemCount(const ListView& list) {
  return list.items.empty() ? list.virtualCount : static_cast<int>(list.items.size());
}

// Negative indexes arrive as huge WPARAM values and fail the comparison.
bool ValidItem(const ListView& list, WPARAM index) { return index < static_cast<WPARAM>(ItemCount(list)); }

UINT StateOf(const ListView& list, size_t index) {
  return list.items.empty() ? list.virtualStates[index] : list.items[index].state;
}

// Rows of a list that keeps no items have data 0.
LPARAM DataOf(const ListView& list, size_t index) { return list.items.empty() ? 0 : list.items[index].data; }

// Kept texts are returned as they are. A slot marked as asked, or any cell of a list without
// items, sends LVN_GETDISPINFO with a kAskedTextSize buffer and the row's data.
std::string CellText(HWND window, const ListView& list, size_t index, size_t column) {
  const bool kept = !list.items.empty();
  // A column past the item's slots gives an empty text, not a request to the parent.
  if (kept && column >= list.items[index].texts.size()) return {};
  if (kept && !list.items[index].askedTexts[column]) return list.items[index].texts[column];
  char buffer[kAskedTextSize] = {};
  NMLVDISPINFO info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = static_cast<int>(index);
  info.item.iSubItem = static_cast<int>(column);
  info.item.pszText = buffer;
  info.item.cchTextMax = kAskedTextSize;
  info.item.lParam = DataOf(list, index);
  NotifyParent(window, LVN_GETDISPINFO, &info.hdr);
  // A null answer, or the callback mark itself, gives an empty text.
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK) return {};
  // The parent may point at a text of its own instead of filling the buffer.
  if (info.item.pszText == buffer) return std::string(buffer, strnlen(buffer, kAskedTextSize));
  // A pointer other than the buffer is read up to its NUL and copied into the result before
  // returning.
  return info.item.pszText;
}

int ImageOf(HWND window, const ListView& list, size_t index) {
  // A kept image other than I_IMAGECALLBACK is answered directly; otherwise the parent is asked,
  // and -1 is the answer if it writes nothing.
  if (!list.items.empty() && list.items[index].image != I_IMAGECALLBACK) return list.items[index].image;
  NMLVDISPINFO info{};
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = static_cast<int>(index);
  info.item.iImage = -1;
  info.item.lParam = DataOf(list, index);
  NotifyParent(window, LVN_GETDISPINFO, &info.hdr);
  return info.item.iImage;
}

// Only one item holds the focus, and with single selection only one is
// selected: taking either from the others comes first.
BOOL SetState(HWND window, ListView& list, WPARAM index, UINT state, UINT mask) {
  // index -1 addresses every item; any other index must be valid.
  const bool all = index == static_cast<WPARAM>(-1);
  if (!all && !ValidItem(list, index)) return FALSE;
  // A list without items changes all of its rows in one step with a single pair of notifications.
  if (all && list.items.empty() && OwnsData(list)) return SetVirtualStateOfAll(window, list, state, mask);
  UINT exclusive = 0;
  // Setting focus on one item makes focus exclusive, and under LVS_SINGLESEL setting selection
  // does too; clearing either bit, or addressing all items, makes nothing exclusive.
  if (!all && (mask & state & LVIS_FOCUSED)) exclusive |= LVIS_FOCUSED;
  if (!all && (mask & state & LVIS_SELECTED) && (GetWindowLong(window, GWL_STYLE) & LVS_SINGLESEL))
    exclusive |= LVIS_SELECTED;
  const auto count = static_cast<size_t>(ItemCount(list));
  // Each other item that holds an exclusive bit loses just that bit through its own ChangeState.
  // Example, single selection with item 2 selected: selecting 5 clears item 2 when i is 2 and
  // selects 5 when i is 5, each with its own pair of notifications.
  for (size_t i = 0; i < count; ++i) {
    // A change the parent refuses does not stop the loop; the other items are still visited.
    if (all || i == index) ChangeState(window, list, i, state, mask);
    else if (exclusive && (StateOf(list, i) & exclusive)) ChangeState(window, list, i, 0, exclusive);
  }
  return TRUE;
}

int NextItem(const ListView& list, WPARAM start, LPARAM flags) {
  // Only LVNI_SELECTED and LVNI_FOCUSED filter. With neither, wanted is 0 and every item matches,
  // so the answer is the next item in the chosen direction.
  const UINT wanted = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
  const int count = ItemCount(list);
  const int from = start == static_cast<WPARAM>(-1) ? -1 : static_cast<int>(start);
  // A start past the end finds nothing.
  if (from >= count) return -1;
  const int step = flags & LVNI_ABOVE ? -1 : 1;
  // A start of -1 searches down from the first item, while going up from -1 finds nothing; any
  // other start is itself skipped. Example: start 3 with LVNI_SELECTED and items 5 and 7 selected
  // answers 5.
  int i = from < 0 ? (step > 0 ? 0 : -1) : from + step;
  for (; i >= 0 && i < count; i += step)
    if ((StateOf(list, static_cast<size_t>(i)) & wanted) == wanted) return i;
  return -1;
}

// LVSCW_AUTOSIZE fits the widest cell; LVSCW_AUTOSIZE_USEHEADER the title too.
// The header takes the width and tells the list (and its parent) of it.
BOOL SetColumnWidth(HWND window, ListView& list, WPARAM index, int width) {
  if (index >= list.columns.size()) return FALSE;
  // The two autosize values are negative, so they are tested before the width is clamped to 0.
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
    width = AutoWidth(window, list, index, width == LVSCW_AUTOSIZE_USEHEADER);
  list.columns[index].width = std::max(width, 0);
  HDITEM item = WidthItem(list.columns[index].width);
  SendMessage(list.header, HDM_SETITEM, index, reinterpret_cast<LPARAM>(&item));
  UpdateScrollBars(window, list);
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

// CS_DBLCLKS lets the class receive the double-click messages that DisplayMessage turns into
// NM_DBLCLK and NM_RDBLCLK.
void RegisterListViewClass() { RegisterControlClass(WC_LISTVIEW, StateProc<ListView, Messages>, CS_DBLCLKS); }

}  // namespace layer::comctl

// std::call_once registers the five classes once, however many threads or calls arrive; a call
// that waits on another returns only after the registration is done.
void InitCommonControls() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    layer::comctl::RegisterHeaderClass();
    layer::comctl::RegisterListViewClass();
    layer::comctl::RegisterToolTipClass();
    layer::comctl::RegisterToolbarClass();
    layer::comctl::RegisterStatusBarClass();
  });
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  // Only the record's size is checked; its dwICC flags are not read, and every control class is
  // registered regardless.
  if (!controls || controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  InitCommonControls();
  return TRUE;
}
