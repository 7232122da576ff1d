#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "whereused/WhereUsedPaging.h"
#include "win32/UserTypes.h"

// Found by the printer of the test framework beside the class it prints.
static void PrintTo(const WhereUsedPaging::Place& place, std::ostream* os) {
  *os << "{selected " << place.selected << ", first " << place.first << "}";
}

namespace {

struct ScrollCase {
  const char* name;
  UINT code;
  int thumb;
  int position;
  int expected;  // -1: unchanged
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class PagingTest : public ::testing::TestWithParam<ScrollCase> {};

// 50 hits, 10 rows a page.
TEST_P(PagingTest, MovesTheFirstShownHit) {
  const ScrollCase& c = GetParam();
  EXPECT_EQ(WhereUsedPaging::Scroll(c.code, c.thumb, c.position, 50, 10), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PagingTest,
    ::testing::Values(
        ScrollCase{"LineUp", SB_LINEUP, 0, 5, 4}, ScrollCase{"LineUpAtTheTop", SB_LINEUP, 0, 0, -1},
        ScrollCase{"LineDown", SB_LINEDOWN, 0, 39, 40}, ScrollCase{"LineDownOnTheLastPage", SB_LINEDOWN, 0, 40, -1},
        ScrollCase{"PageUp", SB_PAGEUP, 0, 10, 0}, ScrollCase{"PageUpLessThanAPage", SB_PAGEUP, 0, 9, -1},
        ScrollCase{"PageDown", SB_PAGEDOWN, 0, 29, 39}, ScrollCase{"PageDownTwoPagesLeft", SB_PAGEDOWN, 0, 30, -1},
        ScrollCase{"Thumb", SB_THUMBPOSITION, 17, 3, 17}, ScrollCase{"ThumbTracking", SB_THUMBTRACK, 23, 3, 23},
        ScrollCase{"Top", SB_TOP, 0, 30, 0}, ScrollCase{"BottomShowsTheLastPage", SB_BOTTOM, 0, 0, 40},
        ScrollCase{"EndScrollChangesNothing", SB_ENDSCROLL, 0, 12, -1}),
    [](const auto& info) { return std::string(info.param.name); });

using Place = WhereUsedPaging::Place;

struct KeyCase {
  const char* name;
  UINT key;
  int focusRow;  // -1: no row holds the list's focus
  Place place;
  int hits;
  int perPage;
  std::optional<Place> expected;  // empty: not a key of the list
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, MovesTheSelectionAndKeepsItInView) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(WhereUsedPaging::Key(c.key, c.focusRow, c.place, c.hits, c.perPage), c.expected);
}

// Most cases: 50 hits, 10 rows a page; the others fit one page.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTest,
    ::testing::Values(
        KeyCase{"DownWithinThePage", VK_DOWN, 3, {3, 0}, 50, 10, Place{4, 0}},
        KeyCase{"DownOnTheLastRowScrollsALine", VK_DOWN, 9, {9, 0}, 50, 10, Place{10, 1}},
        KeyCase{"DownOnTheLastHit", VK_DOWN, 9, {49, 40}, 50, 10, Place{49, 40}},
        KeyCase{"UpWithinThePage", VK_UP, 2, {12, 10}, 50, 10, Place{11, 10}},
        KeyCase{"UpOnTheFirstRowScrollsALine", VK_UP, 0, {10, 10}, 50, 10, Place{9, 9}},
        KeyCase{"UpOnTheFirstHit", VK_UP, 0, {0, 0}, 50, 10, Place{0, 0}},
        KeyCase{"PageDown", VK_NEXT, 3, {3, 0}, 50, 10, Place{13, 4}},
        KeyCase{"PageDownNearTheEndStopsOnTheLastHit", VK_NEXT, 5, {45, 40}, 50, 10, Place{49, 40}},
        KeyCase{"PageUp", VK_PRIOR, 5, {25, 20}, 50, 10, Place{15, 15}},
        KeyCase{"PageUpNearTheTopStopsOnTheFirstHit", VK_PRIOR, 4, {4, 0}, 50, 10, Place{0, 0}},
        KeyCase{"HomeShowsTheFirstPage", VK_HOME, 3, {33, 30}, 50, 10, Place{0, 0}},
        KeyCase{"EndShowsTheLastPage", VK_END, 3, {3, 0}, 50, 10, Place{49, 40}},
        // The scroll bar may have taken the selection out of view.
        KeyCase{"DownBringsASelectionAboveThePageBack", VK_DOWN, 1, {2, 30}, 50, 10, Place{3, 3}},
        KeyCase{"UpBringsASelectionBelowThePageBack", VK_UP, 1, {45, 10}, 50, 10, Place{44, 35}},
        KeyCase{"SpaceSelectsTheHitInTheFocusedRow", VK_SPACE, 4, {2, 30}, 50, 10, Place{34, 30}},
        KeyCase{"SpaceWithoutAFocusedRowKeepsTheSelection", VK_SPACE, -1, {7, 0}, 50, 10, Place{7, 0}},
        KeyCase{"SpaceWithNothingToSelect", VK_SPACE, -1, {-1, 0}, 50, 10, Place{-1, 0}},
        KeyCase{"DownWithoutASelectionTakesTheFirstHitShown", VK_DOWN, -1, {-1, 20}, 50, 10, Place{20, 20}},
        KeyCase{"FewHitsDownOnTheLastHit", VK_DOWN, 4, {4, 0}, 5, 10, Place{4, 0}},
        KeyCase{"FewHitsPageDownGoesToTheLastHit", VK_NEXT, 1, {1, 0}, 5, 10, Place{4, 0}},
        KeyCase{"FewHitsPageUpGoesToTheFirstHit", VK_PRIOR, 3, {3, 0}, 5, 10, Place{0, 0}},
        KeyCase{"FewHitsEnd", VK_END, 0, {0, 0}, 5, 10, Place{4, 0}},
        KeyCase{"FewHitsHome", VK_HOME, 4, {4, 0}, 5, 10, Place{0, 0}},
        KeyCase{"FewHitsSpace", VK_SPACE, 3, {1, 0}, 5, 10, Place{3, 0}},
        KeyCase{"OnePageEndDoesNotScroll", VK_END, 0, {0, 0}, 10, 10, Place{9, 0}},
        KeyCase{"PageDownOnTheLastOfVeryManyHits", VK_NEXT, 9, {INT_MAX - 1, INT_MAX - 10}, INT_MAX, 10,
                Place{INT_MAX - 1, INT_MAX - 10}},
        KeyCase{"LeftIsNotTheListsKey", VK_LEFT, 3, {3, 0}, 50, 10, std::nullopt},
        KeyCase{"ReturnIsTheDialogsKey", VK_RETURN, 3, {3, 0}, 50, 10, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
