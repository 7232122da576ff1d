#include "testing/XDesktop.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct DisplayLineCase {
  const char* name;
  std::vector<std::string> writes;  // as the server writes them, apart
  const char* display;
};

class DisplayNameFromTheServer : public testing::TestWithParam<DisplayLineCase> {};

TEST_P(DisplayNameFromTheServer, IsTheWholeLine) {
  int line[2];
  ASSERT_EQ(pipe(line), 0);
  for (const std::string& part : GetParam().writes)
    ASSERT_EQ(write(line[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
  close(line[1]);
  EXPECT_EQ(layer::testing::ReadDisplayName(line[0]), GetParam().display);
  close(line[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DisplayNameFromTheServer,
    testing::Values(DisplayLineCase{"NumberAndEndTogether", {"13\n"}, ":13"},
                    DisplayLineCase{"NumberAndEndApart", {"1", "3", "\n"}, ":13"},
                    DisplayLineCase{"ServerEndedBeforeTheLinesEnd", {"13"}, ""},
                    DisplayLineCase{"ServerEndedSayingNothing", {}, ""},
                    DisplayLineCase{"NotANumber", {"1x\n"}, ""},
                    DisplayLineCase{"NumberLongerThanAnyDisplay", {"12345678901234\n"}, ""}),
    [](const testing::TestParamInfo<DisplayLineCase>& info) { return std::string(info.param.name); });

// The server writes the line's end only after the reader had the number:
// the reader waits for it, so the server's second write finds the reader.
TEST(DisplayNameFromTheServerAlone, WaitsForTheLinesEndWrittenLater) {
  int line[2];
  ASSERT_EQ(pipe(line), 0);
  ASSERT_EQ(write(line[1], "7", 1), 1);
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    close(line[0]);
    usleep(1000);  // the end comes after the reader took the number, as a loaded machine has it
    _exit(write(line[1], "\n", 1) == 1 ? 0 : 1);
  }
  close(line[1]);
  EXPECT_EQ(layer::testing::ReadDisplayName(line[0]), ":7");
  close(line[0]);
  int status = 0;
  waitpid(server, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the line's end did not reach the reader";
}

// A test's programs may still be on their way to a server the test ended:
// no server started after it, by this test or one beside it, takes its number.
TEST(EndedServer, KeepsItsDisplayNumberFromTheNextServer) {
  layer::testing::XDesktop ended;
  if (!ended.Running()) GTEST_SKIP() << "no X server for the test: " << ended.Problem();
  const std::string display = ended.Display();
  ended.EndServer();
  layer::testing::XDesktop next;
  ASSERT_TRUE(next.Running()) << next.Problem();
  EXPECT_NE(next.Display(), display);
  Display* late = XOpenDisplay(display.c_str());
  EXPECT_EQ(late, nullptr) << "a program found a server at the ended display";
  if (late) XCloseDisplay(late);
}

}  // namespace

