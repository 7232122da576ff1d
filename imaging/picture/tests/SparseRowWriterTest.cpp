#include "imaging/picture/SparseRowWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "imaging/picture/BilevelRowWriter.h"

namespace {

using SparseRuns = std::vector<std::pair<LONG, LONG>>;

struct SparseRowCase {
  const char* name;
  std::size_t width;
  SparseRuns runs;
};

constexpr std::size_t kSparseGuard = 16;
constexpr BYTE kSparseGuardByte = 0xA5;

std::size_t SparseRowBytes(std::size_t width) { return (width + 31) / 32 * 4; }

// A row between guard bytes, and the writer's allowance after it, written
// with the runs handed over in parts of at most `part` runs.
struct WrittenRow {
  std::vector<BYTE> buffer;
  std::size_t rowBytes;

  WrittenRow(std::size_t width, const SparseRuns& runs, std::size_t part) : rowBytes(SparseRowBytes(width)) {
    buffer.assign(kSparseGuard + rowBytes + SparseRowWriter::kOverrun + kSparseGuard, kSparseGuardByte);
    std::fill_n(buffer.begin() + kSparseGuard, rowBytes, 0);
    SparseRowWriter writer(buffer.data() + kSparseGuard);
    std::vector<LONG> pairs;
    for (const auto& [from, to] : runs) pairs.insert(pairs.end(), {from, to});
    for (std::size_t at = 0; at < pairs.size(); at += 2 * part)
      writer.Runs(pairs.data() + at, static_cast<unsigned>(std::min(2 * part, pairs.size() - at)));
    writer.Finish();
  }
  const BYTE* Row() const { return buffer.data() + kSparseGuard; }
  int Pixel(std::size_t x) const { return (Row()[x / 8] >> (7 - x % 8)) & 1; }
  // The guard bytes on both sides, past what the writer may change.
  ::testing::AssertionResult GuardsKept() const {
    for (std::size_t i = 0; i < kSparseGuard; ++i) {
      if (buffer[i] != kSparseGuardByte) return ::testing::AssertionFailure() << "byte " << i << " before the row";
      if (buffer[buffer.size() - 1 - i] != kSparseGuardByte)
        return ::testing::AssertionFailure() << "byte " << kSparseGuard - i << " from the end";
    }
    return ::testing::AssertionSuccess();
  }
};

// Each row's runs set exactly their pixels, bit 7 first, whether they come
// at once or one by one; the padding after the width stays white, and
// nothing is written before the row or past the allowance after it.
class SparseRowWriterTest : public ::testing::TestWithParam<SparseRowCase> {};

TEST_P(SparseRowWriterTest, SetsTheRunsAndNothingElse) {
  const SparseRowCase& row = GetParam();
  std::vector<int> expected(SparseRowBytes(row.width) * 8, 0);
  for (const auto& [from, to] : row.runs)
    for (LONG x = from; x < to; ++x) expected[x] = 1;
  for (std::size_t part : {row.runs.size() + 1, std::size_t{1}}) {
    SCOPED_TRACE(::testing::Message() << "runs handed over " << part << " at a time");
    const WrittenRow written(row.width, row.runs, part);
    EXPECT_TRUE(written.GuardsKept());
    for (std::size_t x = 0; x < expected.size(); ++x) ASSERT_EQ(written.Pixel(x), expected[x]) << "pixel " << x;
  }
}

std::string SparseCaseName(const ::testing::TestParamInfo<SparseRowCase>& info) { return info.param.name; }

SparseRuns MixedLengthRuns(std::size_t width) {
  SparseRuns runs;
  LONG x = 3;
  for (LONG length : {1, 700, 2, 63, 65, 300, 321, 1, 1300, 5}) {
    if (static_cast<std::size_t>(x + length) > width) break;
    runs.push_back({x, x + length});
    x += length + length % 7 + 1;
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SparseRowWriterTest,
    ::testing::Values(SparseRowCase{"NoRun", 96, {}}, SparseRowCase{"OnePixelFirst", 64, {{0, 1}}},
                      SparseRowCase{"OnePixelLast", 64, {{63, 64}}}, SparseRowCase{"WholeRowOfOneWord", 64, {{0, 64}}},
                      SparseRowCase{"WholeRowWithACutWord", 96, {{0, 96}}}, SparseRowCase{"LastPixelOfACutWord", 70, {{69, 70}}},
                      SparseRowCase{"EmptyRunsBetween", 200, {{0, 0}, {5, 5}, {5, 9}, {64, 64}, {130, 130}, {199, 200}}},
                      SparseRowCase{"RunsAtWordEdges", 192, {{63, 64}, {64, 65}, {127, 129}, {191, 192}}},
                      SparseRowCase{"AdjacentRunsMeet", 128, {{3, 10}, {10, 20}, {20, 64}, {64, 70}}},
                      SparseRowCase{"RunOverFourWordsExactly", 320, {{64, 320}}},
                      SparseRowCase{"RunOneWordPastFour", 400, {{63, 385}}},
                      SparseRowCase{"LongRunToTheEnd", 10000, {{17, 10000}}},
                      SparseRowCase{"LongAndShortRuns", 3000, MixedLengthRuns(3000)},
                      SparseRowCase{"LongAndShortRunsInACutWord", 2999, MixedLengthRuns(2999)}),
    SparseCaseName);

// Random rows of every width up to a few words, and wide ones, with runs of
// all lengths, some empty: the same pixels as the writer of short runs sets.
TEST(SparseRowWriter, SetsThePixelsTheShortRunWriterSets) {
  std::mt19937 random(29);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::size_t width = trial < 2000 ? 1 + trial % 400 : 1 + random() % 12000;
    SparseRuns runs;
    for (LONG x = static_cast<LONG>(random() % 70); static_cast<std::size_t>(x) < width;) {
      const LONG length = random() % 4 == 0 ? static_cast<LONG>(random() % 2000) : static_cast<LONG>(random() % 70);
      const LONG to = std::min<LONG>(x + length, static_cast<LONG>(width));
      runs.push_back({x, to});
      x = to + static_cast<LONG>(random() % 300);
    }
    SCOPED_TRACE(::testing::Message() << "width " << width << ", " << runs.size() << " runs");
    const WrittenRow written(width, runs, 1 + random() % 5);
    ASSERT_TRUE(written.GuardsKept());
    std::vector<BYTE> expected(written.rowBytes, 0);
    BilevelRowWriter reference(expected.data(), expected.size());
    for (const auto& [from, to] : runs)
      if (from < to) reference.Black(from, to);
    reference.Finish();
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), written.Row()));
  }
}

}  // namespace
