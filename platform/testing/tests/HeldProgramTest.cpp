/*
 * Checks, with /bin/sleep children, that a HeldProgram built on a process number passes signals to
 * that process and reports its end by a deadline. It also checks that an ended, reaped process
 * stays ended through the hold even when a later process starts, and that -1 holds no program at
 * all.
 */
#include "testing/HeldProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

namespace {

using layer::testing::HeldProgram;
using Clock = std::chrono::steady_clock;

// Returns -1 when posix_spawn fails; the child gets an empty environment and sleeps 600 seconds,
// so it ends only when a test signals it.
pid_t StartSleeper() {
  char program[] = "/bin/sleep";
  char seconds[] = "600";
  char* argv[] = {program, seconds, nullptr};
  char* envp[] = {nullptr};
  pid_t pid = 0;
  return posix_spawn(&pid, program, nullptr, nullptr, argv, envp) == 0 ? pid : -1;
}

TEST(HeldProgram, ASignalReachesTheHeldProgramAndItsEndIsSeen) {
  const pid_t sleeper = StartSleeper();
  ASSERT_GT(sleeper, 0);
  const HeldProgram held(sleeper);
  EXPECT_EQ(held.Pid(), sleeper);
  // The 50 ms deadline passes while the sleeper runs, so WaitForEnd must give false rather than
  // wait on.
  EXPECT_FALSE(held.WaitForEnd(Clock::now() + std::chrono::milliseconds(50))) << "it runs on until it is told";
  held.Signal(SIGTERM);
  EXPECT_TRUE(held.WaitForEnd(Clock::now() + layer::testing::kPatience));
  int status = 0;
  // The test reaps the sleeper itself here, so waiting through the hold must have left its exit
  // status uncollected.
  ASSERT_EQ(waitpid(sleeper, &status, 0), sleeper);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// Once the held program has ended and was reaped, its number may belong to
// another process: the hold still means the ended one, and a signal sent
// through it reaches nobody.
TEST(HeldProgram, AProgramThatEndedStaysEndedAndItsNumberIsNotSignalled) {
  const pid_t first = StartSleeper();
  ASSERT_GT(first, 0);
  const HeldProgram held(first);
  kill(first, SIGKILL);
  ASSERT_EQ(waitpid(first, nullptr, 0), first);
  const pid_t second = StartSleeper();
  ASSERT_GT(second, 0);
  // A deadline of now allows no waiting: the end must already be known.
  EXPECT_TRUE(held.WaitForEnd(Clock::now()));
  held.Signal(SIGKILL);
  // With WNOHANG, waitpid gives 0 while the second sleeper still runs.
  EXPECT_EQ(waitpid(second, nullptr, WNOHANG), 0) << "a later program was signalled";
  kill(second, SIGKILL);
  waitpid(second, nullptr, 0);
}

TEST(HeldProgram, NoProgramIsHeldWithoutANumber) {
  const HeldProgram nobody(-1);
  EXPECT_TRUE(nobody.WaitForEnd(Clock::now() + layer::testing::kPatience));
  nobody.Signal(SIGKILL);
}

}  // namespace
