// With VARNO_TEST_WINDOW_SYSTEM_FIRST set, a test program starts the window
// system before its first case, as the system's programs start it at their
// first window: the cases then run in what the desktop's locale leaves of the
// C runtime from that moment on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "qt/GuiApplication.h"

namespace {

class WindowSystemFirst : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(layer::EnsureGuiApplication()) << "the window system did not start"; }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    std::getenv("VARNO_TEST_WINDOW_SYSTEM_FIRST") ? ::testing::AddGlobalTestEnvironment(new WindowSystemFirst) : nullptr;

}  // namespace
