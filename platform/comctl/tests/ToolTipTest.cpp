#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comctl/tests/ListTestParent.h"
#include "testing/ScreenStandIn.h"
#include "win32/Clock.h"

namespace {

using layer::testing::Heard;
using layer::testing::Pump;
using layer::testing::TestParent;

constexpr UINT_PTR kToolId = 5;

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(TTS_ALWAYSTIP); }
  void TearDown() override {
    if (IsWindow(tip)) DestroyWindow(tip);
    if (IsWindow(other)) DestroyWindow(other);
  }

  // A second window of the program, to take the activation.
  void MakeOther() {
    other = CreateWindowEx(0, "ComctlTestParent", "Anderes", WS_POPUP | WS_VISIBLE, 500, 10, 50, 50, nullptr, nullptr,
                           nullptr, nullptr);
  }

  void Make(DWORD style) {
    if (tip) DestroyWindow(tip);
    tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0, parent.handle, nullptr,
                         nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 200);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 3000);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_RESHOW, 50);
    AddTool(kToolId, RECT{10, 10, 60, 40}, "Hallo");
  }

  void AddTool(UINT_PTR id, RECT rect, LPCSTR text, UINT flags = 0, HWND owner = nullptr) {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.uFlags = flags;
    info.hwnd = owner ? owner : parent.handle;
    info.uId = id;
    info.rect = rect;
    info.lpszText = const_cast<LPSTR>(text);
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
  }

  void Relay(UINT message, POINT at, HWND window = nullptr) {
    MSG msg{window ? window : parent.handle, message, 0, MAKELPARAM(at.x, at.y), GetTickCount(), at};
    POINT screen = at;
    ClientToScreen(msg.hwnd, &screen);
    layer::SetCursorPosition(screen);
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }

  void Wait(DWORD milliseconds) {
    clock.Advance(milliseconds);
    Pump();
  }

  bool Shown() { return IsWindowVisible(tip) != FALSE; }
  SIZE TipSize() {
    RECT rect;
    GetWindowRect(tip, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  }

  layer::ManualClock clock;
  layer::ScopedClock scopedClock{clock};
  TestParent parent;
  HWND tip = nullptr;
  HWND other = nullptr;
};

TEST_F(ToolTipTest, TheTipShowsAfterTheInitialDelayAndGoesAfterTheAutoPop) {
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(199);
  EXPECT_FALSE(Shown());
  Relay(WM_MOUSEMOVE, {25, 22});  // moving within the tool keeps the time running
  Wait(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(parent.Codes([](UINT code) { return code == TTN_SHOW || code == TTN_POP; }), (std::vector<UINT>{TTN_SHOW}));
  // Below the pointer, as large as the text with its frame.
  RECT place;
  GetWindowRect(tip, &place);
  POINT pointer;
  GetCursorPos(&pointer);
  EXPECT_EQ(place.left, pointer.x);
  EXPECT_GT(place.top, pointer.y);
  HDC dc = GetDC(tip);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE text{};
  GetTextExtentPoint32(dc, "Hallo", 5, &text);
  SelectObject(dc, old);
  ReleaseDC(tip, dc);
  EXPECT_EQ(TipSize().cx, text.cx + 6);
  EXPECT_EQ(TipSize().cy, text.cy + 6);

  Wait(2999);
  EXPECT_TRUE(Shown());
  Wait(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(parent.Codes([](UINT code) { return code == TTN_SHOW || code == TTN_POP; }),
            (std::vector<UINT>{TTN_SHOW, TTN_POP}));
}

// Near the edges of a screen beside the primary one the tip stays on that
// screen: left of the pointer at its right edge, above the pointer at its
// bottom edge. The screen right of the primary one ends at 2304,1024.
TEST_F(ToolTipTest, TheTipStaysOnThePointersScreen) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  SetWindowPos(parent.handle, nullptr, 2234, 974, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  Relay(WM_MOUSEMOVE, {55, 35});
  Wait(200);
  ASSERT_TRUE(Shown());
  RECT place;
  GetWindowRect(tip, &place);
  POINT pointer;
  GetCursorPos(&pointer);
  EXPECT_EQ(place.right, 2304);
  EXPECT_EQ(place.bottom, pointer.y);
  EXPECT_GT(place.left, 1024);
}

TEST_F(ToolTipTest, LeavingTheToolOrPressingAButtonHidesTheTip) {
  AddTool(kToolId + 1, RECT{100, 10, 150, 40}, "Nachbar");
  struct Case {
    const char* name;
    UINT message;
    POINT at;
  };
  const Case cases[] = {
      {"pointer off every tool", WM_MOUSEMOVE, {80, 80}},
      {"left button", WM_LBUTTONDOWN, {20, 20}},
      {"right button", WM_RBUTTONDOWN, {20, 20}},
  };
  for (const Case& test : cases) {
    Relay(WM_MOUSEMOVE, {20, 20});
    Wait(200);
    ASSERT_TRUE(Shown()) << test.name;
    Relay(test.message, test.at);
    EXPECT_FALSE(Shown()) << test.name;
    Wait(1000);
    EXPECT_FALSE(Shown()) << test.name;  // resting on does not bring it back
    Relay(WM_MOUSEMOVE, {200, 200});
  }
  // From one tool to the next a tip that just went comes back sooner.
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(200);
  Relay(WM_MOUSEMOVE, {110, 20});
  EXPECT_FALSE(Shown());
  Wait(50);
  EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, TextsByCallbackAreAskedOfTheToolsWindow) {
  AddTool(kToolId + 1, RECT{100, 10, 150, 40}, LPSTR_TEXTCALLBACK);
  parent.tipText = "gefragt";
  Relay(WM_MOUSEMOVE, {110, 20});
  Wait(200);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(parent.heard.front(), (Heard{TTN_NEEDTEXT, static_cast<int>(kToolId + 1), 0, -1}));

  // No text, no tip.
  parent.tipText.clear();
  Relay(WM_MOUSEMOVE, {200, 200});
  Relay(WM_MOUSEMOVE, {110, 20});
  Wait(1000);
  EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, WholeWindowsAreToolsWhereverThePointerIs) {
  HWND child = parent.Child("Static", 0, RECT{200, 100, 260, 140}, 9);
  AddTool(reinterpret_cast<UINT_PTR>(child), RECT{}, LPSTR_TEXTCALLBACK, TTF_IDISHWND);
  parent.tipText = "Fenster";
  Relay(WM_MOUSEMOVE, {55, 35}, child);
  Wait(200);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(parent.heard.front().item, static_cast<int>(reinterpret_cast<UINT_PTR>(child)));
}

TEST_F(ToolTipTest, DeactivatedTipsStayHidden) {
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(200);
  ASSERT_TRUE(Shown());
  SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(Shown());
  Wait(1000);
  EXPECT_FALSE(Shown());
  SendMessage(tip, TTM_ACTIVATE, TRUE, 0);  // still on the tool: it comes back
  Wait(200);
  EXPECT_TRUE(Shown());
}

TEST_F(ToolTipTest, WithoutAlwaysTipOnlyTheActiveWindowsToolsShowTips) {
  Make(0);
  MakeOther();
  SetActiveWindow(other);
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(1000);
  EXPECT_FALSE(Shown());
  SetActiveWindow(parent.handle);
  Relay(WM_MOUSEMOVE, {200, 200});
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(1000);
  EXPECT_TRUE(Shown());
}

// A shown tip goes once the person no longer rests on its tool: the pointer
// went off it to where no move is relayed, or the tool's window went out of
// use (disabled for a modal dialog, another window or program activated).
// Until then it stays, up to the auto-pop time.
TEST_F(ToolTipTest, TheTipGoesWhenThePointerLeavesOrItsWindowGoesOutOfUse) {
  MakeOther();
  struct Case {
    const char* name;
    std::function<void()> change;
    DWORD within;  // the time the tip may take to notice
  };
  const Case cases[] = {
      {"pointer moved off unrelayed", [] { layer::SetCursorPosition(POINT{300, 250}); }, 100},
      {"window disabled", [&] { EnableWindow(parent.handle, FALSE); }, 100},
      {"another window activated", [&] { SetActiveWindow(other); }, 100},
      {"the program deactivated", [] { SetActiveWindow(nullptr); }, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EnableWindow(parent.handle, TRUE);
    SetActiveWindow(parent.handle);
    Relay(WM_MOUSEMOVE, {200, 200});
    Wait(1000);
    Relay(WM_MOUSEMOVE, {20, 20});
    Wait(200);
    ASSERT_TRUE(Shown());
    Wait(1000);
    EXPECT_TRUE(Shown());
    test.change();
    Wait(test.within);
    EXPECT_FALSE(Shown());
  }
  // Back on the tool after it left unseen, the pointer brings the tip again.
  EnableWindow(parent.handle, TRUE);
  SetActiveWindow(parent.handle);
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(100);
  layer::SetCursorPosition(POINT{300, 250});
  Wait(100);
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(200);
  EXPECT_TRUE(Shown());
}

// A tip shows only while the tool's window is in use as it was when the
// pointer came: none comes once a modal dialog disabled the window or
// another window took the activation meanwhile. A window disabled all along
// shows tips only when told to show them always.
TEST_F(ToolTipTest, AWindowOutOfUseShowsNoTip) {
  MakeOther();
  struct Case {
    const char* name;
    DWORD style;
    std::function<void()> before;  // when the pointer comes
    std::function<void()> during;  // while it rests
    bool shows;
  };
  const auto nothing = [] {};
  const auto disable = [&] { EnableWindow(parent.handle, FALSE); };
  const Case cases[] = {
      {"disabled all along", 0, disable, nothing, false},
      {"disabled all along, always tip", TTS_ALWAYSTIP, disable, nothing, true},
      {"disabled while resting", 0, nothing, disable, false},
      {"disabled while resting, always tip", TTS_ALWAYSTIP, nothing, disable, false},
      {"another window activated while resting, always tip", TTS_ALWAYSTIP, nothing, [&] { SetActiveWindow(other); },
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Make(test.style);
    EnableWindow(parent.handle, TRUE);
    SetActiveWindow(parent.handle);
    test.before();
    Relay(WM_MOUSEMOVE, {20, 20});
    Wait(100);
    test.during();
    Wait(1000);
    EXPECT_EQ(Shown(), test.shows);
    EnableWindow(parent.handle, TRUE);
  }
}

TEST_F(ToolTipTest, AMaximumWidthWrapsTheTextIntoLines) {
  const std::string text = "eins zwei drei vier";
  TOOLINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = parent.handle;
  info.uId = kToolId;
  info.lpszText = const_cast<LPSTR>(text.c_str());
  SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(200);
  const SIZE oneLine = TipSize();
  Relay(WM_MOUSEMOVE, {200, 200});
  EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 40), -1);
  Relay(WM_MOUSEMOVE, {20, 20});
  Wait(200);
  const SIZE wrapped = TipSize();
  EXPECT_LE(wrapped.cx, 40 + 6);
  EXPECT_GE(wrapped.cy, 2 * (oneLine.cy - 6) + 6);

  // The colours are the ones set.
  SendMessage(tip, TTM_SETTIPBKCOLOR, RGB(10, 200, 30), 0);
  EXPECT_EQ(SendMessage(tip, TTM_GETTIPBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(10, 200, 30)));
  UpdateWindow(tip);
  HDC dc = GetDC(tip);
  EXPECT_EQ(GetPixel(dc, 1, wrapped.cy / 2), RGB(10, 200, 30));
  ReleaseDC(tip, dc);
}

TEST_F(ToolTipTest, ToolsAreFoundAndChangedByWindowAndId) {
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  TOOLINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = parent.handle;
  info.uId = kToolId;
  EXPECT_FALSE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));  // twice
  char text[80] = {};
  info.lpszText = text;
  SendMessage(tip, TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(text, "Hallo");
  info.rect = RECT{0, 0, 5, 5};
  SendMessage(tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
  TTHITTESTINFO hit{};
  hit.hwnd = parent.handle;
  hit.pt = POINT{2, 2};
  EXPECT_TRUE(SendMessage(tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(hit.ti.uId, kToolId);
  hit.pt = POINT{20, 20};
  EXPECT_FALSE(SendMessage(tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  info.uId = 99;
  EXPECT_FALSE(SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info)));
  info.uId = kToolId;
  SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 200);
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 100);
  EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 1000);
  EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 20);
}

}  // namespace
