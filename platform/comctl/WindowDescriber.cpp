// Describes a window of this program as a person sees it (the format is in
// ipc/WindowDescription.h): the window and its children with their texts and
// places on the screen, the items of list and combo boxes, the columns and
// rows of list views, the panes of status bars, the buttons of toolbars, the
// menu bar of a top-level window and the items of an open menu.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comctl/CommCtrl.h"
#include "ipc/WindowDescription.h"
#include "user/Controls.h"
#include "user/MenuInternal.h"
#include "user/MenuTracking.h"
#include "win32/Codepage.h"
#include "win32/CrossProcess.h"
#include "win32/UserMessages.h"
#include "win32/UserWindow.h"
#include "win32/UserWindows.h"

namespace layer {
namespace {

// Caps the per-item loops for list boxes, combo boxes, list view rows, header items and menu
// items, so a list of 5000 rows yields lines for indexes 0 to 1999 only. Status bars and toolbars
// use their own cap of 256.
constexpr std::size_t kMostItems = 2000;  // a list longer than this is described by its start

// Collects the whole description in one growing string; each Line call appends one encoded line,
// so the order of calls is the order of lines in the result.
class Description {
 public:
  // One line: its kind, depth, key (a window's handle, an item's index), class,
  // id, flags, rectangle on the screen, text and further cells.
  void Line(const char* kind, int depth, const std::string& key, const std::string& className, long long id,
            const std::string& flags, const RECT& place, const std::string& text,
            const std::vector<std::string>& cells = {}) {
    // The fields always come in this order, with the rectangle as four numbers: left, top, right,
    // bottom. Only the text and the extra cells are converted from code page 1252 to UTF-8; the
    // key, class name and flags are passed on unchanged.
    std::vector<std::string> fields{kind,
                                    std::to_string(depth),
                                    key,
                                    className,
                                    std::to_string(id),
                                    flags,
                                    std::to_string(place.left),
                                    std::to_string(place.top),
                                    std::to_string(place.right),
                                    std::to_string(place.bottom),
                                    Cp1252ToUtf8(text)};
    // Extra cells follow the text, such as a list view row's later columns or a window's style.
    for (const auto& cell : cells) fields.push_back(Cp1252ToUtf8(cell));
    // Each line is encoded by ipc::DescriptionLine and appended to what was already written.
    m_text += ipc::DescriptionLine(fields);
  }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

std::string ClassOf(HWND window) {
  // GetClassName writes at most 255 characters plus the terminator; the zeroed buffer gives an
  // empty name if the call fails.
  char name[256] = {};
  GetClassName(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  int length = GetWindowTextLength(window);
  // One byte more than the reported length leaves room for the terminator, and a negative length
  // counts as zero.
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  // The string is cut to the count GetWindowText returns, so it keeps no trailing zeros when the
  // text turns out shorter than its length; a failed call gives an empty string.
  text.resize(static_cast<std::size_t>(std::max(GetWindowText(window, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

// A rectangle in a window's client coordinates, on the screen.
RECT OnScreen(HWND window, RECT place) {
  // The rectangle is handled as two points (top-left and bottom-right), both mapped from the
  // window's client coordinates to the screen.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The flags are single letters in a fixed order: v visible, e enabled, f keyboard focus, a
// foreground, and c checked (buttons only). A visible, enabled, focused and checked check box that
// is not the foreground window gives "vefc".
std::string WindowFlags(HWND window, const std::string& className) {
  std::string flags;
  if (IsWindowVisible(window)) flags += 'v';
  if (IsWindowEnabled(window)) flags += 'e';
  if (GetFocus() == window) flags += 'f';
  if (GetForegroundWindow() == window) flags += 'a';
  if (className == "Button") {
    LRESULT check = SendMessage(window, BM_GETCHECK, 0, 0);
    // Only BST_CHECKED counts; an indeterminate button gets no c.
    if (check == BST_CHECKED) flags += 'c';
  }
  return flags;
}

// Item texts of a list that may keep none (owner-drawn without strings).
std::string ListText(HWND window, UINT lengthMessage, UINT textMessage, int index) {
  LRESULT length = SendMessage(window, lengthMessage, static_cast<WPARAM>(index), 0);
  // A length of zero or less (an error included), or one above 65536, gives an empty text without
  // asking for the text at all.
  if (length <= 0 || length > 65536) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT got = SendMessage(window, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // A reply outside 1 to length gives an empty string, so no unwritten buffer bytes are ever kept.
  text.resize(got > 0 && got <= length ? static_cast<std::size_t>(got) : 0);
  return text;
}

// True when the list is not owner-drawn, or is owner-drawn with the has-strings style; only then
// do its items have texts to ask for.
bool KeepsStrings(HWND window, DWORD ownerDrawn, DWORD hasStrings) {
  auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  return !(style & ownerDrawn) || (style & hasStrings);
}

void ListBoxItems(Description& out, HWND window, int depth) {
  // A negative count (an error reply) runs the loop no times.
  LRESULT count = SendMessage(window, LB_GETCOUNT, 0, 0);
  bool strings = KeepsStrings(window, LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE, LBS_HASSTRINGS);
  LRESULT current = SendMessage(window, LB_GETCURSEL, 0, 0);
  for (int i = 0; i < count && static_cast<std::size_t>(i) < kMostItems; ++i) {
    RECT place{};
    SendMessage(window, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place));
    // An item counts as selected if LB_GETSEL says so (lists with many selections) or if it is the
    // current selection.
    bool selected = SendMessage(window, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 || current == i;
    out.Line("item", depth, std::to_string(i), "", 0, selected ? "s" : "", OnScreen(window, place),
             strings ? ListText(window, LB_GETTEXTLEN, LB_GETTEXT, i) : std::string());
  }
}

// Combo box items get an empty rectangle. Windows of class ComboLBox are described through
// ListBoxItems instead, with places.
void ComboBoxItems(Description& out, HWND window, int depth) {
  LRESULT count = SendMessage(window, CB_GETCOUNT, 0, 0);
  bool strings = KeepsStrings(window, CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, CBS_HASSTRINGS);
  LRESULT current = SendMessage(window, CB_GETCURSEL, 0, 0);
  for (int i = 0; i < count && static_cast<std::size_t>(i) < kMostItems; ++i)
    out.Line("item", depth, std::to_string(i), "", 0, current == i ? "s" : "", RECT{},
             strings ? ListText(window, CB_GETLBTEXTLEN, CB_GETLBTEXT, i) : std::string());
}

// The fixed buffer of 1024 bytes limits how much of a cell comes back, and the zeroed buffer gives
// an empty text if the request fails.
std::string ListViewCell(HWND window, int item, int column) {
  char text[1024] = {};
  LVITEMA request{};
  request.iSubItem = column;
  request.pszText = text;
  request.cchTextMax = sizeof text;
  SendMessage(window, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
  return text;
}

void ListViewContents(Description& out, HWND window, int depth) {
  int columns = 0;
  // Columns are counted by asking for indexes 0, 1, 2 and so on until LVM_GETCOLUMNA fails. The
  // count is known before the rows, so every row asks for the same cells, and each column's width
  // goes in the id field.
  for (;; ++columns) {
    char text[512] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    if (!SendMessage(window, LVM_GETCOLUMNA, static_cast<WPARAM>(columns), reinterpret_cast<LPARAM>(&column))) break;
    out.Line("column", depth, std::to_string(columns), "", column.cx, "", RECT{}, text);
  }
  LRESULT count = SendMessage(window, LVM_GETITEMCOUNT, 0, 0);
  for (int i = 0; i < count && static_cast<std::size_t>(i) < kMostItems; ++i) {
    RECT place{};
    // LVM_GETITEMRECT reads the part to measure from left, so it must be set before sending; the
    // reply is in client coordinates.
    place.left = LVIR_BOUNDS;
    SendMessage(window, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place));
    LRESULT state = SendMessage(window, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED);
    // s for selected, f for focused; a row that is both gives "sf".
    std::string flags = std::string(state & LVIS_SELECTED ? "s" : "") + (state & LVIS_FOCUSED ? "f" : "");
    std::vector<std::string> cells;
    // Column 0 is the row's own text, and columns from 1 on become extra cells, so a row of three
    // columns has two cells.
    for (int column = 1; column < columns; ++column) cells.push_back(ListViewCell(window, i, column));
    out.Line("row", depth, std::to_string(i), "", 0, flags, OnScreen(window, place), ListViewCell(window, i, 0), cells);
  }
}

void HeaderItems(Description& out, HWND window, int depth) {
  LRESULT count = SendMessage(window, HDM_GETITEMCOUNT, 0, 0);
  for (int i = 0; i < count && static_cast<std::size_t>(i) < kMostItems; ++i) {
    char text[512] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(window, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    RECT place{};
    SendMessage(window, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place));
    // As with list view columns, the item's width takes the id field.
    out.Line("column", depth, std::to_string(i), "", item.cxy, "", OnScreen(window, place), text);
  }
}

void StatusBarParts(Description& out, HWND window, int depth) {
  LRESULT count = SendMessage(window, SB_GETPARTS, 0, 0);
  for (int i = 0; i < count && i < 256; ++i) {
    // The low word of the reply is the text's length; the high word is dropped.
    LRESULT length = LOWORD(SendMessage(window, SB_GETTEXTLENGTHA, static_cast<WPARAM>(i), 0));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(window, SB_GETTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    // The string is cut at the first zero so that it holds only what was written.
    text.resize(std::strlen(text.c_str()));
    RECT place{};
    SendMessage(window, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place));
    out.Line("part", depth, std::to_string(i), "", 0, "", OnScreen(window, place), text);
  }
}

void ToolbarButtons(Description& out, HWND window, int depth) {
  LRESULT count = SendMessage(window, TB_BUTTONCOUNT, 0, 0);
  for (int i = 0; i < count && i < 256; ++i) {
    TBBUTTON button{};
    // A button that cannot be read is skipped, which leaves a gap in the indexes written.
    if (!SendMessage(window, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button))) continue;
    std::string flags;
    if (button.fsStyle & TBSTYLE_SEP) flags += '-';
    if (button.fsState & TBSTATE_ENABLED) flags += 'e';
    if (button.fsState & TBSTATE_CHECKED) flags += 'c';
    if (button.fsState & TBSTATE_PRESSED) flags += 'h';
    // Flags: - separator, e enabled, c checked, h pressed, v not hidden.
    if (!(button.fsState & TBSTATE_HIDDEN)) flags += 'v';
    RECT place{};
    SendMessage(window, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place));
    char text[512] = {};
    // The text is asked for by command id, not by index.
    SendMessage(window, TB_GETBUTTONTEXTA, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(text));
    out.Line("tool", depth, std::to_string(i), "", button.idCommand, flags, OnScreen(window, place), text);
  }
}

std::string MenuItemFlags(const menus::MenuItem& item, bool highlighted) {
  std::string flags;
  if (item.IsSeparator()) flags += '-';
  // Every item gets either e (enabled) or g, after a - for a separator; c, p (has a pop-up) and h
  // (highlighted) may follow.
  flags += item.IsEnabled() ? "e" : "g";
  if (item.flags & MF_CHECKED) flags += 'c';
  if (item.IsPopup()) flags += 'p';
  if (highlighted) flags += 'h';
  return flags;
}

// A menu's items; the places (screen rectangles) are those of the items as
// shown, none for the pop-ups below a menu that is not open.
void MenuItems(Description& out, HMENU handle, int depth, const std::vector<RECT>& places, int highlighted,
               int nesting) {
  auto menu = menus::MenuOf(handle);
  // An unknown handle writes nothing. Stopping past a nesting of 8 bounds the recursion through
  // pop-ups, even when a menu leads back to itself.
  if (!menu || nesting > 8) return;
  for (std::size_t i = 0; i < menu->items.size() && i < kMostItems; ++i) {
    const auto& item = menu->items[i];
    // Items beyond the given places, and every item of a pop-up reached by recursion, get an empty
    // rectangle.
    RECT place = i < places.size() ? places[i] : RECT{};
    out.Line("menu", depth, std::to_string(i), "", item.id, MenuItemFlags(item, static_cast<int>(i) == highlighted),
             place, item.text);
    // A pop-up's items follow its own item at once, one level deeper, with no places and no
    // highlight.
    if (item.IsPopup()) MenuItems(out, item.popup, depth + 1, {}, -1, nesting + 1);
  }
}

void OpenMenuItems(Description& out, HWND popup, int depth) {
  auto* tracker = menus::MenuTracker::Current();
  // With no menu being tracked, an open menu window gets no item lines.
  if (!tracker) return;
  for (const auto& level : tracker->Levels()) {
    if (level.window != popup) continue;
    std::vector<RECT> places;
    // Layout rectangles are in the popup's client coordinates and are mapped to the screen, one
    // per item in order.
    for (RECT place : level.layout.items) places.push_back(OnScreen(popup, place));
    MenuItems(out, level.menu, depth, places, level.highlighted, 0);
  }
}

// What the window's own drawing wrote on it (its children's drawing is theirs).
void DrawnTextsOf(Description& out, HWND window, int depth, const RECT& place) {
  auto record = WindowOf(window);
  // A window without a record writes no text lines.
  if (!record) return;
  int index = 0;
  for (const auto& drawn : record->canvas.texts.All()) {
    RECT onScreen = drawn.place;
    // Each drawn place is shifted by the window rectangle's top-left corner; a text at (5, 3) in a
    // window at (100, 200) is written at (105, 203).
    OffsetRect(&onScreen, place.left, place.top);
    out.Line("text", depth, std::to_string(index++), "", 0, "", onScreen, drawn.text);
  }
}

// A person sees the pointer's shape: over a bar that can be dragged, say.
void CursorLine(Description& out, int depth) {
  const CursorPicture* picture = CursorOf(GetCursor());
  if (!picture) return;
  // The id written is the system id only for a cursor without its own pixels whose id is an
  // integer resource; otherwise it is 0.
  const bool system = !picture->pixels && IS_INTRESOURCE(picture->systemId);
  POINT at{};
  GetCursorPos(&at);
  // The rectangle is the single pixel under the pointer.
  out.Line("cursor", depth, "", "", system ? reinterpret_cast<UINT_PTR>(picture->systemId) : 0, "",
           RECT{at.x, at.y, at.x + 1, at.y + 1}, "");
}

void DescribeTree(Description& out, HWND window, int depth) {
  std::string className = ClassOf(window);
  RECT place{};
  GetWindowRect(window, &place);
  char handle[16];
  // The handle is written in hex from its low 32 bits, such as 0x1a2b.
  std::snprintf(handle, sizeof handle, "0x%x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
  char style[16];
  // The style, in hex without a prefix, is the window line's one extra cell.
  std::snprintf(style, sizeof style, "%lx", static_cast<unsigned long>(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE))));
  out.Line("window", depth, handle, className, GetDlgCtrlID(window), WindowFlags(window, className), place,
           TextOf(window), {style});
  int inner = depth + 1;
  // The window's lines are followed, one level deeper, by its drawn texts, then its control's
  // items, then the cursor and menu bar if it is top-level, and only then by its children.
  DrawnTextsOf(out, window, inner, place);
  // The class name picks at most one kind of item lines. The last class compared sends the window
  // to OpenMenuItems, which matches it against the levels of the menu being tracked.
  if (className == "ListBox" || className == "ComboLBox") ListBoxItems(out, window, inner);
  else if (className == "ComboBox") ComboBoxItems(out, window, inner);
  else if (className == WC_LISTVIEW) ListViewContents(out, window, inner);
  else if (className == WC_HEADER) HeaderItems(out, window, inner);
  else if (className == STATUSCLASSNAME) StatusBarParts(out, window, inner);
  else if (className == TOOLBARCLASSNAME) ToolbarButtons(out, window, inner);
  else if (className == "#32768") OpenMenuItems(out, window, inner);
  // Only windows without WS_CHILD get the cursor line and the menu bar, so the cursor is written
  // once for each top-level window described.
  if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD)) {
    CursorLine(out, inner);
    if (HMENU bar = GetMenu(window)) {
      int highlighted = menus::MenuTracker::BarHighlight(window);
      // The bar's items get their screen places and the highlight taken from the menu tracker.
      MenuItems(out, bar, inner, menus::BarItemsOnScreen(window, bar), highlighted, 0);
    }
  }
  // Children are walked in GW_HWNDNEXT order, each one level deeper, so a child and all its
  // descendants come before its next sibling.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    DescribeTree(out, child, inner);
}

std::string DescribeWindowTree(HWND window) {
  // An invalid handle gives an empty description.
  if (!IsWindow(window)) return {};
  Description out;
  DescribeTree(out, window, 0);
  return out.Text();
}

// Installed as the library loads: every program with controls can be looked at.
const bool installed = [] {
  // The lambda is called once during static initialization; the bool exists only to hold its
  // result.
  ipc::InstallWindowDescriber(&DescribeWindowTree);
  return true;
}();

}  // namespace
}  // namespace layer
