// A long session with the viewer on the sample catalogue: a thousand page
// changes by keys leave no memory behind once the first pages have been
// shown.
#include <gtest/gtest.h>

#include "Main/tests/PageRoundTrips.h"
#include "Main/tests/ViewerSessionFixture.h"
#include "testing/HeldMemory.h"

namespace {

using varno::testing::PageRoundTrips;

class LongSessionTest : public varno::testing::ViewerSessionFixture {
 protected:
  std::string ShownKey() const { return static_cast<const char*>(theGlobals.m_cur_prj_key); }
};

TEST_F(LongSessionTest, AThousandPageChangesByKeysKeepMemoryFlat) {
  ASSERT_TRUE(session->Start());
  varno::testing::PrepareForRoundTrips(*session);
  for (int i = 0; i < PageRoundTrips::kWarmUp; ++i)
    ASSERT_TRUE(varno::testing::RoundTrip(*session)) << "warm-up round trip " << i << " ended at " << ShownKey();
  const long before = layer::testing::HeldKilobytes();
  ASSERT_GT(before, 0);

  for (int i = 0; i < PageRoundTrips::kCount; ++i)
    ASSERT_TRUE(varno::testing::RoundTrip(*session)) << "round trip " << i << " ended at " << ShownKey() << "\n" << Told();

  const long grown = layer::testing::HeldKilobytes() - before;
  EXPECT_LT(grown, PageRoundTrips::kBoundKilobytes)
      << layer::testing::HeldMemoryName() << " grew by " << grown << " kB over " << 2 * PageRoundTrips::kCount
      << " page changes";
  EXPECT_EQ(Told(), "");
}

}  // namespace
