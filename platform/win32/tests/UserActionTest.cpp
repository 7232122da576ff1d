// The user's action a program acts on: its own latest input, or the action
// another program's message carried, while it is recent.
#include <gtest/gtest.h>

#include "win32/Clock.h"
#include "win32/UserAction.h"

namespace {

using layer::CurrentUserAction;
using layer::kUserActionLifetime;
using layer::NoteHandedUserAction;
using layer::NoteUserInput;
using layer::UserAction;

// Each test's clock starts far beyond the last one's, where what the earlier
// tests noted has long ended.
class UserActions : public ::testing::Test {
 protected:
  UserActions() : clock(NextStart()), installed(clock) {}

  static DWORD NextStart() {
    static DWORD start = 0;
    start += 100 * kUserActionLifetime;
    return start;
  }

  layer::ManualClock clock;
  layer::ScopedClock installed;
};

::testing::AssertionResult Is(DWORD desktopTime, DWORD age) {
  const UserAction action = CurrentUserAction();
  if (action.desktopTime == desktopTime && action.age == age) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the action is " << action.desktopTime << " (age " << action.age
                                       << "), not " << desktopTime << " (age " << age << ")";
}

}  // namespace

TEST_F(UserActions, TheLatestInputIsTheActionUntilItsLifetimeEnds) {
  EXPECT_TRUE(Is(0, 0));
  NoteUserInput(5000);
  EXPECT_TRUE(Is(5000, 0));
  clock.Advance(2500);
  NoteUserInput(0);  // an event without a time
  EXPECT_TRUE(Is(5000, 2500));
  clock.Advance(kUserActionLifetime - 2500);
  EXPECT_TRUE(Is(5000, kUserActionLifetime));
  clock.Advance(1);
  EXPECT_TRUE(Is(0, 0));
}

TEST_F(UserActions, AHandedActionEndsWhenItWouldHaveEndedInTheSender) {
  NoteHandedUserAction(UserAction{7000, kUserActionLifetime - 1000});
  EXPECT_TRUE(Is(7000, kUserActionLifetime - 1000));
  clock.Advance(1001);
  EXPECT_TRUE(Is(0, 0));
  NoteHandedUserAction(UserAction{8000, kUserActionLifetime + 1});  // ended on its way
  EXPECT_TRUE(Is(0, 0));
}

TEST_F(UserActions, AnOlderActionHandedOnLateLeavesTheNewerOne) {
  struct Step {
    const char* what;
    DWORD time;
    DWORD age;
    DWORD expected;
  };
  NoteUserInput(5000);
  const Step steps[] = {
      {"an older action of another program", 4000, 0, 5000},
      {"a newer one", 6000, 100, 6000},
      {"the same once more", 6000, 0, 6000},
      {"one just before the desktop's clock wraps", 0xFFFFFFF0u, 0, 6000},
  };
  for (const Step& step : steps) {
    NoteHandedUserAction(UserAction{step.time, step.age});
    EXPECT_EQ(CurrentUserAction().desktopTime, step.expected) << step.what;
  }
  EXPECT_EQ(CurrentUserAction().age, 100u) << "a repeated action keeps the age of its input";
}

TEST_F(UserActions, TheDesktopsClockWraps) {
  NoteUserInput(0xFFFFFFF0u);
  NoteUserInput(0x10);
  EXPECT_TRUE(Is(0x10, 0));
}
