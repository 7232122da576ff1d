/*
 * Checks the writer of black runs for one bilevel row against a pixel-by-pixel expectation. Each
 * case gives a row length in bytes and half-open runs [from, to). The test hands the runs to
 * Black, calls Finish, then compares every pixel with bit 7 first, and requires guard bytes on
 * both sides to stay as they were. The cases put runs at byte edges and at 64-pixel word edges,
 * and in rows of 12, 20, 28 and 44 bytes, whose last word is cut.
 */
#include "imaging/picture/BilevelRowWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<std::size_t, std::size_t>>;

struct RowCase {
  const char* name;
  std::size_t rowBytes;
  Runs runs;
};

// Each row's runs set exactly their pixels, bit 7 first, and no byte outside
// the row changes: guard bytes lie on both sides of it.
class BilevelRowWriterTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(BilevelRowWriterTest, SetsTheRunsAndNothingElse) {
  const RowCase& row = GetParam();
  constexpr std::size_t kGuard = 16;
  constexpr BYTE kGuardByte = 0xA5;
  // The whole buffer starts as guard bytes and only the row is then cleared, so any stray write
  // outside the row shows as a changed guard byte.
  std::vector<BYTE> buffer(row.rowBytes + 2 * kGuard, kGuardByte);
  std::fill_n(buffer.begin() + kGuard, row.rowBytes, 0);
  BilevelRowWriter writer(buffer.data() + kGuard, row.rowBytes);
  std::vector<int> expected(row.rowBytes * 8, 0);
  for (const auto& [from, to] : row.runs) {
    writer.Black(from, to);
    for (std::size_t x = from; x < to; ++x) expected[x] = 1;
  }
  // The checks come after Finish, so they also see whatever the writer writes at its end.
  writer.Finish();
  for (std::size_t i = 0; i < kGuard; ++i) {
    ASSERT_EQ(buffer[i], kGuardByte) << "byte " << i << " before the row";
    ASSERT_EQ(buffer[kGuard + row.rowBytes + i], kGuardByte) << "byte " << i << " after the row";
  }
  // Pixel x lies in byte x / 8 at bit 7 - x % 8; for example, pixel 9 is bit 6 of byte 1.
  for (std::size_t x = 0; x < expected.size(); ++x)
    ASSERT_EQ((buffer[kGuard + x / 8] >> (7 - x % 8)) & 1, expected[x]) << "pixel " << x;
}

// gtest appends this to each instance's name, so the case names must be unique and usable in test
// names.
std::string Name(const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; }

// 32 one-pixel runs on every even pixel from 64 to 126, all inside the second 64-pixel word.
Runs EveryPixelOfAWordApart() {
  Runs runs;
  for (std::size_t x = 64; x < 128; x += 2) runs.push_back({x, x + 1});
  return runs;
}

// Starts at pixel 1 with length 1, leaves a white gap as long as each run, and cycles the length 1
// to 9 and back to 1. This gives {1,2}, {3,5}, {7,10}, {13,17}, and so on, stopping before a run
// would pass the row's end.
Runs AlternatingShortRuns(std::size_t rowBytes) {
  Runs runs;
  for (std::size_t x = 1, length = 1; x + length <= rowBytes * 8; x += 2 * length, length = length % 9 + 1)
    runs.push_back({x, x + length});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BilevelRowWriterTest,
    ::testing::Values(
        RowCase{"NoRun", 12, {}}, RowCase{"OnePixelFirst", 8, {{0, 1}}}, RowCase{"OnePixelLast", 8, {{63, 64}}},
        RowCase{"WholeWordRow", 8, {{0, 64}}}, RowCase{"WholeRowOfAWordAndAHalf", 12, {{0, 96}}},
        RowCase{"LastPixelOfACutWord", 12, {{95, 96}}}, RowCase{"RunsAtByteEdges", 16, {{7, 9}, {15, 16}, {16, 17}, {24, 32}}},
        RowCase{"RunsAtWordEdges", 24, {{63, 64}, {64, 65}, {127, 129}, {191, 192}}},
        RowCase{"AdjacentRunsMeet", 16, {{3, 10}, {10, 20}, {20, 64}, {64, 70}}},
        RowCase{"RunAcrossOneWordEdge", 16, {{60, 68}}}, RowCase{"RunOverWholeWords", 40, {{5, 300}}},
        RowCase{"RunIntoTheCutWordToTheEnd", 20, {{40, 160}}}, RowCase{"RunFromTheFirstPixelToTheEnd", 20, {{0, 160}}},
        RowCase{"ManyRunsInOneWord", 24, EveryPixelOfAWordApart()},
        RowCase{"ShortRunsOverAWholeRow", 28, AlternatingShortRuns(28)},
        RowCase{"LongAndShortRuns", 44, {{0, 2}, {70, 71}, {72, 250}, {251, 252}, {300, 352}}}),
    Name);

}  // namespace
