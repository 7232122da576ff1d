// Windows placed from kept settings, fitted into the work area as a desktop
// fits a window that would not fit: moved in, and shrunk where larger.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/WorkAreaFit.h"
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

TEST_P(FitIntoTheWorkArea, MovesInAndShrinksWhereLarger) {
  const RECT fitted = FitIntoArea(GetParam().place, GetParam().size, kArea);
  const RECT& expected = GetParam().fitted;
  EXPECT_EQ(fitted.left, expected.left);
  EXPECT_EQ(fitted.top, expected.top);
  EXPECT_EQ(fitted.right, expected.right);
  EXPECT_EQ(fitted.bottom, expected.bottom);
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

// Under the offscreen platform the work area is the whole screen.
TEST(FitIntoTheScreensWorkArea, KeepsAWindowOnTheScreen) {
  const RECT fitted = FitIntoWorkArea(POINT{-40, -30}, SIZE{100000, 80});
  EXPECT_EQ(fitted.left, 0);
  EXPECT_EQ(fitted.top, 0);
  EXPECT_EQ(fitted.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(fitted.bottom, 80);
}

}  // namespace
