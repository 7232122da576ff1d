#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Main/CImage.h"
#include "Main/CShiftScrollView.h"
#include "Main/PictureView.h"
#include "Main/res/ScreenLayoutIds.h"
#include "Main/tests/LinkFixture.h"
#include "Main/tests/PointerInput.h"
#include "user/Dialogs.h"
#include "user/MenuTracking.h"
#include "user/Menus.h"

namespace {

using varno::testing::FrameDef;

class NamesPicture : public PictureView {
 public:
  BOOL GetActiveHotspot(CString&, CString&) override { return FALSE; }
  void SelectHotspot(const CString& name) override { selected.push_back(static_cast<const char*>(name)); }
  void DeleteHotspots() override {}
  std::vector<std::string> selected;
};

// A part table whose body lies in a real client scroll view of the main
// window, which is the active window.
class ShiftScrollViewTest : public varno::testing::LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    frame = &TableFrame();
    CFrame& pictureFrame = Read({FrameDef("P").Text(28, "teil.bmp")});
    pictureFrame.m_children[0].Picture()->m_view = &picture;
    for (auto& each : frames) face.m_frames.push_back(std::move(each));
    frames.clear();
    ShowWindow(app.m_hMainWnd, SW_SHOW);
    SetActiveWindow(app.m_hMainWnd);
    view = new CClientScrollView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                             CWnd::FromHandle(app.m_hMainWnd), 59649));
    view->AttachFrame(frame);
    int slot = frame->m_children[0].view_slot;
    ASSERT_GT(slot, 0);
    frame->m_views[static_cast<size_t>(slot)] = view;
  }
  void TearDown() override {
    theGlobals.m_hs_connect_use_timer = FALSE;
    theGlobals.m_protmodus = 0;
    CShiftScrollView::ContextView() = nullptr;
    view->DestroyWindow();
    face.Clear();
    LinkFixture::TearDown();
  }
  CPoint RowPoint(int row, int column) { return At(PartOf(*frame, 0), row, column); }
  void Send(UINT message, CPoint at, WPARAM flags = 0) {
    SendMessage(view->m_hWnd, message, flags, MAKELPARAM(at.x, at.y));
  }
  void Input(UINT message, CPoint at) { varno::testing::PointerInput(*view, message, at); }
  void Click(UINT down, UINT up, WPARAM keys, CPoint at) { varno::testing::PointerClick(*view, down, up, keys, at); }
  void Key(UINT code) { SendMessage(view->m_hWnd, WM_KEYDOWN, code, 1); }
  // The context menu asked for from the keyboard (Shift+F10), closed at once.
  void KeysContextMenu(const std::function<void(HWND popup)>& whileOpen = nullptr) {
    layer::SetModalHook([&](HWND popup) {
      if (whileOpen) whileOpen(popup);
      EndMenu();
    });
    SendMessage(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(-1, -1));
    layer::SetModalHook(nullptr);
  }
  // The rows of the table drawn lit, by index.
  std::vector<int> LitRows() const {
    std::vector<int> lit;
    const CTablePart& part = PartOf(*frame, 0);
    for (int r = 0; r < part.RowCount(); ++r)
      if (part.Cell(r, 0)->m_selected != 0) lit.push_back(r);
    return lit;
  }

  CFrame* frame = nullptr;
  CClientScrollView* view = nullptr;
  NamesPicture picture;
};

TEST_F(ShiftScrollViewTest, TheCursorChoiceFollowsWhatLiesUnderThePointer) {
  Send(WM_MOUSEMOVE, RowPoint(0, 1));
  EXPECT_EQ(view->m_link_flags, 1 | 2);
  EXPECT_STREQ(view->m_part_text1, "1");
  EXPECT_EQ(view->CursorChoice(), 129);
  ASSERT_FALSE(shell.hints.empty());
  EXPECT_EQ(shell.hints.back(), "129:1:Motor");
  Send(WM_MOUSEMOVE, RowPoint(1, 1));
  EXPECT_EQ(view->CursorChoice(), 0);  // marked, but neither Ctrl nor order-list mode
  theGlobals.m_protmodus = 1;
  EXPECT_EQ(view->CursorChoice(), 130);
}

TEST_F(ShiftScrollViewTest, AClickOnALinkRowShowsItsKey) {
  Send(WM_MOUSEMOVE, RowPoint(0, 2));
  Send(WM_LBUTTONDOWN, RowPoint(0, 2), MK_LBUTTON);
  EXPECT_EQ(TakeKeyCommands(), (KeyCommands{{1, "MOT"}}));
  Send(WM_LBUTTONDOWN, RowPoint(1, 2), MK_LBUTTON);
  EXPECT_TRUE(TakeKeyCommands().empty());
}

TEST_F(ShiftScrollViewTest, TheConnectionFiresOnceAfterThePointerRested) {
  theGlobals.m_hs_connect_onoff = TRUE;
  theGlobals.m_hs_connect_use_timer = FALSE;
  Send(WM_MOUSEMOVE, RowPoint(0, 0));
  EXPECT_EQ(picture.selected, (std::vector<std::string>{"1"}));
  picture.selected.clear();
  theGlobals.m_hs_connect_use_timer = TRUE;
  Send(WM_MOUSEMOVE, RowPoint(1, 0));
  Send(WM_MOUSEMOVE, RowPoint(1, 1));
  EXPECT_TRUE(picture.selected.empty());
  EXPECT_TRUE(view->m_timer_running);
  SendMessage(view->m_hWnd, WM_TIMER, CShiftScrollView::kConnectTimer, 0);
  EXPECT_EQ(picture.selected, (std::vector<std::string>{"2"}));
  EXPECT_FALSE(view->m_timer_running);
}

// The keyboard walks the rows as the pointer does: the arrows move the
// current row, which lights its hotspot and shows its hint, and Return
// follows it as a click on it does.
TEST_F(ShiftScrollViewTest, ArrowsMoveTheCurrentRowAndReturnFollowsItAsAClickDoes) {
  theGlobals.m_hs_connect_onoff = TRUE;
  auto key = [this](UINT code) { SendMessage(view->m_hWnd, WM_KEYDOWN, code, 1); };
  view->SetFocus();
  key(VK_DOWN);
  EXPECT_STREQ(view->m_part_text1, "1");
  ASSERT_FALSE(shell.hints.empty());
  EXPECT_EQ(shell.hints.back(), "129:1:Motor");
  EXPECT_EQ(picture.selected, (std::vector<std::string>{"1"}));
  key(VK_RETURN);
  EXPECT_EQ(TakeKeyCommands(), (KeyCommands{{1, "MOT"}}));

  key(VK_DOWN);
  EXPECT_STREQ(view->m_part_text1, "2");
  key(VK_DOWN);
  EXPECT_STREQ(view->m_part_text1, "2") << "the last row stays the current one";
  key(VK_RETURN);
  EXPECT_TRUE(TakeKeyCommands().empty()) << "a row without a link leads nowhere";
  key(VK_UP);
  EXPECT_STREQ(view->m_part_text1, "1");
  theGlobals.m_hs_connect_onoff = FALSE;
}

TEST_F(ShiftScrollViewTest, ContextCommandsActOnTheContextViewAtItsLastPoint) {
  Send(WM_MOUSEMOVE, RowPoint(1, 1));
  CShiftScrollView::ContextView() = view;
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_COPY_ROW, 0);
  EXPECT_EQ(ClipboardText(), "2\tRM-2\tDeckel\r\n");
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_COPY_FIELD, 0);
  EXPECT_EQ(ClipboardText(), "RM-2");
}

// Shift+F10 or the context-menu key ask without a point: the menu opens at
// the current row, and its commands act on that row, wherever the pointer is.
TEST_F(ShiftScrollViewTest, AContextMenuFromTheKeyboardOpensAtTheCurrentRow) {
  auto key = [this](UINT code) { SendMessage(view->m_hWnd, WM_KEYDOWN, code, 1); };
  view->SetFocus();
  key(VK_DOWN);
  key(VK_DOWN);
  Send(WM_MOUSEMOVE, RowPoint(0, 1));
  RECT opened{};
  UINT branch = 0;
  layer::SetModalHook([&](HWND popup) {
    GetWindowRect(popup, &opened);
    auto* tracker = layer::menus::MenuTracker::Current();
    if (tracker != nullptr && !tracker->Levels().empty())
      branch = GetMenuState(tracker->Levels().front().menu, ID_CTX_BRANCH, MF_BYCOMMAND);
    EndMenu();
  });
  SendMessage(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(-1, -1));
  layer::SetModalHook(nullptr);

  CPoint row = RowPoint(1, 1);
  view->ClientToScreen(&row);
  EXPECT_NEAR(opened.top + GetSystemMetrics(SM_CYMENU) / 2, row.y, 10) << "the menu did not open at the current row";
  EXPECT_GT(opened.left, 0);
  EXPECT_TRUE(branch & MF_GRAYED) << "the current row leads nowhere, the row under the pointer does";
  EXPECT_EQ(CShiftScrollView::ContextView(), view);
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_COPY_ROW, 0);
  EXPECT_EQ(ClipboardText(), "2\tRM-2\tDeckel\r\n");
}

// Parts info asked for by the mouse on the second row, where the pointer
// came while the view did not hear it: while another window was active (the
// view lets moves pass then) before a click activated the viewer, or while
// an open menu held the pointer before a click beside the menu closed it.
// The right click at the same place opens the menu without the pointer
// having moved; the entry asks for that row, not for the one the pointer was
// on when the view heard it last.
TEST_F(ShiftScrollViewTest, ThePartsInfoEntryAsksForTheRowUnderThePointerThoughTheViewDidNotHearItComeThere) {
  SetWindowPos(app.m_hMainWnd, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  auto input = [this](UINT message, CPoint at, WPARAM keys = 0) {
    view->ClientToScreen(&at);
    layer::MouseInput(POINT{at.x, at.y}, message, keys);
  };
  auto click = [&](UINT down, UINT up, WPARAM keys, CPoint at) {
    input(down, at, keys);
    input(up, at);
    layer::PumpUntilIdle();
  };
  // The second row's first cell lies left of a menu opened on the first row's part number.
  const CPoint row1 = RowPoint(0, 1), row2 = RowPoint(1, 0);
  struct Way {
    const char* name;
    std::function<void()> comeToRow2;
  } ways[] = {
      {"while another window was active",
       [&] {
         HWND other = CreateWindow("VarnoKeyTarget", "order list", WS_POPUP | WS_VISIBLE, 2000, 0, 100, 100, nullptr,
                                   nullptr, nullptr, nullptr);
         SetActiveWindow(other);
         input(WM_MOUSEMOVE, row2);
         layer::PumpUntilIdle();
         click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, row2);
         EXPECT_EQ(GetActiveWindow(), app.m_hMainWnd);
         DestroyWindow(other);
       }},
      {"while a menu held it",
       [&] {
         layer::SetModalHook([&](HWND) {
           input(WM_MOUSEMOVE, row2);
           input(WM_LBUTTONDOWN, row2, MK_LBUTTON);  // beside the menu: it closes
           input(WM_LBUTTONUP, row2);
         });
         click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, row1);
         layer::SetModalHook(nullptr);
       }},
  };
  for (const Way& way : ways) {
    varno::testing::OrderListStandIn orderList;
    SetActiveWindow(app.m_hMainWnd);
    input(WM_MOUSEMOVE, row1);  // the part asked for before
    layer::PumpUntilIdle();
    way.comeToRow2();
    layer::SetModalHook([](HWND popup) {
      SendMessage(popup, WM_KEYDOWN, VK_DOWN, 0);  // the first entry: parts information
      SendMessage(popup, WM_KEYDOWN, VK_RETURN, 0);
    });
    click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, row2);
    layer::SetModalHook(nullptr);
    ASSERT_EQ(orderList.copies.size(), 1U) << way.name;
    EXPECT_EQ(orderList.copies[0].code, static_cast<ULONG_PTR>(PROTOCOL_CMD_PART_INFO)) << way.name;
    EXPECT_EQ(orderList.copies[0].bytes, std::string("RM-2\0\0", 6)) << way.name;
  }
}

// The keyboard chose the second row while the pointer rested on the first.
// The desktop telling the view again where the resting pointer is (after a
// menu closed over it, after a window came to the front under it) leaves the
// keyboard's row; the pointer moving, or a click where it rests, is the
// pointer's say again.
TEST_F(ShiftScrollViewTest, APointerThatHasNotMovedLeavesTheRowTheKeyboardChose) {
  SetWindowPos(app.m_hMainWnd, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  auto input = [this](UINT message, CPoint at, WPARAM keys = 0) {
    view->ClientToScreen(&at);
    layer::MouseInput(POINT{at.x, at.y}, message, keys);
    layer::PumpUntilIdle();
  };
  auto key = [this](UINT code) { SendMessage(view->m_hWnd, WM_KEYDOWN, code, 1); };
  const CPoint row1 = RowPoint(0, 1);
  const std::string firstRow = "1\tRM-1\tMotor\r\n", secondRow = "2\tRM-2\tDeckel\r\n";
  struct Then {
    const char* name;
    std::function<void()> happens;
    std::string copied;
  } cases[] = {
      {"the desktop reports the resting pointer", [&] { input(WM_MOUSEMOVE, row1); }, secondRow},
      {"the pointer moves", [&] { input(WM_MOUSEMOVE, CPoint(row1.x + 1, row1.y)); }, firstRow},
      {"a right click where the pointer rests",
       [&] {
         layer::SetModalHook([](HWND) { EndMenu(); });
         input(WM_RBUTTONDOWN, row1, MK_RBUTTON);
         input(WM_RBUTTONUP, row1);
         layer::SetModalHook(nullptr);
       },
       firstRow},
  };
  for (const Then& then : cases) {
    SetActiveWindow(app.m_hMainWnd);
    input(WM_MOUSEMOVE, CPoint(row1.x - 1, row1.y));
    input(WM_MOUSEMOVE, row1);
    view->SetFocus();
    key(VK_DOWN);
    key(VK_DOWN);
    then.happens();
    EXPECT_EQ(GetFocus(), view->m_hWnd) << then.name;
    CShiftScrollView::ContextView() = view;
    SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_COPY_ROW, 0);
    EXPECT_EQ(ClipboardText(), then.copied) << then.name;
    key(VK_UP);
    key(VK_UP);
  }
}

// The keyboard chose the first row while the pointer rested on the second.
// The context menu asked for from the keyboard then opens at the current
// row, is about it and lights it while it is open: the keyboard's row where
// the pointer only moved, the row a press chose where the pointer pressed.
TEST_F(ShiftScrollViewTest, APressOnARowMakesItTheCurrentRowOfTheKeys) {
  SetWindowPos(app.m_hMainWnd, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  const CPoint row2 = RowPoint(1, 1);
  const std::string texts[] = {"1\tRM-1\tMotor\r\n", "2\tRM-2\tDeckel\r\n"};
  struct Then {
    const char* name;
    std::function<void()> happens;
    int row;
  } cases[] = {
      {"the desktop reports the resting pointer", [&] { Input(WM_MOUSEMOVE, row2); }, 0},
      {"the pointer moves on the second row", [&] { Input(WM_MOUSEMOVE, row2 + CSize(1, 0)); }, 0},
      {"a left click on the second row", [&] { Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, row2); }, 1},
      {"a right click on the second row",
       [&] {
         layer::SetModalHook([](HWND) { EndMenu(); });
         Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, row2);
         layer::SetModalHook(nullptr);
       },
       1},
  };
  for (const Then& then : cases) {
    SetActiveWindow(app.m_hMainWnd);
    Input(WM_MOUSEMOVE, row2 - CSize(1, 0));
    Input(WM_MOUSEMOVE, row2);
    view->SetFocus();
    Key(VK_UP);
    Key(VK_UP);
    then.happens();
    RECT opened{};
    std::vector<int> litWhileOpen;
    KeysContextMenu([&](HWND popup) {
      GetWindowRect(popup, &opened);
      litWhileOpen = LitRows();
    });
    CPoint row = RowPoint(then.row, 1);
    view->ClientToScreen(&row);
    EXPECT_NEAR(opened.top + GetSystemMetrics(SM_CYMENU) / 2, row.y, 10) << then.name << ": the menu opened elsewhere";
    EXPECT_EQ(litWhileOpen, std::vector<int>{then.row}) << then.name << ": the rows lit while the menu was open";
    SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_COPY_ROW, 0);
    EXPECT_EQ(ClipboardText(), texts[then.row]) << then.name << ": the menu acted on another row";
  }
}

// A table that never had the keys: a click on its second row makes it the
// current row, where the keys' context menu opens, lit, and from which Up
// goes on.
TEST_F(ShiftScrollViewTest, AClickGivesATableThatNeverHadTheKeysItsCurrentRow) {
  SetWindowPos(app.m_hMainWnd, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, RowPoint(1, 1));
  RECT opened{};
  std::vector<int> litWhileOpen;
  KeysContextMenu([&](HWND popup) {
    GetWindowRect(popup, &opened);
    litWhileOpen = LitRows();
  });
  CPoint row = RowPoint(1, 1);
  view->ClientToScreen(&row);
  EXPECT_NEAR(opened.top + GetSystemMetrics(SM_CYMENU) / 2, row.y, 10) << "the menu did not open at the clicked row";
  EXPECT_EQ(litWhileOpen, std::vector<int>{1});
  Key(VK_UP);
  EXPECT_STREQ(view->m_part_text1, "1") << "Up did not go on from the clicked row";
}

// The keyboard's row goes dark under the light of its context menu, which
// goes with the menu, and while another window is active. With the pointer
// resting where it was, the row is lit again once the view has the keyboard
// in its active window again.
TEST_F(ShiftScrollViewTest, TheKeyboardsRowIsLitAgainWhenTheTableHasTheKeyboardAgain) {
  SetWindowPos(app.m_hMainWnd, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  struct After {
    const char* name;
    std::function<void()> happened;
  } cases[] = {
      {"the keys' context menu closed", [&] { KeysContextMenu(); }},
      {"another window was active",
       [&] {
         HWND other = CreateWindow("VarnoKeyTarget", "order list", WS_POPUP | WS_VISIBLE, 2000, 0, 100, 100, nullptr,
                                   nullptr, nullptr, nullptr);
         SetActiveWindow(other);
         EXPECT_EQ(LitRows(), std::vector<int>{}) << "lit while another window is active";
         SetActiveWindow(app.m_hMainWnd);
         view->SetFocus();  // as the frame window gives the keyboard back to its view
         DestroyWindow(other);
       }},
  };
  for (const After& after : cases) {
    SetActiveWindow(app.m_hMainWnd);
    Input(WM_MOUSEMOVE, RowPoint(0, 1));
    view->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);
    after.happened();
    EXPECT_EQ(LitRows(), std::vector<int>{1}) << "after " << after.name;
  }
}

// The table's context menu brings the order list up, as the picture's does.
TEST_F(ShiftScrollViewTest, TheOrderListEntryShowsTheOrderList) {
  varno::testing::OrderListStandIn orderList;
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_ORDER_LIST, 0);
  using Commands = std::vector<std::pair<WPARAM, LPARAM>>;
  EXPECT_EQ(orderList.TakeCommands(),
            (Commands{{PROTOCOL_CMD_VIEWER_WINDOW, reinterpret_cast<LPARAM>(app.m_hMainWnd)}, {PROTOCOL_CMD_SHOW, 0}}));
}

}  // namespace
