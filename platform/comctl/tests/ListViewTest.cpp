/*
 * Tests a list view in report view, driven only through window messages. The fixture puts a list
 * with three columns under a TestParent, which records the notifications it hears, the messages it
 * gets, the texts it is asked for and the items it draws, and answers as its test switches say
 * (refusing a drag, fitting a divider, a row height). Keys go through SetKeyDown and WM_KEYDOWN,
 * and mouse actions are sent straight to the list or to its header. The tests check geometry,
 * scrolling, selection, the order of notifications, what waits for a paint, sorting, virtual and
 * owner-drawn rows, and failure on bad indexes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comctl/tests/ListTestParent.h"
#include "testing/FilledBitmap.h"

namespace {

using layer::testing::Heard;
using layer::testing::Pump;
using layer::testing::TestParent;

// The control id that the owner-draw test expects to find in CtlID.
constexpr int kListId = 42;

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(window, message, wParam, lParam);
}
// Lets tests pass a structure's address without casting it to LPARAM at each call.
template <typename Record>
LRESULT Send(HWND window, UINT message, WPARAM wParam, Record* record) {
  return SendMessage(window, message, wParam, reinterpret_cast<LPARAM>(record));
}

// StateItem(0, LVIS_SELECTED) clears the selection and StateItem(LVIS_SELECTED, LVIS_SELECTED)
// sets it; bits outside the mask are left alone.
LVITEM StateItem(UINT state, UINT mask) {
  LVITEM item{};
  item.mask = LVIF_STATE;
  item.state = state;
  item.stateMask = mask;
  return item;
}

class ListViewTest : public ::testing::Test {
 protected:
  // Every test starts with columns of 100, 40 and 100 pixels, so the header's dividers lie at 100,
  // 140 and 240.
  void SetUp() override { Make(LVS_REPORT); }
  // Shift is released after each test so that one failing in the middle cannot leave it down for
  // the next.
  void TearDown() override { layer::SetKeyDown(VK_SHIFT, false); }

  void Make(DWORD style, RECT rect = {0, 0, 300, 200}) {
    // Make replaces any list already made, so a test that calls it gets a fresh list with the same
    // three columns.
    if (list) DestroyWindow(list);
    list = parent.Child(WC_LISTVIEW, style, rect, kListId);
    // In a void helper, ASSERT_NE returns from Make only, not from the test.
    ASSERT_NE(list, nullptr);
    AddColumn("Name", 100);
    AddColumn("Typ", 40);
    AddColumn("Wert", 100);
  }

  void AddColumn(const char* title, int width) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<LPSTR>(title);
    column.cx = width;
    // Each column is appended: the index is the header's item count when the list has a header,
    // and 0 otherwise.
    Send(list, LVM_INSERTCOLUMN, Send(list, LVM_GETHEADER) ? Send(Header(), HDM_GETITEMCOUNT) : 0, &column);
  }

  void AddRows(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string text = "Zeile " + std::to_string(i);
      LVITEM item{};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = i;
      item.pszText = const_cast<LPSTR>(text.c_str());
      // Each row's data is 1000 plus its index, which the sorting and owner-draw tests rely on.
      item.lParam = 1000 + i;
      Send(list, LVM_INSERTITEM, 0, &item);
    }
    // Insertion notifications are dropped so that tests hear only what their own steps cause.
    parent.heard.clear();
  }

  // A new list of 60 rows scrolled so that row 10 is the top one, painted.
  void ShowSixtyRowsFromTheTenth() {
    Make(LVS_REPORT);
    AddRows(60);
    // Row 40 is shown first so that showing row 10 scrolls upward; scrolling only as far as needed
    // then leaves row 10 as the top row.
    Send(list, LVM_ENSUREVISIBLE, 40, FALSE);
    Send(list, LVM_ENSUREVISIBLE, 10, FALSE);
    Pump();
  }
  HWND Header() { return reinterpret_cast<HWND>(Send(list, LVM_GETHEADER)); }
  // Every third pixel of the list's rows, as they show.
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> shown;
    RECT client;
    GetClientRect(list, &client);
    HDC dc = GetDC(list);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; x += 3) shown.push_back(GetPixel(dc, x, y));
    ReleaseDC(list, dc);
    return shown;
  }
  int Top() { return static_cast<int>(Send(list, LVM_GETTOPINDEX)); }
  int PerPage() { return static_cast<int>(Send(list, LVM_GETCOUNTPERPAGE)); }
  int Focused() { return static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }
  int Selected(int after = -1) { return static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), LVNI_SELECTED)); }
  RECT ItemRect(int index, int part = LVIR_BOUNDS) {
    // LVM_GETITEMRECT reads the part from left; streaming the index into the failure message tells
    // which row failed.
    RECT rect{part, 0, 0, 0};
    EXPECT_TRUE(Send(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), &rect)) << index;
    return rect;
  }
  int HeaderHeight() {
    RECT rect;
    GetWindowRect(Header(), &rect);
    return rect.bottom - rect.top;
  }
  int ColumnWidth(int column) { return static_cast<int>(Send(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
  std::string Text(int item, int column) {
    char buffer[64] = {};
    LVITEM request{};
    request.iSubItem = column;
    request.pszText = buffer;
    request.cchTextMax = sizeof buffer;
    Send(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), &request);
    return buffer;
  }
  void Key(int key, bool shift = false) {
    layer::SetKeyDown(VK_SHIFT, shift);
    // Shift is held only for this one key message.
    Send(list, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    layer::SetKeyDown(VK_SHIFT, false);
  }
  void Press(HWND window, UINT message, POINT at, WPARAM keys = MK_LBUTTON) {
    Send(window, message, keys, MAKELPARAM(at.x, at.y));
  }

  TestParent parent;
  HWND list = nullptr;
};

TEST_F(ListViewTest, HeaderIsAChildWindowAboveTheRows) {
  HWND header = Header();
  ASSERT_TRUE(IsWindow(header));
  EXPECT_EQ(GetParent(header), list);
  char className[32] = {};
  GetClassName(header, className, sizeof className);
  EXPECT_STREQ(className, WC_HEADER);
  EXPECT_TRUE(IsWindowVisible(header));
  EXPECT_EQ(Send(header, HDM_GETITEMCOUNT), 3);
  RECT second{};
  ASSERT_TRUE(Send(header, HDM_GETITEMRECT, 1, &second));
  // The second title spans 100 to 140, after a first column 100 wide.
  EXPECT_EQ(second.left, 100);
  EXPECT_EQ(second.right, 140);

  AddRows(3);
  const int height = HeaderHeight();
  EXPECT_GT(height, 0);
  const RECT first = ItemRect(0);
  EXPECT_EQ(first.top, height);
  EXPECT_EQ(first.left, 0);
  // 240 is 100 + 40 + 100.
  EXPECT_EQ(first.right, 240);  // as wide as the columns
  const RECT next = ItemRect(1);
  EXPECT_EQ(next.top, first.bottom);

  // Without a header the rows start at the top.
  Make(LVS_REPORT | LVS_NOCOLUMNHEADER);
  AddRows(1);
  // Without titles the header still exists but is hidden.
  EXPECT_FALSE(IsWindowVisible(Header()));
  EXPECT_EQ(ItemRect(0).top, 0);
}

TEST_F(ListViewTest, DraggingADividerResizesTheColumnWithTheNotificationsInOrder) {
  HWND header = Header();
  // The press at 100 lands on the divider after the first column. The expected last number follows
  // the width as it goes 100, 120 and 130, and each move gives a changing-changed pair.
  Press(header, WM_LBUTTONDOWN, {100, 5});
  Press(header, WM_MOUSEMOVE, {120, 5});
  Press(header, WM_MOUSEMOVE, {130, 5});
  Press(header, WM_LBUTTONUP, {130, 5}, 0);
  EXPECT_EQ(ColumnWidth(0), 130);
  EXPECT_EQ(parent.heard, (std::vector<Heard>{{HDN_BEGINTRACK, 0, 0, 100},
                                              {HDN_ITEMCHANGING, 0, 0, 120},
                                              {HDN_ITEMCHANGED, 0, 0, 120},
                                              {HDN_ITEMCHANGING, 0, 0, 130},
                                              {HDN_ITEMCHANGED, 0, 0, 130},
                                              {HDN_ENDTRACK, 0, 0, 130}}));
  // The rows follow: the second column now starts where the first ends.
  AddRows(1);
  // LVM_GETSUBITEMRECT reads the column from top and the part from left.
  RECT cell{LVIR_BOUNDS, 1, 0, 0};
  ASSERT_TRUE(Send(list, LVM_GETSUBITEMRECT, 0, &cell));
  EXPECT_EQ(cell.left, 130);

  // A parent that refuses the drag keeps the width.
  parent.heard.clear();
  parent.refuseTrack = true;
  Press(header, WM_LBUTTONDOWN, {130, 5});
  Press(header, WM_MOUSEMOVE, {20, 5});
  Press(header, WM_LBUTTONUP, {20, 5}, 0);
  EXPECT_EQ(ColumnWidth(0), 130);
  // Refused at the start, the drag sends nothing after HDN_BEGINTRACK.
  EXPECT_EQ(parent.Codes(layer::testing::FromHeader), (std::vector<UINT>{HDN_BEGINTRACK}));
}

TEST_F(ListViewTest, ClickOnATitleIsAColumnClick) {
  // x 160 falls in the third title (140 to 240), so item 2; the header's click comes before the
  // list's column click.
  Press(Header(), WM_LBUTTONDOWN, {160, 5});
  Press(Header(), WM_LBUTTONUP, {160, 5}, 0);
  EXPECT_EQ(parent.heard, (std::vector<Heard>{{HDN_ITEMCLICK, 2, 0, -1}, {LVN_COLUMNCLICK, -1, 2, -1}}));

  // Released elsewhere, the press is no click.
  parent.heard.clear();
  Press(Header(), WM_LBUTTONDOWN, {160, 5});
  // Released at 50, over the first title rather than the pressed one.
  Press(Header(), WM_LBUTTONUP, {50, 5}, 0);
  EXPECT_TRUE(parent.heard.empty());

  // Titles that are not buttons are not clicked.
  Make(LVS_REPORT | LVS_NOSORTHEADER);
  parent.heard.clear();
  Press(Header(), WM_LBUTTONDOWN, {160, 5});
  Press(Header(), WM_LBUTTONUP, {160, 5}, 0);
  EXPECT_TRUE(parent.heard.empty());
}

TEST_F(ListViewTest, DoubleClickOnADividerFitsTheColumnToItsTexts) {
  AddRows(3);
  // The divider at 140 closes the second column, whose rows have no texts, so its width becomes
  // the 12 pixels of padding alone.
  Send(Header(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(140, 5));
  const int widest = static_cast<int>(Send(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>("Zeile 0")));
  EXPECT_EQ(ColumnWidth(1), 12);  // the column has no texts
  // The divider at 100 closes the first column, which fits to its widest text plus the same 12.
  Send(Header(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 5));
  EXPECT_EQ(ColumnWidth(0), widest + 12);
  EXPECT_EQ(parent.Codes(layer::testing::FromHeader).front(), HDN_DIVIDERDBLCLICK);

  // A parent that answers the double click has sized the column its own way.
  parent.fitsDividers = true;
  Send(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(77, 0));
  // The divider now lies at 77, after the width set just before.
  Send(Header(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(77, 5));
  EXPECT_EQ(ColumnWidth(0), 77);
  EXPECT_EQ(parent.Codes(layer::testing::FromHeader).back(), HDN_DIVIDERDBLCLICK);
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndScrollItIntoView) {
  AddRows(100);
  const int page = PerPage();
  ASSERT_GT(page, 3);
  struct Step {
    const char* name;
    int key;
    int focus;
    int top;
  };
  // With a page of 10: down from no focus gives 0, then 1; page down goes to 9, the last shown,
  // then to 18 with top 9; up gives 17; page up goes to 9, the first shown; end gives 99 with top
  // 90; home gives 0 with top 0.
  const Step steps[] = {
      {"down from nothing", VK_DOWN, 0, 0},
      {"down", VK_DOWN, 1, 0},
      {"page down to the last shown", VK_NEXT, page - 1, 0},
      {"page down a page further", VK_NEXT, 2 * page - 2, page - 1},
      {"up", VK_UP, 2 * page - 3, page - 1},
      {"page up to the first shown", VK_PRIOR, page - 1, page - 1},
      {"end", VK_END, 99, 100 - page},
      {"home", VK_HOME, 0, 0},
  };
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(Focused(), step.focus) << step.name;
    EXPECT_EQ(Selected(), step.focus) << step.name;
    // No second selection after the focused row: plain keys keep a single selection.
    EXPECT_EQ(Selected(step.focus), -1) << step.name;
    EXPECT_EQ(Top(), step.top) << step.name;
    // The scroll bar's position follows the top row each time.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), step.top) << step.name;
  }

  // The parent hears of the key before the selection moves.
  parent.heard.clear();
  Key(VK_DOWN);
  ASSERT_GE(parent.heard.size(), 2u);
  EXPECT_EQ(parent.heard.front(), (Heard{LVN_KEYDOWN, VK_DOWN, 0, -1}));
  EXPECT_EQ(parent.heard.back().code, LVN_ITEMCHANGED);
}

TEST_F(ListViewTest, ShiftExtendsTheSelectionFromTheMark) {
  Make(LVS_REPORT);
  AddRows(10);
  Key(VK_DOWN);
  // The mark stays at row 0, so two Shift+Down presses select rows 0 to 2, and Shift+Up then
  // shrinks that to 0 and 1.
  Key(VK_DOWN, true);
  Key(VK_DOWN, true);
  EXPECT_EQ(Send(list, LVM_GETSELECTEDCOUNT), 3);
  EXPECT_EQ(Focused(), 2);
  Key(VK_UP, true);
  EXPECT_EQ(Send(list, LVM_GETSELECTEDCOUNT), 2);
}

TEST_F(ListViewTest, BarsAndWheelScrollByItems) {
  AddRows(100);
  const int page = PerPage();
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &bar));
  // The range 0 to 99 counts in items, one per row, with a page as the thumb.
  EXPECT_EQ(bar.nMax, 99);
  EXPECT_EQ(static_cast<int>(bar.nPage), page);
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);

  struct Step {
    const char* name;
    UINT message;
    WPARAM wParam;
    int top;
  };
  // With a page of 10 the tops run 1, 11, 10, then 13 (a wheel notch of -120 is three rows), 10,
  // 90, 90 (clamped at the bottom), 0 and 0.
  const Step steps[] = {
      {"line down", WM_VSCROLL, SB_LINEDOWN, 1},
      {"page down", WM_VSCROLL, SB_PAGEDOWN, 1 + page},
      {"line up", WM_VSCROLL, SB_LINEUP, page},
      {"wheel towards the user", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), page + 3},
      {"wheel away", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), page},
      {"bottom", WM_VSCROLL, SB_BOTTOM, 100 - page},
      {"past the bottom", WM_VSCROLL, SB_PAGEDOWN, 100 - page},
      {"top", WM_VSCROLL, SB_TOP, 0},
      {"past the top", WM_VSCROLL, SB_LINEUP, 0},
  };
  for (const Step& step : steps) {
    Send(list, step.message, step.wParam, 0);
    EXPECT_EQ(Top(), step.top) << step.name;
  }

  // Scrolled rows move their rectangles and hit tests along.
  Send(list, WM_VSCROLL, SB_LINEDOWN, 0);
  // After one more line down, row 1 is the top row and sits right under the header.
  EXPECT_EQ(ItemRect(1).top, HeaderHeight());
  LVHITTESTINFO hit{};
  // One pixel below the header, at x 10, lies the top row's label.
  hit.pt = POINT{10, HeaderHeight() + 1};
  EXPECT_EQ(Send(list, LVM_HITTEST, 0, &hit), 1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEMLABEL));
}

TEST_F(ListViewTest, EnsureVisibleScrollsOnlyAsFarAsNeeded) {
  AddRows(100);
  const int page = PerPage();
  EXPECT_TRUE(Send(list, LVM_ENSUREVISIBLE, 50, FALSE));
  // With a page of 10, showing row 50 makes it the bottom row, so the top becomes 41.
  EXPECT_EQ(Top(), 50 - page + 1);
  EXPECT_TRUE(Send(list, LVM_ENSUREVISIBLE, 45, FALSE));  // already shown
  EXPECT_EQ(Top(), 50 - page + 1);
  EXPECT_TRUE(Send(list, LVM_ENSUREVISIBLE, 10, FALSE));
  EXPECT_EQ(Top(), 10);
  // LVM_SCROLL takes pixels, and one row's height scrolls exactly one row.
  EXPECT_TRUE(Send(list, LVM_SCROLL, 0, ItemRect(0).bottom - ItemRect(0).top));  // one row in pixels
  EXPECT_EQ(Top(), 11);
}

// A line that comes or goes within the shown rows, or a scroll by a few
// rows, moves the rows that stay in sight with their pixels and leaves only
// the rows that newly come into sight to be painted; the list then looks as
// if it had been painted anew.
TEST_F(ListViewTest, RowsThatMoveKeepTheirPixelsAndOnlyNewRowsWaitForAPaint) {
  struct Case {
    const char* name;
    std::function<void(HWND)> change;
    // The +1 where this is checked allows a pixel of slack.
    int rowsToPaint;  // at most this many rows' height waits for a paint
  };
  // Returns a change that inserts a row "Neu" at the given index.
  const auto insertAt = [](int index) {
    return [index](HWND list) {
      LVITEM item{};
      item.mask = LVIF_TEXT;
      item.iItem = index;
      item.pszText = const_cast<LPSTR>("Neu");
      Send(list, LVM_INSERTITEM, 0, &item);
    };
  };
  const Case cases[] = {
      {"a shown line deleted", [](HWND list) { Send(list, LVM_DELETEITEM, 13); }, 1},
      {"a line inserted among the shown ones", insertAt(13), 1},
      {"a line inserted below the shown ones", insertAt(55), 0},
      {"scrolled down by a row", [](HWND list) { Send(list, WM_VSCROLL, SB_LINEDOWN); }, 1},
      {"scrolled up by a row", [](HWND list) { Send(list, WM_VSCROLL, SB_LINEUP); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh list so that cases cannot affect one another.
    ShowSixtyRowsFromTheTenth();
    ASSERT_EQ(Top(), 10);
    const int rowHeight = ItemRect(0).bottom - ItemRect(0).top;
    c.change(list);
    RECT waiting{};
    // FALSE only reads the waiting area without erasing it.
    GetUpdateRect(list, &waiting, FALSE);
    EXPECT_LE(waiting.bottom - waiting.top, c.rowsToPaint * rowHeight + 1);
    Pump();
    const std::vector<COLORREF> moved = Pixels();
    InvalidateRect(list, nullptr, TRUE);
    Pump();
    // The pixels after the partial paint must match a full repaint, so moved rows kept the right
    // pixels.
    EXPECT_EQ(moved, Pixels());
  }
}

// Rows that change far apart (a line gone at the top and the row selected
// in its place, a selection at the bottom) are painted without the rows
// between them, which keep even a mark drawn on them; a change of an item's
// data alone, which the list does not show, paints nothing.
TEST_F(ListViewTest, OnlyTheChangedRowsArePaintedNotTheRowsBetweenThem) {
  struct Case {
    const char* name;
    std::function<void(HWND, int top, int bottom)> change;
    bool paints;
  };
  const auto select = [](HWND list, int index) {
    LVITEM item = StateItem(LVIS_SELECTED, LVIS_SELECTED);
    Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), &item);
  };
  const Case cases[] = {
      {"the top line deleted and the new top selected",
       [&](HWND list, int top, int) {
         Send(list, LVM_DELETEITEM, static_cast<WPARAM>(top));
         select(list, top);
       },
       true},
      {"the top and the bottom row selected",
       [&](HWND list, int top, int bottom) {
         select(list, top);
         select(list, bottom);
       },
       true},
      {"an item's data set",
       [](HWND list, int top, int) {
         LVITEM item{};
         item.mask = LVIF_PARAM;
         item.iItem = top + 3;
         item.lParam = 77;
         Send(list, LVM_SETITEM, 0, &item);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowSixtyRowsFromTheTenth();
    // bottom is the last row shown in full.
    const int top = Top(), bottom = Top() + PerPage() - 1;
    c.change(list, top, bottom);
    RECT waiting;
    // Whether anything waits for a paint must match the case: setting only an item's data paints
    // nothing.
    ASSERT_EQ(GetUpdateRect(list, &waiting, FALSE) != FALSE, c.paints);
    const RECT middle = ItemRect((top + bottom) / 2);
    const POINT mark{middle.left + 2, (middle.top + middle.bottom) / 2};
    HDC dc = GetDC(list);
    const COLORREF before = GetPixel(dc, mark.x, mark.y);
    // A red mark on the middle row that survives the pump shows that the row was not repainted;
    // the old pixel is put back before comparing with a full paint.
    SetPixel(dc, mark.x, mark.y, RGB(255, 0, 0));
    Pump();
    EXPECT_EQ(GetPixel(dc, mark.x, mark.y), RGB(255, 0, 0));
    SetPixel(dc, mark.x, mark.y, before);
    ReleaseDC(list, dc);
    // What was painted in parts looks as the whole list painted anew.
    const std::vector<COLORREF> inParts = Pixels();
    InvalidateRect(list, nullptr, TRUE);
    Pump();
    EXPECT_EQ(inParts, Pixels());
  }
}

TEST_F(ListViewTest, SideScrollingMovesTheHeaderWithTheRows) {
  // 150 pixels is narrower than the 240 of the columns, so a horizontal scroll bar appears.
  Make(LVS_REPORT, RECT{0, 0, 150, 200});
  AddRows(2);
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL);
  // Scrolling 30 pixels to the side moves both the rows and the header window 30 to the left.
  Send(list, LVM_SCROLL, 30, 0);
  EXPECT_EQ(ItemRect(0).left, -30);
  RECT header;
  GetWindowRect(Header(), &header);
  POINT corner{header.left, header.top};
  ScreenToClient(list, &corner);
  EXPECT_EQ(corner.x, -30);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 30);
}

TEST_F(ListViewTest, ClicksSelectAndTellTheParent) {
  Make(LVS_REPORT);
  AddRows(5);
  const RECT second = ItemRect(1);
  // x 150 lies in the third column (140 to 240), so the click names column 2.
  const POINT inSecond{150, (second.top + second.bottom) / 2};
  Press(list, WM_LBUTTONDOWN, inSecond);
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(GetFocus(), list);
  ASSERT_FALSE(parent.heard.empty());
  EXPECT_EQ(parent.heard.back(), (Heard{NM_CLICK, 1, 2, -1}));  // the third column's cell

  // Ctrl adds to the selection; a click on no item lets all go.
  const RECT fourth = ItemRect(3);
  Press(list, WM_LBUTTONDOWN, {10, fourth.top + 1}, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(Send(list, LVM_GETSELECTEDCOUNT), 2);
  // y 190 lies below the five rows, on no item.
  Press(list, WM_LBUTTONDOWN, {10, 190});
  EXPECT_EQ(Send(list, LVM_GETSELECTEDCOUNT), 0);
  EXPECT_EQ(parent.heard.back(), (Heard{NM_CLICK, -1, 0, -1}));

  // A right click selects its item, then asks for the context menu.
  parent.heard.clear();
  Press(list, WM_RBUTTONDOWN, inSecond, MK_RBUTTON);
  Press(list, WM_RBUTTONUP, inSecond, 0);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(parent.heard.back().code, NM_RCLICK);
  // The right click sends the parent only one plain message, WM_CONTEXTMENU.
  EXPECT_EQ(parent.messages, (std::vector<UINT>{WM_CONTEXTMENU}));

  parent.heard.clear();
  Press(list, WM_LBUTTONDBLCLK, inSecond);
  EXPECT_EQ(parent.heard.back().code, NM_DBLCLK);
}

TEST_F(ListViewTest, SortingByCallbackKeepsStatesWithTheirItems) {
  AddRows(4);  // data 1000 .. 1003
  LVITEM select = StateItem(LVIS_SELECTED, LVIS_SELECTED);
  Send(list, LVM_SETITEMSTATE, 1, &select);
  // The third argument of LVM_SORTITEMS reaches the comparer as sign; -1 turns a - b into b - a,
  // which sorts the data from 1003 down to 1000.
  const auto descending = [](LPARAM a, LPARAM b, LPARAM sign) -> int { return static_cast<int>(sign * (a - b)); };
  // The unary + turns the lambda without captures into a plain function pointer.
  EXPECT_TRUE(Send(list, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(+descending)));
  EXPECT_EQ(Text(0, 0), "Zeile 3");
  EXPECT_EQ(Text(3, 0), "Zeile 0");
  // "Zeile 1" (data 1001) lands at index 2 and keeps its selection.
  EXPECT_EQ(Selected(), 2);  // "Zeile 1" went to index 2 with its selection
  // Sorting without a comparer fails.
  EXPECT_FALSE(Send(list, LVM_SORTITEMS, 0, 0));
}

TEST_F(ListViewTest, ASortedListPlacesNewItemsByTheirText) {
  const auto insert = [this](const char* text) {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;  // the place asked for does not count
    item.pszText = const_cast<LPSTR>(text);
    return Send(list, LVM_INSERTITEM, 0, &item);
  };
  const auto texts = [this] {
    std::vector<std::string> all;
    for (int i = 0; i < Send(list, LVM_GETITEMCOUNT); ++i) all.push_back(Text(i, 0));
    return all;
  };
  Make(LVS_REPORT | LVS_SORTASCENDING);
  for (const char* text : {"qridimg.so", "Beta", "alpha", "ALPHA", ""}) insert(text);
  // The order ignores case, and the empty text comes first; "alpha" stays before "ALPHA" because
  // it was inserted first.
  EXPECT_EQ(texts(), (std::vector<std::string>{"", "alpha", "ALPHA", "Beta", "qridimg.so"}));
  // "b" goes before "Beta" when case is ignored, after "", "alpha" and "ALPHA", so at index 3.
  EXPECT_EQ(insert("b"), 3);

  Make(LVS_REPORT | LVS_SORTDESCENDING);
  for (const char* text : {"b", "c", "a"}) insert(text);
  EXPECT_EQ(texts(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ListViewTest, VirtualItemsAskTheParentForTheShownTextsOnly) {
  Make(LVS_REPORT | LVS_OWNERDATA);
  parent.texts = [](int item, int column) { return "V" + std::to_string(item) + "/" + std::to_string(column); };
  // With LVS_OWNERDATA the list keeps only a count, and every text comes from parent.texts.
  EXPECT_TRUE(Send(list, LVM_SETITEMCOUNT, 100000, 0));
  EXPECT_EQ(Send(list, LVM_GETITEMCOUNT), 100000);
  EXPECT_EQ(Text(99999, 2), "V99999/2");
  LVITEM insert{};
  insert.mask = LVIF_TEXT;
  // Inserting items into such a list fails with -1.
  EXPECT_EQ(Send(list, LVM_INSERTITEM, 0, &insert), -1);

  parent.askedTexts = 0;
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  EXPECT_GT(parent.askedTexts, 0);
  // A paint asks at most for the rows of a page plus one row partly shown, three columns each.
  EXPECT_LE(parent.askedTexts, (PerPage() + 1) * 3);

  // The list keeps the states itself; a change to all is one notification.
  Key(VK_END);
  EXPECT_EQ(Focused(), 99999);
  // End scrolls the last row to the bottom of the page.
  EXPECT_EQ(Top(), 100000 - PerPage());
  parent.heard.clear();
  LVITEM none = StateItem(0, LVIS_SELECTED);
  // Index -1 applies the state to every item and sends one changing-changed pair, naming item -1.
  Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &none);
  EXPECT_EQ(parent.heard, (std::vector<Heard>{{LVN_ITEMCHANGING, -1, 0, -1}, {LVN_ITEMCHANGED, -1, 0, -1}}));
  EXPECT_EQ(Selected(), -1);
  // A list that keeps no items cannot sort them.
  EXPECT_FALSE(Send(list, LVM_SORTITEMS, 0, 0));
}

TEST_F(ListViewTest, TextCallbacksAreAskedOfTheParent) {
  parent.texts = [](int item, int) { return "gefragt " + std::to_string(item); };
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.pszText = LPSTR_TEXTCALLBACK;
  Send(list, LVM_INSERTITEM, 0, &item);
  EXPECT_EQ(Text(0, 0), "gefragt 0");
  // Only the first column was set as a callback, so column 1 is never asked of the parent.
  EXPECT_EQ(Text(0, 1), "");  // a sub-item never set keeps no text
}

TEST_F(ListViewTest, OwnerDrawnRowsAreMeasuredAndDrawnByTheParent) {
  // The height the parent answers when it is asked to measure the rows.
  parent.rowHeight = 30;
  Make(LVS_REPORT | LVS_OWNERDRAWFIXED);
  AddRows(3);
  const RECT first = ItemRect(0);
  EXPECT_EQ(first.bottom - first.top, 30);
  LVITEM select = StateItem(LVIS_SELECTED, LVIS_SELECTED);
  Send(list, LVM_SETITEMSTATE, 1, &select);
  parent.drawn.clear();
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  ASSERT_EQ(parent.drawn.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    const DRAWITEMSTRUCT& drawn = parent.drawn[i];
    EXPECT_EQ(drawn.CtlType, static_cast<UINT>(ODT_LISTVIEW));
    EXPECT_EQ(drawn.CtlID, static_cast<UINT>(kListId));
    EXPECT_EQ(drawn.itemID, i);
    // Each item's data is the lParam set by AddRows, 1000 plus its index.
    EXPECT_EQ(drawn.itemData, 1000u + i);
    EXPECT_EQ((drawn.itemState & ODS_SELECTED) != 0, i == 1) << i;
    EXPECT_EQ(drawn.rcItem.top, first.top + 30 * static_cast<int>(i));
  }
  // What the parent drew is what shows.
  HDC dc = GetDC(list);
  // y 45 lies in row 1 (30 to 60), which is selected and drawn in the highlight colour; y 15 lies
  // in row 0, drawn in the info background.
  EXPECT_EQ(GetPixel(dc, 50, first.top + 45), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(dc, 50, first.top + 15), GetSysColor(COLOR_INFOBK));
  ReleaseDC(list, dc);

  // A change of place asks for the height again, even when nothing moved.
  parent.rowHeight = 20;
  // The size stays at 300 by 200, and still the list asks for the row height again, now 20.
  WINDOWPOS place{list, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
  Send(list, WM_WINDOWPOSCHANGED, 0, &place);
  const RECT again = ItemRect(0);
  EXPECT_EQ(again.bottom - again.top, 20);
}

TEST_F(ListViewTest, BadIndexesAndColumnsFail) {
  AddRows(2);
  RECT rect{LVIR_BOUNDS, 0, 0, 0};
  // Only indexes 0 and 1 exist, so 2 and -1 fail, and so does the unknown part 99.
  EXPECT_FALSE(Send(list, LVM_GETITEMRECT, 2, &rect));
  EXPECT_FALSE(Send(list, LVM_GETITEMRECT, static_cast<WPARAM>(-1), &rect));
  RECT bad{99, 0, 0, 0};
  EXPECT_FALSE(Send(list, LVM_GETITEMRECT, 0, &bad));
  // Column 3 lies past the three columns 0 to 2.
  RECT column{LVIR_BOUNDS, 3, 0, 0};
  EXPECT_FALSE(Send(list, LVM_GETSUBITEMRECT, 0, &column));
  EXPECT_FALSE(Send(list, LVM_ENSUREVISIBLE, 2, FALSE));
  EXPECT_FALSE(Send(list, LVM_SETCOLUMNWIDTH, 3, 50));
  EXPECT_EQ(Send(list, LVM_GETCOLUMNWIDTH, 3), 0);
  EXPECT_FALSE(Send(list, LVM_DELETECOLUMN, 3));
  EXPECT_EQ(Send(list, LVM_GETITEMSTATE, 5, LVIS_SELECTED), 0);
  LVITEM state = StateItem(LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_FALSE(Send(list, LVM_SETITEMSTATE, 2, &state));
  EXPECT_EQ(Send(list, LVM_GETNEXTITEM, 7, LVNI_ALL), -1);
  // An unknown image list kind gives 0.
  EXPECT_EQ(Send(list, LVM_SETIMAGELIST, 5, 0), 0);
  LVHITTESTINFO hit{};
  hit.pt = POINT{10, 190};
  // y 190 is inside the client area but below the rows; y 400 lies below the client area itself.
  EXPECT_EQ(Send(list, LVM_HITTEST, 0, &hit), -1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_NOWHERE));
  hit.pt = POINT{10, 400};
  EXPECT_EQ(Send(list, LVM_HITTEST, 0, &hit), -1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_BELOW));
  EXPECT_EQ(Send(Header(), HDM_GETITEMRECT, 3, &rect), FALSE);
}

TEST_F(ListViewTest, SmallImagesShowBeforeTheFirstText) {
  HIMAGELIST images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 1, 1);
  // A magenta square 16 pixels wide with a green square from 4 to 12, magenta being the colour
  // masked out.
  HBITMAP picture = layer::testing::FilledBitmap(16, 16, RGB(255, 0, 255), {{RECT{4, 4, 12, 12}, RGB(0, 128, 0)}});
  ASSERT_EQ(ImageList_AddMasked(images, picture, RGB(255, 0, 255)), 0);
  Send(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.pszText = const_cast<LPSTR>("Bild");
  item.iImage = 0;
  Send(list, LVM_INSERTITEM, 0, &item);
  UpdateWindow(list);
  const RECT icon = ItemRect(0, LVIR_ICON);
  const RECT label = ItemRect(0, LVIR_LABEL);
  EXPECT_EQ(label.left, icon.right);
  // The icon part is the 16 pixels of the image plus 2 more.
  EXPECT_EQ(icon.right - icon.left, 18);
  HDC dc = GetDC(list);
  const int middle = (icon.top + icon.bottom) / 2;
  // The image is drawn 2 pixels in from the icon part's left, so +8 lands inside the green square
  // and +1 on masked magenta, which shows the window colour.
  EXPECT_EQ(GetPixel(dc, icon.left + 2 + 8, middle), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(dc, icon.left + 2 + 1, middle), GetSysColor(COLOR_WINDOW));  // the mask colour is left out
  ReleaseDC(list, dc);
  DestroyWindow(list);
  // Cleared so that a later Make does not destroy the list a second time.
  list = nullptr;
  ImageList_Destroy(images);
  DeleteObject(picture);
}

}  // namespace
