#include "testing/ChildCost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using layer::testing::ChildCost;
using layer::testing::CostCeiling;
using layer::testing::MeasureInChild;

// Memory that the child really touches, held until it ends. The block is
// handed to code the compiler cannot see into: an allocation whose writes
// nothing reads may be dropped whole by the optimiser.
int Touch(std::size_t megabytes) {
  std::unique_ptr<char[]> block(new char[megabytes << 20]);
  std::memset(block.get(), 1, megabytes << 20);
  asm volatile("" : : "r"(block.get()) : "memory");
  return block[megabytes] == 1 ? 0 : 1;
}

TEST(ChildCost, CountsTheChildsOwnGrowthAndResult) {
  EXPECT_EQ(MeasureInChild([] { return 3; }).exitCode, 3);
  const ChildCost idle = MeasureInChild([] { return 0; });
  EXPECT_FALSE(idle.stopped);
  EXPECT_TRUE(layer::testing::EndedCheaply(idle));
  const ChildCost grown = MeasureInChild([] { return Touch(64); });
  EXPECT_EQ(grown.exitCode, 0);
  EXPECT_GE(grown.Megabytes(), 60);
  EXPECT_LT(grown.Megabytes(), 100);
  EXPECT_TRUE(grown.heapKilobytes == 0 || grown.HeapMegabytes() >= 64);
  EXPECT_FALSE(layer::testing::EndedCheaply(grown));
}

// Memory asked for but never touched costs no resident pages; where the
// sanitizers' allocator runs, the heap's peak shows it all the same.
TEST(ChildCost, CountsAllocationsThatAreNeverTouched) {
  const ChildCost untouched = MeasureInChild([] {
    std::unique_ptr<char[]> block(new char[std::size_t{1} << 30]);
    static_cast<volatile char*>(block.get())[0] = 1;  // one page of it
    return 0;
  });
  EXPECT_EQ(untouched.exitCode, 0);
  if (untouched.heapKilobytes == 0) GTEST_SKIP() << "no allocator hooks in this build";
  EXPECT_GE(untouched.HeapMegabytes(), 1024);
  EXPECT_FALSE(layer::testing::EndedCheaply(untouched));
}

// A child that passes a ceiling is stopped there, long before it takes what it asks for.
TEST(ChildCost, StopsAChildAtItsCeiling) {
  CostCeiling ceiling;
  ceiling.kilobytes = 32 * 1024;
  const ChildCost greedy = MeasureInChild([] { return Touch(2048); }, ceiling);
  EXPECT_TRUE(greedy.stopped);
  EXPECT_EQ(greedy.exitCode, -1);
  EXPECT_LT(greedy.Megabytes(), 1024);
  ceiling = CostCeiling{};
  ceiling.wallSeconds = 0.2;
  const ChildCost endless = MeasureInChild(
      [] {
        for (volatile long i = 0;; ++i) {
        }
        return 0;
      },
      ceiling);
  EXPECT_TRUE(endless.stopped);
  EXPECT_GT(endless.seconds, 0);  // its processor time counts up to the stop
}

}  // namespace
