// Whether the X server of the program's display still serves, as a signal
// handler asks it when Qt faults or writes to a broken connection.
#include <gtest/gtest.h>

#include <string>

#include "qt/DisplayServer.h"
#include "testing/GoingXServer.h"
#include "testing/ScopedVariable.h"
#include "testing/XDesktop.h"

namespace {

using layer::DisplayServer;

bool AnswersOn(const std::string& display) {
  layer::testing::ScopedVariable named("DISPLAY", display);
  DisplayServer::Locate();
  return DisplayServer::Answers();
}

TEST(DisplayServer, AnswersWhileItServes) {
  layer::testing::XDesktop serving;
  if (!serving.Running()) GTEST_SKIP() << "no X server: " << serving.Problem();
  EXPECT_TRUE(AnswersOn(serving.Display()));
}

// The server takes the connection still, then goes without a word; then
// nothing listens there.
TEST(DisplayServer, AnswersNotOnceItIsGoing) {
  layer::testing::GoingXServer going;
  ASSERT_FALSE(going.Display().empty());
  EXPECT_FALSE(AnswersOn(going.Display())) << "while it goes";
  EXPECT_FALSE(AnswersOn(going.Display())) << "once it went";
}

TEST(DisplayServer, CannotTellWithoutAnXDisplay) {
  for (const char* display : {"", "wayland-0", ":x", "no-such-host.invalid:0", "127.0.0.1:99999"}) {
    SCOPED_TRACE(display);
    EXPECT_TRUE(AnswersOn(display));
  }
}

}  // namespace
