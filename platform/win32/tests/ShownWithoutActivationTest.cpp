// A window shown without activation, as a short notice is shown while the
// person types in another window: it leaves the active window, the
// foreground and the keyboard focus where they were, and no activation
// message reaches anybody. A window that takes no activation
// (WS_EX_NOACTIVATE) is not given the activation of a window that goes
// either. What a window paints at once is on the screen before its thread
// looks at its queue again, so that a notice shown for a pause of its
// thread shows painted.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MessageLog.h"
#include "testing/ScreenStandIn.h"
#include "win32/CrossProcess.h"
#include "win32/Gdi.h"
#include "win32/UserWindow.h"
#include "win32/UserWindowTable.h"
#include "win32/WindowHost.h"

using namespace layer::testing;

namespace {

constexpr DWORD kNoticeStyle = WS_POPUP | WS_CAPTION;
constexpr RECT kNoticePlace{0, 0, 240, 70};

struct ShowWay {
  const char* name;
  DWORD exStyle;
  std::function<void(HWND)> show;
};

std::ostream& operator<<(std::ostream& out, const ShowWay& way) { return out << way.name; }

class ShownWithoutActivation : public ::testing::TestWithParam<ShowWay> {};

}  // namespace

TEST_P(ShownWithoutActivation, LeavesTheActiveWindowTheForegroundAndTheFocus) {
  MessageLog log;
  HWND working = log.Create("working", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 500, 400});
  HWND field = log.Create("field", WS_CHILD | WS_VISIBLE, working, {10, 10, 110, 30}, 1);
  SetFocus(field);
  HWND notice = log.Create("notice", kNoticeStyle, nullptr, kNoticePlace, 0, GetParam().exStyle);
  log.Pump();
  ASSERT_EQ(GetActiveWindow(), working);
  log.Clear();

  GetParam().show(notice);
  log.Pump();

  EXPECT_TRUE(IsWindowVisible(notice));
  EXPECT_EQ(GetActiveWindow(), working);
  EXPECT_EQ(GetForegroundWindow(), working);
  EXPECT_EQ(GetFocus(), field);
  for (UINT message : {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS})
    EXPECT_TRUE(log.Entries(message).empty()) << MessageName(message) << " was sent";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ShownWithoutActivation,
    ::testing::Values(ShowWay{"ShowNoActivate", 0, [](HWND window) { ShowWindow(window, SW_SHOWNOACTIVATE); }},
                      ShowWay{"ShowNA", 0, [](HWND window) { ShowWindow(window, SW_SHOWNA); }},
                      ShowWay{"PlacedAndShownWithoutActivation", 0,
                              [](HWND window) {
                                SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                              }},
                      ShowWay{"TakingNoActivationShownWithoutIt", WS_EX_NOACTIVATE,
                              [](HWND window) { ShowWindow(window, SW_SHOWNOACTIVATE); }}),
    [](const ::testing::TestParamInfo<ShowWay>& info) { return std::string(info.param.name); });

// The active window goes while a notice stands above the windows below it:
// the window below the notice takes over, never the notice.
TEST(ShownWithoutActivation, AWindowTakingNoActivationIsNotGivenThatOfAWindowThatGoes) {
  MessageLog log;
  HWND below = log.Create("below", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 500, 400});
  HWND working = log.Create("working", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {150, 150, 550, 450});
  HWND notice = log.Create("notice", kNoticeStyle, nullptr, kNoticePlace, 0, WS_EX_NOACTIVATE);
  ShowWindow(notice, SW_SHOWNOACTIVATE);
  log.Pump();
  ASSERT_EQ(GetActiveWindow(), working);
  ASSERT_EQ(GetWindow(notice, GW_HWNDNEXT), working) << "the notice does not stand above the others";

  ShowWindow(working, SW_HIDE);
  log.Pump();
  EXPECT_EQ(GetActiveWindow(), below);
  EXPECT_EQ(GetForegroundWindow(), below);
}

namespace {

// Fills the client area of a window with its colour: red for a top-level
// window, blue for a child.
LRESULT PaintInItsColour(HWND window, WPARAM, LPARAM) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(GetParent(window) ? RGB(0, 0, 255) : RGB(255, 0, 0));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
  return 0;
}

struct PaintWay {
  const char* name;
  std::function<void(HWND)> paint;
  bool childPainted;  // the child's painting is asked for too
};

std::ostream& operator<<(std::ostream& out, const PaintWay& way) { return out << way.name; }

class PaintedNow : public ::testing::TestWithParam<PaintWay> {};

// The colour of a point of a window's client area in the picture the screen
// has of its top-level window.
COLORREF ShownAt(const layer::Surface& picture, HWND top, HWND window, POINT point) {
  ClientToScreen(window, &point);
  RECT place;
  GetWindowRect(top, &place);
  const std::uint32_t pixel = picture.Row(point.y - place.top)[point.x - place.left];
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace

TEST_P(PaintedNow, IsOnTheScreenBeforeTheThreadLooksAtItsQueue) {
  ScreenStandIn<PictureKeepingHost> screen;
  MessageLog log;
  log.handlers[WM_PAINT] = PaintInItsColour;
  HWND notice = log.Create("notice", kNoticeStyle, nullptr, kNoticePlace, 0, WS_EX_NOACTIVATE);
  HWND text = log.Create("text", WS_CHILD | WS_VISIBLE, notice, {10, 10, 60, 30}, 1);
  ShowWindow(notice, SW_SHOWNOACTIVATE);
  GetParam().paint(notice);

  ASSERT_TRUE(screen.host.picture) << "nothing reached the screen";
  const layer::Surface& shown = *screen.host.picture;
  EXPECT_TRUE(SamePixels(shown, layer::ComposeWindow(*layer::Windows().Find(notice))));
  EXPECT_EQ(ShownAt(shown, notice, notice, {150, 5}), RGB(255, 0, 0));
  if (GetParam().childPainted) EXPECT_EQ(ShownAt(shown, notice, text, {20, 10}), RGB(0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PaintedNow,
    ::testing::Values(PaintWay{"UpdateWindow", [](HWND window) { UpdateWindow(window); }, false},
                      PaintWay{"RedrawWindowWithItsChildren",
                               [](HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); },
                               true}),
    [](const ::testing::TestParamInfo<PaintWay>& info) { return std::string(info.param.name); });
