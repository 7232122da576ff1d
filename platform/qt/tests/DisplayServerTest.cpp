// Whether the X server of the program's display still serves, as a signal
// handler asks it when Qt faults or writes to a broken connection, and as
// the program's start asks it when it is to end: looked for where the X
// library connects for the display's name.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "qt/DisplayServer.h"
#include "testing/GoingXServer.h"
#include "testing/ScopedVariable.h"
#include "testing/WaitFor.h"
#include "testing/XDesktop.h"
#include "testing/XServerRelay.h"

#include <xcb/xcb.h>

namespace {

using layer::DisplayServer;
using Place = layer::testing::XServerRelay::Place;

bool AnswersOn(const std::string& display, std::chrono::milliseconds within = DisplayServer::kAnswerWithin) {
  layer::testing::ScopedVariable named("DISPLAY", display);
  DisplayServer::Locate();
  return DisplayServer::Answers(within);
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
  for (const char* display : {"", "wayland-0", ":x", ":5x", ":", "no-such-host.invalid:0", "decnet::0",
                              "/tmp/launchd-1/org.xquartz:0", "carrier-pigeon/host:0", "tcp/:0", "local/:0"}) {
    SCOPED_TRACE(display);
    EXPECT_TRUE(AnswersOn(display));
  }
}

struct AddressCase {
  const char* name;
  std::vector<Place> places;  // where the server listens
  const char* display;        // its name, %d for the number, %w for the number + 65536
};

void PrintTo(const AddressCase& test, std::ostream* out) { *out << test.name; }

const AddressCase kAddressCases[] = {
    {"TheSocketFileOfTheNumber", {Place::kSocketFile}, ":%d"},
    {"TheAbstractSocketAlone", {Place::kAbstractSocket}, ":%d"},
    {"TcpAloneWhereTheLocalSocketsFail", {Place::kTcp}, ":%d"},
    {"ANumberWithALeadingZero", {Place::kSocketFile, Place::kAbstractSocket}, ":0%d"},
    {"AScreenAfterTheNumber", {Place::kAbstractSocket}, ":%d.0"},
    {"TheLocalSocketOfUnixSlashAHost", {Place::kSocketFile}, "unix/localhost:%d"},
    {"AHostsNameResolved", {Place::kTcp}, "localhost:%d"},
    {"TcpAskedFor", {Place::kTcp}, "tcp/localhost:%d"},
    {"AnIPv4Address", {Place::kTcp}, "127.0.0.1:%d"},
    {"AnIPv6AddressInBrackets", {Place::kTcp6}, "[::1]:%d"},
    {"AnIPv6Address", {Place::kTcp6}, "::1:%d"},
    {"ANumberWithItsSign", {Place::kSocketFile, Place::kAbstractSocket}, ":+%d"},
    {"ABlankBeforeTheNumber", {Place::kAbstractSocket}, ": %d"},
    {"ATabBeforeTheNumberWithItsSign", {Place::kSocketFile}, ":\t+%d.0"},
    {"UnixSlashANumberWithItsSign", {Place::kSocketFile}, "unix/:+%d"},
    {"AHostsNumberWithItsSign", {Place::kTcp}, "127.0.0.1:+%d"},
    {"APortPastTheLastWrapsAround", {Place::kTcp}, ":%w"},
    {"AHostsPortPastTheLastWrapsAround", {Place::kTcp}, "localhost:%w"},
    {"InetReachesAnIPv6Address", {Place::kTcp6}, "inet/[::1]:%d"},
    {"Inet6ReachesAnIPv4Address", {Place::kTcp}, "inet6/127.0.0.1:%d"},
    {"TheLastSlashEndsTheProtocol", {Place::kTcp}, "tcp/127.0.0.1:%d"},
};

std::string DisplayNamed(const char* display, int number) {
  std::string name = display;
  if (const std::size_t at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(number));
  if (const std::size_t at = name.find("%w"); at != std::string::npos) name.replace(at, 2, std::to_string(number + 65536));
  return name;
}

// A server of the test's own at one place alone: the check finds it there,
// where the X library connects to it, and tells it answers, or, kept
// silent, that it does not.
class DisplayServerAt : public ::testing::TestWithParam<AddressCase> {
 protected:
  static void SetUpTestSuite() { serving = new layer::testing::XDesktop; }
  static void TearDownTestSuite() {
    delete serving;
    serving = nullptr;
  }
  static layer::testing::XDesktop* serving;
};

layer::testing::XDesktop* DisplayServerAt::serving = nullptr;

TEST_P(DisplayServerAt, IsFoundWhereTheXLibraryConnects) {
  if (!serving->Running()) GTEST_SKIP() << "no X server: " << serving->Problem();
  const AddressCase& test = GetParam();
  {
    layer::testing::XServerRelay relay(test.places, serving->Display());
    ASSERT_GE(relay.Number(), 0) << "no display number free at the places";
    const std::string display = DisplayNamed(test.display, relay.Number());
    xcb_connection_t* library = xcb_connect(display.c_str(), nullptr);
    EXPECT_EQ(xcb_connection_has_error(library), 0) << "the X library does not reach " << display;
    xcb_disconnect(library);
    EXPECT_TRUE(AnswersOn(display)) << display;
  }
  layer::testing::XServerRelay silent(test.places, "");
  ASSERT_GE(silent.Number(), 0);
  const std::string display = DisplayNamed(test.display, silent.Number());
  EXPECT_FALSE(AnswersOn(display, std::chrono::milliseconds(300))) << display << " kept silent";
  EXPECT_TRUE(layer::testing::WaitFor([&] { return silent.Clients() > 0; })) << "the check did not come to " << display;
}

// A server that takes the connection and begins its answer, then stops:
// the first bytes of a reply are no answer.
TEST(DisplayServer, AnswersNotWhenItStopsPartOfTheWay) {
  layer::testing::XServerRelay stopping({Place::kSocketFile, Place::kAbstractSocket}, "");
  ASSERT_GE(stopping.Number(), 0) << "no display number free";
  stopping.AnswerPartOfTheWay();
  const std::string display = ":" + std::to_string(stopping.Number());
  EXPECT_FALSE(AnswersOn(display, std::chrono::milliseconds(300)));
  EXPECT_GT(stopping.Clients(), 0) << "the check did not come to " << display;
}

INSTANTIATE_TEST_SUITE_P(DisplayNames, DisplayServerAt, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
