// A program's windows as a tool outside sees them: the controls with their
// texts, items and states, and the texts the windows' drawing left on the
// screen, where a person reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "comctl/tests/ListTestParent.h"
#include "ipc/WindowDescription.h"

namespace {

using layer::testing::TestParent;

// Each field has a fixed position: 0 is the kind, 3 the class name, 4 the pointer shape's id, 5
// the flags, 6 and 7 the left and top in screen pixels, 10 the text, and 11 onward any further
// texts. Describe keeps only lines with at least 11 fields, so these accessors stay in range. Left
// and Top use std::stoi, which throws if the field is not a number.
struct Line {
  std::vector<std::string> fields;
  const std::string& Kind() const { return fields[0]; }
  const std::string& Flags() const { return fields[5]; }
  const std::string& Text() const { return fields[10]; }
  int Left() const { return std::stoi(fields[6]); }
  int Top() const { return std::stoi(fields[7]); }
};

// An empty description, as for a destroyed window, yields no lines.
std::vector<Line> Describe(HWND window) {
  std::vector<Line> lines;
  std::istringstream in(layer::ipc::DescribeOwnWindow(window));
  for (std::string text; std::getline(in, text);) {
    Line line{layer::ipc::SplitDescriptionLine(text)};
    // A short line fails the test but is still dropped, so later indexing never goes past the end.
    EXPECT_GE(line.fields.size(), 11u) << text;
    if (line.fields.size() >= 11) lines.push_back(line);
  }
  return lines;
}

// Texts come out in description order, so callers can compare whole sequences, such as the columns
// of a view followed by those of its header.
std::vector<std::string> TextsOf(const std::vector<Line>& lines, const std::string& kind) {
  std::vector<std::string> texts;
  for (const auto& line : lines)
    if (line.Kind() == kind) texts.push_back(line.Text());
  return texts;
}

// The pointer points into the caller's vector and is valid only while that vector lives unchanged.
// Callers that dereference it without checking rely on the line being there.
const Line* Find(const std::vector<Line>& lines, const std::string& kind, const std::string& text) {
  for (const auto& line : lines)
    if (line.Kind() == kind && line.Text() == text) return &line;
  return nullptr;
}

// Drains the thread's queue, including pending paints, so windows have drawn before they are
// described or drawn over.
void DispatchWaiting() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

}  // namespace

TEST(WindowDescriber, ControlsShowTheirTextsItemsAndStates) {
  TestParent parent;
  HWND check = parent.Child("Button", BS_AUTOCHECKBOX, RECT{10, 10, 150, 30}, 11);
  SetWindowText(check, "Keine Preise");
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  HWND list = parent.Child("ListBox", LBS_NOTIFY, RECT{10, 40, 150, 120}, 12);
  // The second item holds a byte above 0x7F in the ANSI code page, and the check below expects it
  // as a two-byte UTF-8 sequence.
  for (const char* item : {"Eins", "Zw\xF6lf"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  HWND view = parent.Child(WC_LISTVIEW, LVS_REPORT, RECT{160, 10, 390, 150}, 13);
  // The initializer is mask, format 0, width 80, text, cchTextMax 0 and sub-item 0. The second
  // column reuses the struct with only the text changed.
  LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPSTR>("Teil"), 0, 0};
  SendMessage(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  column.pszText = const_cast<LPSTR>("Preis");
  SendMessage(view, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
  LVITEMA row{};
  row.mask = LVIF_TEXT;
  row.pszText = const_cast<LPSTR>("4711");
  SendMessage(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));
  // Sub-item 1 of item 0 gets its text through LVM_SETITEMTEXTA, whose wParam 0 is the row index.
  row.iSubItem = 1;
  row.pszText = const_cast<LPSTR>("12,50");
  SendMessage(view, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&row));
  HWND bar = parent.Child(STATUSCLASSNAME, 0, RECT{}, 14);
  SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("Bereit"));
  SetFocus(list);
  DispatchWaiting();

  auto lines = Describe(parent.handle);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].Kind(), "window");
  // The first line describes the window passed in, carrying its title.
  EXPECT_EQ(lines[0].Text(), "Eltern");
  const Line* box = Find(lines, "window", "Keine Preise");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->fields[3], "Button");
  EXPECT_EQ(box->Flags(), "vec");
  EXPECT_EQ(TextsOf(lines, "item"), (std::vector<std::string>{"Eins", "Zw\xC3\xB6lf"}));  // in UTF-8
  EXPECT_EQ(Find(lines, "item", "Zw\xC3\xB6lf")->Flags(), "s");
  EXPECT_EQ(TextsOf(lines, "column"), (std::vector<std::string>{"Teil", "Preis", "Teil", "Preis"}));  // the view, its header
  const Line* first = Find(lines, "row", "4711");
  ASSERT_NE(first, nullptr);
  // A row line carries the item's text at field 10 and each sub-item's text after it, so one
  // sub-item makes 12 fields.
  EXPECT_EQ(first->fields.size(), 12u);
  EXPECT_EQ(first->fields[11], "12,50");
  EXPECT_NE(Find(lines, "part", "Bereit"), nullptr);
  // What the controls drew is where they stand on the screen.
  const Line* drawnItem = Find(lines, "text", "Eins");
  ASSERT_NE(drawnItem, nullptr);
  // Drawn texts are reported in screen pixels, so the list's window rectangle is taken in screen
  // pixels too.
  RECT listPlace;
  GetWindowRect(list, &listPlace);
  EXPECT_GE(drawnItem->Left(), listPlace.left);
  EXPECT_GE(drawnItem->Top(), listPlace.top);
  EXPECT_NE(Find(lines, "window", "")->Flags().find('v'), std::string::npos);
}

TEST(WindowDescriber, AWindowThatIsGoneDescribesAsNothing) {
  // The handle is kept past the end of the TestParent's scope and is no longer a window when
  // described.
  HWND gone;
  {
    TestParent parent;
    gone = parent.handle;
  }
  EXPECT_EQ(layer::ipc::DescribeOwnWindow(gone), "");
}

// The pointer's shape is what a person sees over a bar that drags: the
// system's shapes by their ids, a program's own picture as 0.
TEST(WindowDescriber, ThePointersShapeComesWithTheTopLevelWindow) {
  TestParent parent;
  HWND child = CreateWindowEx(0, "Static", "Kind", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.handle, nullptr, nullptr, nullptr);
  SetCursorPos(30, 40);
  // SetCursor returns the previous shape, which is restored at the end so later tests see the
  // pointer unchanged.
  HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
  std::vector<Line> lines = Describe(parent.handle);
  std::vector<const Line*> cursors;
  for (const auto& line : lines)
    if (line.Kind() == "cursor") cursors.push_back(&line);
  ASSERT_EQ(cursors.size(), 1u) << "one pointer, with the top-level window only";
  // A system shape's id is written as the decimal value of its resource identifier.
  EXPECT_EQ(cursors[0]->fields[4], std::to_string(reinterpret_cast<UINT_PTR>(IDC_SIZEWE)));
  // The position is the one SetCursorPos set, in screen pixels.
  EXPECT_EQ(cursors[0]->Left(), 30);
  EXPECT_EQ(cursors[0]->Top(), 40);
  SetCursor(LoadCursor(nullptr, IDC_SIZENS));
  for (const auto& line : Describe(parent.handle))
    if (line.Kind() == "cursor") {
      EXPECT_EQ(line.fields[4], std::to_string(reinterpret_cast<UINT_PTR>(IDC_SIZENS)));
    }
  // Describing a child window gives no pointer line.
  for (const auto& line : Describe(child)) EXPECT_NE(line.Kind(), "cursor");
  SetCursor(before);
}

namespace {

// The texts drawn on a window as "text@left,top" in its own pixels.
std::vector<std::string> DrawnTextsAt(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  std::vector<std::string> found;
  for (const auto& line : Describe(window))
    if (line.Kind() == "text")
      found.push_back(line.Text() + "@" + std::to_string(line.Left() - place.left) + "," +
                      std::to_string(line.Top() - place.top));
  return found;
}

}  // namespace

// The drawn texts follow the pixels: what covers a text takes it away, what
// copies or scrolls it carries it along.
TEST(WindowDescriber, DrawnTextsFollowWhatHappensToThePixels) {
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    std::vector<std::string> expected;  // text @ left,top in the window's client area
  };
  // The character count comes from strlen, so each text is drawn in full.
  auto textAt = [](HDC dc, int x, int y, const char* text) { TextOut(dc, x, y, text, static_cast<int>(strlen(text))); };
  const std::vector<Case> cases{
      {"a drawn text stays where it was drawn", [&](HDC dc) { textAt(dc, 20, 30, "Messer"); }, {"Messer@20,30"}},
      {"a fill over its middle takes it away",
       [&](HDC dc) {
         textAt(dc, 20, 30, "Messer");
         // The fill spans 0..200 by 0..100 and so covers the text that starts at 20,30.
         RECT area{0, 0, 200, 100};
         FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
       },
       {}},
      {"a fill beside it leaves it",
       [&](HDC dc) {
         textAt(dc, 20, 30, "Messer");
         // The fill starts at y 80, below the text whose top is at y 30.
         RECT area{0, 80, 200, 100};
         FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
       },
       {"Messer@20,30"}},
      {"a text drawn over it takes its place",
       [&](HDC dc) {
         textAt(dc, 20, 30, "Messer");
         // Same position as the first text, so the second takes its place.
         textAt(dc, 20, 30, "Gabel");
       },
       {"Gabel@20,30"}},
      {"a copy from a memory bitmap carries it to the copy's place",
       [&](HDC dc) {
         HDC memory = CreateCompatibleDC(dc);
         HBITMAP bitmap = CreateCompatibleBitmap(dc, 100, 40);
         HGDIOBJ old = SelectObject(memory, bitmap);
         RECT all{0, 0, 100, 40};
         FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
         // Drawn at 5,10 in the bitmap and copied to 50,60, the text lands at 55,70.
         textAt(memory, 5, 10, "Motor");
         BitBlt(dc, 50, 60, 100, 40, memory, 0, 0, SRCCOPY);
         // The old bitmap is selected back before the bitmap and the memory context are deleted.
         SelectObject(memory, old);
         DeleteObject(bitmap);
         DeleteDC(memory);
       },
       {"Motor@55,70"}},
  };
  for (const auto& test : cases) {
    // Each case gets a fresh window, so no text from an earlier case remains.
    TestParent parent;
    DispatchWaiting();
    HDC dc = GetDC(parent.handle);
    test.draw(dc);
    ReleaseDC(parent.handle, dc);
    EXPECT_EQ(DrawnTextsAt(parent.handle), test.expected) << test.name;
  }
}

TEST(WindowDescriber, ScrollingAWindowMovesItsTexts) {
  TestParent parent;
  DispatchWaiting();
  HDC dc = GetDC(parent.handle);
  TextOut(dc, 10, 100, "Holm", 4);
  ReleaseDC(parent.handle, dc);
  // With no rectangles the whole client area moves up 40, so the text at y 100 ends at y 60.
  ScrollWindowEx(parent.handle, 0, -40, nullptr, nullptr, nullptr, nullptr, 0);
  RECT place;
  GetWindowRect(parent.handle, &place);
  const auto lines = Describe(parent.handle);
  const Line* moved = Find(lines, "text", "Holm");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Top() - place.top, 60);
}

// A list scrolls the rows below a deleted one up by a row: their texts go
// along, the one in the deleted row's place goes, and the last row's text
// stays where its pixels stay until that row is painted.
TEST(WindowDescriber, RowsScrolledUpTakeTheirTextsAlong) {
  TestParent parent;
  DispatchWaiting();
  HDC dc = GetDC(parent.handle);
  TextOut(dc, 10, 20, "Welle", 5);
  TextOut(dc, 10, 40, "Nabe", 4);
  TextOut(dc, 10, 60, "Sechskantschraube M10", 21);
  ReleaseDC(parent.handle, dc);
  // The band from y 40 to 80 moves up 20, clipped to y 20..80. Nabe goes from 40 to 20 over Welle,
  // and the long text goes from 60 to 40. The strip from 60 to 80 is left unpainted, so the old
  // pixels at 60 keep their text.
  RECT rows{0, 40, 200, 80};
  RECT within{0, 20, 200, 80};
  ScrollWindowEx(parent.handle, 0, -20, &rows, &within, nullptr, nullptr, 0);
  std::vector<std::string> found = DrawnTextsAt(parent.handle);
  // The order of drawn texts is not fixed, so the list is sorted before it is compared.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"Nabe@10,20", "Sechskantschraube M10@10,40", "Sechskantschraube M10@10,60"}));
}
