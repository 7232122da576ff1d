// Windows placed from kept settings: kept where they lie on the desktop's
// screens, else fitted into the work area of their screen as a desktop fits
// a window that would not fit: moved in, and shrunk where larger.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/WorkAreaFit.h"
#include "testing/ScreenStandIn.h"
#include "win32/UserWindows.h"

namespace {

struct FitCase {
  const char* name;
  POINT place;
  SIZE size;
  RECT fitted;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

// A 1024x768 screen whose panel takes its top 24 rows.
constexpr RECT kArea{0, 24, 1024, 768};

class FitIntoTheWorkArea : public ::testing::TestWithParam<FitCase> {};

void ExpectRect(const RECT& fitted, const RECT& expected) {
  EXPECT_EQ(fitted.left, expected.left);
  EXPECT_EQ(fitted.top, expected.top);
  EXPECT_EQ(fitted.right, expected.right);
  EXPECT_EQ(fitted.bottom, expected.bottom);
}

TEST_P(FitIntoTheWorkArea, MovesInAndShrinksWhereLarger) {
  ExpectRect(FitIntoArea(GetParam().place, GetParam().size, kArea), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitIntoTheWorkArea,
    ::testing::Values(
        FitCase{"Inside", {100, 100}, {500, 400}, {100, 100, 600, 500}},
        FitCase{"FillingTheArea", {0, 24}, {1024, 744}, {0, 24, 1024, 768}},
        FitCase{"OffTheRight", {900, 100}, {500, 400}, {524, 100, 1024, 500}},
        FitCase{"OffTheBottom", {100, 600}, {500, 400}, {100, 368, 600, 768}},
        FitCase{"UnderThePanel", {100, 0}, {500, 400}, {100, 24, 600, 424}},
        FitCase{"OffTheRightAndTheBottom", {1500, 1100}, {300, 200}, {724, 568, 1024, 768}},
        // Saved on a 1600x1200 desktop at five sixths of it.
        FitCase{"LargerThanTheArea", {133, 100}, {1333, 1000}, {0, 24, 1024, 768}},
        FitCase{"WiderThanTheArea", {-50, 200}, {1250, 300}, {0, 200, 1024, 500}},
        FitCase{"NegativePlace", {-300, -200}, {500, 300}, {0, 24, 500, 324}},
        FitCase{"FarthestPlaceASettingHolds", {2147483647, -2147483647 - 1}, {500, 300}, {524, 24, 1024, 324}},
        FitCase{"LargestSizeASettingHolds", {10, 10}, {2147483647, 2147483647}, {0, 24, 1024, 768}},
        FitCase{"NegativeSize", {50, 50}, {-20, -20}, {50, 50, 50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a desktop of three screens: the primary one (0,0 - 1024,768, its panel
// over the top 24 rows), one right of it (1024,0 - 2304,1024) and one left
// of it (-800,100 - 0,700).
class FitOntoTheScreens : public ::testing::TestWithParam<FitCase> {
 protected:
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
};

TEST_P(FitOntoTheScreens, KeepsAPlaceOnTheScreensAndFitsOneOffThemOntoItsScreen) {
  ExpectRect(FitIntoWorkArea(GetParam().place, GetParam().size), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitOntoTheScreens,
    ::testing::Values(
        FitCase{"OnThePrimaryScreen", {100, 100}, {500, 400}, {100, 100, 600, 500}},
        FitCase{"OnTheRightScreen", {1200, 100}, {1000, 800}, {1200, 100, 2200, 900}},
        FitCase{"OnTheLeftScreen", {-700, 150}, {600, 400}, {-700, 150, -100, 550}},
        FitCase{"AcrossThePrimaryAndTheRightScreen", {800, 100}, {500, 400}, {800, 100, 1300, 500}},
        FitCase{"AcrossTheLeftAndThePrimaryScreen", {-300, 200}, {600, 300}, {-300, 200, 300, 500}},
        FitCase{"HalfOffTheRightScreensEdge", {2000, 100}, {500, 400}, {1804, 100, 2304, 500}},
        FitCase{"UnderThePrimaryScreensPanel", {100, 0}, {500, 400}, {100, 24, 600, 424}},
        FitCase{"PartlyBelowTheLeftScreen", {-700, 650}, {300, 200}, {-700, 500, -400, 700}},
        FitCase{"OffEveryScreenRightOfThem", {3000, 100}, {500, 400}, {1804, 100, 2304, 500}},
        FitCase{"OffEveryScreenLeftOfThem", {-1500, 100}, {500, 400}, {-800, 100, -300, 500}},
        FitCase{"OffEveryScreenBelowThePrimaryOne", {100, 900}, {500, 400}, {100, 368, 600, 768}},
        // Saved on a 1600x1200 desktop at five sixths of it: mostly on the primary screen.
        FitCase{"LargerThanTheScreenMostOfItIsOn", {133, 100}, {1333, 1000}, {0, 24, 1024, 768}},
        FitCase{"FarthestPlaceASettingHolds", {2147483647, -2147483647 - 1}, {500, 300}, {1804, 0, 2304, 300}},
        FitCase{"LargestSizeASettingHolds", {10, 10}, {2147483647, 2147483647}, {1024, 0, 2304, 1024}}),
    [](const auto& info) { return std::string(info.param.name); });

// A size of 0 or less, as a damaged or hand-edited settings file keeps it:
// the window shows at the least size a framed window has (112x27), and that
// window is what lies wholly in a work area.
class FitDamagedSizesOntoTheScreens : public FitOntoTheScreens {};

TEST_P(FitDamagedSizesOntoTheScreens, FitsTheWindowAtTheLeastSizeItShowsAt) {
  ASSERT_EQ(GetSystemMetrics(SM_CXMINTRACK), 112);
  ASSERT_EQ(GetSystemMetrics(SM_CYMINTRACK), 27);
  ExpectRect(FitIntoWorkArea(GetParam().place, GetParam().size), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitDamagedSizesOntoTheScreens,
    ::testing::Values(
        FitCase{"NoWidthAndTallerThanTheScreen", {0, 0}, {0, 5000}, {0, 24, 112, 768}},
        FitCase{"NoSizeOnTheRightScreen", {1200, 150}, {0, 0}, {1200, 150, 1312, 177}},
        FitCase{"NoWidthOnTheRightScreen", {1200, 150}, {0, 600}, {1200, 150, 1312, 750}},
        FitCase{"NoSizeAtTheRightScreensRightEdge", {2304, 100}, {0, 0}, {2192, 100, 2304, 127}},
        FitCase{"NoSizeRightOfEveryScreen", {2400, 100}, {0, 0}, {2192, 100, 2304, 127}},
        FitCase{"NoSizeJustInsideTheRightEdge", {2300, 1020}, {0, 0}, {2192, 997, 2304, 1024}},
        FitCase{"NoHeightAtTheLeftScreensBottom", {-700, 690}, {600, 0}, {-700, 673, -100, 700}},
        FitCase{"NegativeSize", {50, 50}, {-5, -5}, {50, 50, 162, 77}},
        FitCase{"NegativeWidthUnderThePanel", {100, 0}, {-20, 300}, {100, 24, 212, 324}},
        FitCase{"MostNegativeSizeASettingHolds", {50, 50}, {-2147483647 - 1, -2147483647 - 1}, {50, 50, 162, 77}},
        FitCase{"MostNegativeSizeFarOff", {2147483647, 2147483647}, {-2147483647 - 1, 0}, {2192, 997, 2304, 1024}}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows made at a damaged size: a framed one shows at least at the least
// size and is moved and cut into the work area; a window without a frame
// keeps its own size and is moved so that the least size would lie inside.
struct MadeCase {
  const char* name;
  DWORD style;
  RECT asked;  // left, top, width, height
  RECT fitted;
};
void PrintTo(const MadeCase& c, std::ostream* out) { *out << c.name; }

class FitWindowsOfDamagedSizes : public ::testing::TestWithParam<MadeCase> {
 protected:
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
};

TEST_P(FitWindowsOfDamagedSizes, OpenWhollyInTheWorkArea) {
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = DefWindowProc;
  frameClass.lpszClassName = "WorkAreaFitTestDamaged";
  RegisterClass(&frameClass);
  const RECT& asked = GetParam().asked;
  HWND window = CreateWindowEx(0, "WorkAreaFitTestDamaged", "Fenster", GetParam().style, asked.left, asked.top,
                               asked.right, asked.bottom, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  FitWindowIntoWorkArea(window);
  RECT place{};
  GetWindowRect(window, &place);
  ExpectRect(place, GetParam().fitted);
  DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitWindowsOfDamagedSizes,
    ::testing::Values(
        MadeCase{"FramedWithoutWidthAndTallerThanTheScreen", WS_OVERLAPPEDWINDOW, {0, 0, 0, 5000}, {0, 24, 112, 768}},
        MadeCase{"FramedWithoutSizeRightOfEveryScreen", WS_OVERLAPPEDWINDOW, {2400, 100, 0, 0}, {2192, 100, 2304, 127}},
        MadeCase{"FramedOfNegativeSizeAtTheRightEdge", WS_OVERLAPPEDWINDOW, {2304, 100, -5, -5}, {2192, 100, 2304, 127}},
        MadeCase{"UnframedWithoutSizeRightOfEveryScreen", WS_POPUP, {2400, 100, 0, 0}, {2192, 100, 2192, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitWindowsOntoTheScreens, AWindowOnAScreenStaysAndOneHalfOffItIsMovedOn) {
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = DefWindowProc;
  frameClass.lpszClassName = "WorkAreaFitTestFrame";
  RegisterClass(&frameClass);
  HWND window = CreateWindowEx(0, "WorkAreaFitTestFrame", "Fenster", WS_POPUP, 1500, 300, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  FitWindowIntoWorkArea(window);
  RECT place{};
  GetWindowRect(window, &place);
  EXPECT_EQ(place.left, 1500);
  EXPECT_EQ(place.top, 300);
  SetWindowPos(window, nullptr, 2100, 900, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  FitWindowIntoWorkArea(window);
  GetWindowRect(window, &place);
  EXPECT_EQ(place.left, 1904);
  EXPECT_EQ(place.top, 724);
  EXPECT_EQ(place.right - place.left, 400);
  EXPECT_EQ(place.bottom - place.top, 300);
  DestroyWindow(window);
}

// Under the offscreen platform the work area is the whole screen.
TEST(FitIntoTheScreensWorkArea, KeepsAWindowOnTheScreen) {
  const RECT fitted = FitIntoWorkArea(POINT{-40, -30}, SIZE{100000, 80});
  EXPECT_EQ(fitted.left, 0);
  EXPECT_EQ(fitted.top, 0);
  EXPECT_EQ(fitted.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(fitted.bottom, 80);
}

}  // namespace

namespace {

// What a file asks a window to measure stays within the 16-bit coordinates,
// whichever way it is off.
TEST(WindowExtents, AreHeldToWhatAWindowCanMeasure) {
  EXPECT_EQ(WindowExtent(640), 640);
  EXPECT_EQ(WindowExtent(-20), -20);
  EXPECT_EQ(WindowExtent(3000000LL * 1024 / 100), 32767);
  EXPECT_EQ(WindowExtent(2147483647LL * 2147483647LL), 32767);
  EXPECT_EQ(WindowExtent(-2147483648LL * 1024), -32767);
}

}  // namespace
