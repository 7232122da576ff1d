/*
 * Checks that RunToItsEnd gives back a program's exit code and its standard error, starts it in a
 * folder given, runs it with QT_QPA_PLATFORM set to offscreen, and gives -1 for a program still
 * running when its time is up.
 */
#include "testing/ProgramToItsEnd.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(ProgramToItsEnd, TellsTheExitCodeAndWhatWentToStandardError) {
  const layer::testing::ProgramEnd end =
      layer::testing::RunToItsEnd({"/bin/sh", "-c", "echo said >&2; echo \"$QT_QPA_PLATFORM\" >&2; exit 3"});
  EXPECT_EQ(end.exitCode, 3);
  EXPECT_EQ(end.errors, "said\noffscreen\n");
}

TEST(ProgramToItsEnd, StartsInTheFolderGiven) {
  const layer::testing::ProgramEnd end =
      layer::testing::RunToItsEnd({"/bin/sh", "-c", "pwd >&2"}, layer::testing::kPatience, "/usr");
  EXPECT_EQ(end.errors, "/usr\n");
}

TEST(ProgramToItsEnd, AProgramThatDoesNotEndInTimeIsEnded) {
  const layer::testing::ProgramEnd end =
      layer::testing::RunToItsEnd({"/bin/sleep", "60"}, std::chrono::milliseconds(200));
  EXPECT_EQ(end.exitCode, -1);
}

}  // namespace
