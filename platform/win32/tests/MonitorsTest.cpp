// The desktop's screens as the platform gives them: which screen holds a
// point, a rectangle or a window, which one stands in where none does, and
// what each screen's record says. The desktop here is a stand-in of three
// screens: the primary one (0), one right of it (1) and one left of it (2).
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "testing/ScreenStandIn.h"
#include "win32/Errors.h"
#include "win32/Monitors.h"
#include "win32/SystemParameters.h"
#include "win32/UserWindows.h"

namespace {

using layer::testing::kThreeScreens;

// Expected screen number when a lookup returns no handle. ScreenNumber keeps -2 and -3 apart from
// it, so a failed lookup or an unknown rectangle never passes as "no screen".
constexpr int kNoScreen = -1;

// The screen of the three that a handle names, kNoScreen for none.
int ScreenNumber(HMONITOR monitor) {
  // A null handle is the only way to get kNoScreen. -2 marks a handle the platform refuses to
  // describe, and -3 one whose rectangle matches none of the three, so each failure differs from
  // every expected value.
  if (!monitor) return kNoScreen;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfo(monitor, &info)) return -2;
  // Screens are told apart by their whole rectangle alone: the index returned is the first entry
  // of kThreeScreens equal to the rectangle the platform reports, so the numbering follows that
  // table's order.
  for (std::size_t i = 0; i < kThreeScreens.size(); ++i)
    if (EqualRect(&info.rcMonitor, &kThreeScreens[i].whole)) return static_cast<int>(i);
  return -3;
}

// One row of the rectangle lookup: the rectangle and MONITOR_DEFAULTTO* flag passed to
// MonitorFromRect, and the index into kThreeScreens expected back, or kNoScreen.
struct RectCase {
  const char* name;
  RECT rect;
  DWORD flags;
  int screen;
};
// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const RectCase& c, std::ostream* out) { *out << c.name; }

// Each test gets its own desktop member, so the three screens are in place from before the body
// runs until after it ends; the last test of this file shows that without such an object only one
// screen is seen.
class MonitorsFromRect : public ::testing::TestWithParam<RectCase> {
 protected:
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
};

TEST_P(MonitorsFromRect, TheScreenHoldingTheMostElseAsTheFlagsSay) {
  EXPECT_EQ(ScreenNumber(MonitorFromRect(&GetParam().rect, GetParam().flags)), GetParam().screen);
}

// The rows trace the rule of most overlap. {900,100,1300,300} has 124 pixels of width on the
// primary screen (900 to 1024) and 276 on the right one, so screen 1. {800,...,1100} has 224
// against 76, so screen 0. {924,...,1124} has 100 on each, and the first screen in table order
// wins. A rectangle without area, or turned over, is placed by its top-left corner: (2200,100)
// lies on the right screen. Rows at the ends of int expect the nearest screen on each side.
INSTANTIATE_TEST_SUITE_P(
    Monitors, MonitorsFromRect,
    ::testing::Values(
        RectCase{"OnThePrimaryScreen", {100, 100, 300, 300}, MONITOR_DEFAULTTONULL, 0},
        RectCase{"OnTheScreenRightOfIt", {2200, 100, 2300, 300}, MONITOR_DEFAULTTONULL, 1},
        RectCase{"OnTheScreenLeftOfIt", {-700, 150, -600, 250}, MONITOR_DEFAULTTONULL, 2},
        RectCase{"MostlyOnTheRightScreen", {900, 100, 1300, 300}, MONITOR_DEFAULTTONULL, 1},
        RectCase{"MostlyOnThePrimaryScreen", {800, 100, 1100, 300}, MONITOR_DEFAULTTONULL, 0},
        RectCase{"AsMuchOnTwoScreensTakesTheFirst", {924, 100, 1124, 300}, MONITOR_DEFAULTTONULL, 0},
        RectCase{"UnderThePanelStillOnTheScreen", {100, 0, 300, 20}, MONITOR_DEFAULTTONULL, 0},
        RectCase{"OffEveryScreenWithoutDefault", {5000, 100, 5100, 200}, MONITOR_DEFAULTTONULL, kNoScreen},
        RectCase{"OffEveryScreenToThePrimary", {5000, 100, 5100, 200}, MONITOR_DEFAULTTOPRIMARY, 0},
        RectCase{"BelowTheRightScreenToTheNearest", {2400, 1100, 2500, 1200}, MONITOR_DEFAULTTONEAREST, 1},
        RectCase{"BelowThePrimaryScreenToTheNearest", {100, 800, 200, 900}, MONITOR_DEFAULTTONEAREST, 0},
        RectCase{"AboveTheLeftScreenToTheNearest", {-700, 0, -600, 50}, MONITOR_DEFAULTTONEAREST, 2},
        RectCase{"LeftOfTheLeftScreenToTheNearest", {-1500, 100, -1400, 200}, MONITOR_DEFAULTTONEAREST, 2},
        RectCase{"WithoutAreaByItsCorner", {2200, 100, 2200, 100}, MONITOR_DEFAULTTONULL, 1},
        RectCase{"TurnedOverByItsCorner", {2200, 100, 100, 50}, MONITOR_DEFAULTTONULL, 1},
        RectCase{"AtTheEndOfTheCoordinates", {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, MONITOR_DEFAULTTONEAREST, 1},
        RectCase{"AtTheStartOfTheCoordinates", {INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10}, MONITOR_DEFAULTTONEAREST, 2},
        RectCase{"OverAllOfTheCoordinates", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, MONITOR_DEFAULTTONULL, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the point lookup, laid out as RectCase with a point in place of the rectangle.
struct PointCase {
  const char* name;
  POINT point;
  DWORD flags;
  int screen;
};
void PrintTo(const PointCase& c, std::ostream* out) { *out << c.name; }

// Same per-test desktop member as MonitorsFromRect.
class MonitorsFromPoint : public ::testing::TestWithParam<PointCase> {
 protected:
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
};

// In the rows below, the primary screen covers x 0 to 1023 and y 0 to 767. So (1024,0) already
// falls on the right screen, (-1,100) on the left one and (500,768) on none. With
// MONITOR_DEFAULTTONEAREST, (500,800) goes to the primary screen, and the two corners of int go to
// the right and left screens.
TEST_P(MonitorsFromPoint, TheScreenHoldingItElseAsTheFlagsSay) {
  EXPECT_EQ(ScreenNumber(MonitorFromPoint(GetParam().point, GetParam().flags)), GetParam().screen);
}

// A screen's rectangle ends before its right and bottom edges.
INSTANTIATE_TEST_SUITE_P(
    Monitors, MonitorsFromPoint,
    ::testing::Values(PointCase{"TopLeftOfThePrimaryScreen", {0, 0}, MONITOR_DEFAULTTONULL, 0},
                      PointCase{"BottomRightOfThePrimaryScreen", {1023, 767}, MONITOR_DEFAULTTONULL, 0},
                      PointCase{"RightEdgeOfThePrimaryScreen", {1024, 0}, MONITOR_DEFAULTTONULL, 1},
                      PointCase{"LeftOfThePrimaryScreen", {-1, 100}, MONITOR_DEFAULTTONULL, 2},
                      PointCase{"BelowThePrimaryScreen", {500, 768}, MONITOR_DEFAULTTONULL, kNoScreen},
                      PointCase{"BelowThePrimaryScreenToTheNearest", {500, 800}, MONITOR_DEFAULTTONEAREST, 0},
                      PointCase{"FarthestPoint", {INT_MAX, INT_MAX}, MONITOR_DEFAULTTONEAREST, 1},
                      PointCase{"NearestPoint", {INT_MIN, INT_MIN}, MONITOR_DEFAULTTONEAREST, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Each screen is looked up by its own whole rectangle, which lies entirely on it, so the record
// read must repeat that rectangle and its work area from kThreeScreens; only index 0 carries
// MONITORINFOF_PRIMARY.
TEST(Monitors, EachScreensRecordGivesItsRectangleWorkAreaAndWhetherItIsThePrimaryOne) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  for (std::size_t i = 0; i < kThreeScreens.size(); ++i) {
    const RECT& whole = kThreeScreens[i].whole;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromRect(&whole, MONITOR_DEFAULTTONULL), &info)) << i;
    EXPECT_TRUE(EqualRect(&info.rcMonitor, &whole)) << i;
    EXPECT_TRUE(EqualRect(&info.rcWork, &kThreeScreens[i].work)) << i;
    EXPECT_EQ(info.dwFlags, i == 0 ? MONITORINFOF_PRIMARY : 0u) << i;
  }
  // The primary screen is the one the system's metrics describe.
  MONITORINFO primary{};
  primary.cbSize = sizeof primary;
  // (5000,5000) lies on no screen, so MONITOR_DEFAULTTOPRIMARY is what yields the primary screen
  // here. Because that screen starts at (0,0), its right and bottom equal the metrics' width and
  // height.
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTOPRIMARY), &primary));
  EXPECT_EQ(primary.rcMonitor.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(primary.rcMonitor.bottom, GetSystemMetrics(SM_CYSCREEN));
  RECT workArea{};
  // The primary screen's work area must agree with the one the system parameters report.
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
  EXPECT_TRUE(EqualRect(&primary.rcWork, &workArea));
}

// Every row must fail with ERROR_INVALID_PARAMETER: a null handle, the handle value 4 that the row
// names as past the last screen, a size field of 0, a size field larger than the MONITORINFO
// actually passed, and a null record.
TEST(Monitors, RecordsThatCannotBeFilled) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
  struct Case {
    const char* name;
    HMONITOR monitor;
    DWORD size;
    bool record;
  } cases[] = {
      {"no screen", nullptr, sizeof(MONITORINFO), true},
      {"a screen past the last", reinterpret_cast<HMONITOR>(static_cast<UINT_PTR>(4)), sizeof(MONITORINFO), true},
      {"size field 0", primary, 0, true},
      {"size field of a larger record", primary, 72, true},
      {"no record", primary, sizeof(MONITORINFO), false},
  };
  for (const Case& c : cases) {
    MONITORINFO info{};
    info.cbSize = c.size;
    // Clearing the last error first keeps an error left by an earlier call from satisfying the
    // check below.
    SetLastError(0);
    EXPECT_FALSE(GetMonitorInfo(c.monitor, c.record ? &info : nullptr)) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
  }
}

// What Walk gathers during one enumeration: each handle and rectangle in the order given, and a
// count after which Walk asks to stop. 100 is far above three screens, so by default the whole
// walk runs.
struct Walked {
  std::vector<HMONITOR> monitors;
  std::vector<RECT> rects;
  std::size_t stopAfter = 100;
};

// Enumeration callback; data carries the Walked record through LPARAM. The DC must be null because
// every call here passes no DC. Returning FALSE once stopAfter entries are gathered ends the walk;
// with stopAfter 1 the first call already returns FALSE.
BOOL CALLBACK Walk(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data) {
  auto* walked = reinterpret_cast<Walked*>(data);
  EXPECT_EQ(dc, nullptr);
  walked->monitors.push_back(monitor);
  walked->rects.push_back(*rect);
  return walked->monitors.size() < walked->stopAfter;
}

TEST(Monitors, TheWalkGoesOverTheScreensThePrimaryFirstOrThoseMeetingTheClip) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  Walked all;
  // Without a clip, the walk gives all three screens in table order, primary first, each with its
  // whole rectangle.
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, Walk, reinterpret_cast<LPARAM>(&all)));
  ASSERT_EQ(all.monitors.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ScreenNumber(all.monitors[i]), static_cast<int>(i));
    EXPECT_TRUE(EqualRect(&all.rects[i], &kThreeScreens[i].whole)) << i;
  }

  Walked clipped;
  // The clip crosses the primary screen's bottom-right corner at (1024,768) into the right screen,
  // so only those two are visited. Each comes with its rectangle cut to the clip,
  // {900,650,1024,768} and {1024,650,1100,800}; the latter shows the right screen reaching below y
  // 768.
  const RECT clip{900, 650, 1100, 800};
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, &clip, Walk, reinterpret_cast<LPARAM>(&clipped)));
  ASSERT_EQ(clipped.monitors.size(), 2u);
  const RECT onPrimary{900, 650, 1024, 768}, onRight{1024, 650, 1100, 800};
  EXPECT_TRUE(EqualRect(&clipped.rects[0], &onPrimary));
  EXPECT_TRUE(EqualRect(&clipped.rects[1], &onRight));

  Walked first;
  first.stopAfter = 1;
  // A callback that stops early still leaves EnumDisplayMonitors returning TRUE, and no further
  // screen is visited.
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, Walk, reinterpret_cast<LPARAM>(&first)));
  EXPECT_EQ(first.monitors.size(), 1u);

  HDC dc = GetDC(nullptr);
  SetLastError(0);
  // Passing a DC is refused outright here with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(EnumDisplayMonitors(dc, nullptr, Walk, reinterpret_cast<LPARAM>(&all)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ReleaseDC(nullptr, dc);
}

// Makes a hidden top-level frame whose outer rectangle is place, converted to the position and
// size CreateWindowEx takes. Registration fails on every call after the first successful one, and
// that failure is ignored since the class of that name already exists. Later tests create windows
// of this class by name, relying on a MakeFrame call before them.
HWND MakeFrame(RECT place) {
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = DefWindowProc;
  frameClass.lpszClassName = "MonitorsTestFrame";
  RegisterClass(&frameClass);
  return CreateWindowEx(0, "MonitorsTestFrame", "Fenster", WS_OVERLAPPEDWINDOW, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, nullptr, nullptr, nullptr, nullptr);
}

// A minimised window still maps to the screen of its restored place, here the left one. Once
// destroyed, the handle maps to no screen, and MONITOR_DEFAULTTONEAREST then falls back to the
// primary screen.
TEST(Monitors, AWindowBelongsToTheScreenOfItsPlaceAMinimisedOneToThatOfItsRestoredPlace) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  HWND right = MakeFrame(RECT{1500, 200, 1900, 500});
  HWND left = MakeFrame(RECT{-700, 200, -300, 500});
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(ScreenNumber(MonitorFromWindow(right, MONITOR_DEFAULTTONULL)), 1);
  ShowWindow(left, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(left));
  EXPECT_EQ(ScreenNumber(MonitorFromWindow(left, MONITOR_DEFAULTTONULL)), 2);
  DestroyWindow(left);
  DestroyWindow(right);
  EXPECT_EQ(ScreenNumber(MonitorFromWindow(right, MONITOR_DEFAULTTONULL)), kNoScreen);
  EXPECT_EQ(ScreenNumber(MonitorFromWindow(right, MONITOR_DEFAULTTONEAREST)), 0);
}

// Maximised, a window fills the screen it is on as it fills the primary one,
// its frame beyond the screen's edges; restored, it is back where it was.
TEST(Monitors, AWindowMaximisedOnAScreenFillsThatScreen) {
  // The frame thickness is measured first on the primary screen: maximised, the window reaches
  // frame pixels past each edge, left at -frame and right at 1024 + frame. Each case then expects
  // its screen's whole rectangle grown by that same amount.
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  HWND primary = MakeFrame(RECT{100, 100, 500, 400});
  ShowWindow(primary, SW_MAXIMIZE);
  RECT full{};
  GetWindowRect(primary, &full);
  DestroyWindow(primary);
  const int frame = -full.left;
  ASSERT_GT(frame, 0);
  EXPECT_EQ(full.right, 1024 + frame);

  struct Case {
    const char* name;
    RECT normal;
    RECT screen;
  } cases[] = {{"right", {1500, 200, 1900, 500}, kThreeScreens[1].whole},
               {"left", {-700, 200, -300, 500}, kThreeScreens[2].whole},
               {"mostly on the right", {900, 200, 1300, 500}, kThreeScreens[1].whole}};
  // The row mostly on the right has 124 pixels of width on the primary screen and 276 on the right
  // one, so it maximises there. SW_RESTORE must bring back exactly the rectangle the window was
  // made with.
  for (const Case& c : cases) {
    HWND window = MakeFrame(c.normal);
    ShowWindow(window, SW_MAXIMIZE);
    RECT maximised{};
    GetWindowRect(window, &maximised);
    RECT expected = c.screen;
    InflateRect(&expected, frame, frame);
    EXPECT_TRUE(EqualRect(&maximised, &expected))
        << c.name << ": " << maximised.left << "," << maximised.top << " - " << maximised.right << "," << maximised.bottom;
    ShowWindow(window, SW_RESTORE);
    RECT restored{};
    GetWindowRect(window, &restored);
    EXPECT_TRUE(EqualRect(&restored, &c.normal)) << c.name;
    DestroyWindow(window);
  }
}

// A window may span the screens: it may be made and sized as large as all of
// them together, not only as the primary one.
TEST(Monitors, AWindowMayBeAsLargeAsAllScreensTogether) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  // The maximum tracking size must exceed these totals by the same allowance in width and height.
  // The window then spans from -700 to 2200, 2900 wide and far wider than the primary screen's
  // 1024, and keeps that size.
  const int kFrameAllowance = GetSystemMetrics(SM_CXMAXTRACK) - (2304 + 800);
  EXPECT_GT(kFrameAllowance, 0);
  EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK) - 1024, kFrameAllowance);
  HWND wide = MakeFrame(RECT{-700, 50, 2200, 950});
  RECT place{};
  GetWindowRect(wide, &place);
  EXPECT_EQ(place.right - place.left, 2900);
  EXPECT_EQ(place.bottom - place.top, 900);
  DestroyWindow(wide);
}

// A top-level window at the default place (CW_USEDEFAULT) opens near the
// top left of a screen's work area, and takes its default size from that
// screen: its owner's screen; without an owner the screen of the program's
// shown window, and while the program shows none the starting screen, which
// for a program that no program of the system started (this test) is the
// primary one, below its panel. One made hidden takes its place as it first
// shows, unless the program placed it before.
TEST(Monitors, AWindowAtTheDefaultPlaceOpensOnItsOwnersScreenElseOnTheOpeningOne) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  HWND owner = MakeFrame(RECT{1500, 200, 1900, 500});
  // Expected places: the right screen's default lies at (1048,24) sized 960 by 768, the primary
  // screen's at (24,48) sized 768 by 576.
  const RECT onTheRightScreen{1048, 24, 1048 + 960, 24 + 768}, onThePrimaryScreen{24, 48, 24 + 768, 48 + 576};
  struct Case {
    const char* name;
    bool owned, shownAtOnce, movedBeforeShown;
    bool ownerShown;  // the program shows a window on the right screen
    RECT expected;
  } cases[] = {
      {"owned, shown at once", true, true, false, true, onTheRightScreen},
      {"owned, shown later", true, false, false, true, onTheRightScreen},
      {"owned by a hidden window, shown at once", true, true, false, false, onTheRightScreen},
      {"without owner, beside a shown window, shown at once", false, true, false, true, onTheRightScreen},
      {"without owner, beside a shown window, shown later", false, false, false, true, onTheRightScreen},
      {"without owner, no window shown, shown at once", false, true, false, false, onThePrimaryScreen},
      {"without owner, no window shown, shown later", false, false, false, false, onThePrimaryScreen},
      {"without owner, moved before shown", false, false, true, true, {-700, 150, -700 + 960, 150 + 768}}};
  for (const Case& c : cases) {
    // The owner's visibility is set anew for each row, since rows differ in it and the same owner
    // serves all of them.
    ShowWindow(owner, c.ownerShown ? SW_SHOWNOACTIVATE : SW_HIDE);
    HWND window = CreateWindowEx(0, "MonitorsTestFrame", "Standard",
                                 WS_OVERLAPPEDWINDOW | (c.shownAtOnce ? WS_VISIBLE : 0), CW_USEDEFAULT, 0,
                                 CW_USEDEFAULT, 0, c.owned ? owner : nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr) << c.name;
    // Placing the window before its first show keeps it at (-700,150) on the left screen. Its size
    // is still the default it takes from the right screen, 960 by 768.
    if (c.movedBeforeShown) SetWindowPos(window, nullptr, -700, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // For rows made hidden this is the first show, which is when a default place is settled.
    ShowWindow(window, SW_SHOW);
    RECT place{};
    GetWindowRect(window, &place);
    EXPECT_TRUE(EqualRect(&place, &c.expected))
        << c.name << ": " << place.left << "," << place.top << " - " << place.right << "," << place.bottom;
    DestroyWindow(window);
  }
  DestroyWindow(owner);
}

// What a window is centred in: its owner while the owner shows; the work
// area of the owner's screen while the owner is minimised or hidden at a
// place of its own; the work area of the starting screen (here the primary
// one) without an owner or for one that waits for its default place.
TEST(Monitors, AWindowCentresOnItsShownOwnerElseOnTheScreenItBelongsTo) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  const RECT rightWork = kThreeScreens[1].work, leftWork = kThreeScreens[2].work, primaryWork = kThreeScreens[0].work;
  struct Case {
    const char* name;
    int how;  // 0 shown, 1 minimised, 2 hidden, 3 hidden at the default place, 4 none
    RECT place;
    RECT area;
  } cases[] = {{"shown on the right screen", 0, {1500, 200, 1900, 500}, {1500, 200, 1900, 500}},
               {"minimised on the left screen", 1, {-700, 200, -300, 500}, leftWork},
               {"hidden on the right screen", 2, {1500, 200, 1900, 500}, rightWork},
               {"hidden at the default place", 3, {}, primaryWork},
               {"none", 4, {}, primaryWork}};
  for (const Case& c : cases) {
    HWND owner = nullptr;
    // An owner made with CW_USEDEFAULT and never shown is one still waiting for its default place.
    if (c.how == 3) {
      owner = CreateWindowEx(0, "MonitorsTestFrame", "Besitzer", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    } else if (c.how != 4) {
      owner = MakeFrame(c.place);
      // Row 2's owner is never shown and stays hidden at its own place; row 4 has no owner and
      // passes null.
      if (c.how == 0) ShowWindow(owner, SW_SHOWNOACTIVATE);
      if (c.how == 1) ShowWindow(owner, SW_SHOWMINNOACTIVE);
    }
    // CentringArea gives the rectangle to centre in: the shown owner's own window rectangle,
    // otherwise the work area each row expects.
    const RECT area = layer::CentringArea(owner);
    EXPECT_TRUE(EqualRect(&area, &c.area))
        << c.name << ": " << area.left << "," << area.top << " - " << area.right << "," << area.bottom;
    if (owner) DestroyWindow(owner);
  }
}

TEST(Monitors, WithoutADesktopOfItsOwnTheOneScreenIsTheScreenOfTheMetrics) {
  // Without a desktop object of three screens, this test sees a single screen. A far point with
  // MONITOR_DEFAULTTONEAREST finds it, it is primary and sized as the metrics say, and 10 pixels
  // right of it MONITOR_DEFAULTTONULL finds nothing.
  const HMONITOR only = MonitorFromPoint(POINT{-5000, -5000}, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfo(only, &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(info.rcMonitor.right - info.rcMonitor.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.rcMonitor.bottom - info.rcMonitor.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(MonitorFromPoint(POINT{info.rcMonitor.right + 10, 0}, MONITOR_DEFAULTTONULL), nullptr);
}

}  // namespace
