// A test program run by hand, with no space named (CTest names one for each),
// works in a space of its own all the same: a window of a program in the
// user's space (the person's own viewer, another test run by hand) is not
// among the windows it looks at, and so not among the programs a journey
// ends as it ends its own. A space chosen empty is the user's, as for every
// program.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/FreshRun.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/WindowLook.h"

namespace {

constexpr const char* kFreshRun = "VARNO_OWN_SPACE_CHECK";
// The handle of the window that a program of the user's space shows, for the fresh run.
constexpr const char* kHolderHandle = "VARNO_OWN_SPACE_HOLDER";

struct SpaceCase {
  const char* name;
  const char* space;  // VARNO_IPC_SPACE; null: none named
  bool seesTheUsersWindows;
};
void PrintTo(const SpaceCase& space, std::ostream* out) { *out << space.name; }

// A program of the user's space that shows a window until the file that it
// wrote its window's handle into is gone.
class UsersProgram {
 public:
  explicit UsersProgram(const layer::testing::TempFolder& folder) : m_file(folder / "holder") {
    std::string program = std::filesystem::canonical("/proc/self/exe").parent_path() / "ipc_peer";
    std::string step = "hold", space;
    char* argv[] = {program.data(), step.data(), space.data(), m_file.data(), nullptr};
    if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) m_pid = -1;
    layer::testing::WaitFor([&] { return m_pid > 0 && !(handle = folder.Read("holder")).empty(); });
  }
  ~UsersProgram() {
    std::remove(m_file.c_str());
    if (m_pid <= 0) return;
    const bool ended = layer::testing::WaitFor([&] { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; });
    if (!ended) kill(m_pid, SIGKILL), waitpid(m_pid, nullptr, 0);
  }
  UsersProgram(const UsersProgram&) = delete;
  UsersProgram& operator=(const UsersProgram&) = delete;

  std::string handle;  // of its window, as text

 private:
  std::string m_file;
  pid_t m_pid = -1;
};

class OwnSpace : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(OwnSpace, HoldsOnlyTheTestsOwnWindows) {
  const SpaceCase& test = GetParam();
  if (layer::testing::InFreshRun(kFreshRun)) {
    bool seen = false;
    for (const layer::testing::TopWindow& window : layer::testing::TopWindows())
      seen |= std::to_string(reinterpret_cast<UINT_PTR>(window.handle)) == std::getenv(kHolderHandle);
    const char* space = std::getenv("VARNO_IPC_SPACE");
    EXPECT_EQ(seen, test.seesTheUsersWindows) << (space ? "space \"" + std::string(space) + "\"" : "no space");
    return;
  }
  layer::testing::TempFolder folder;
  UsersProgram users(folder);
  ASSERT_FALSE(users.handle.empty()) << "the program of the user's space showed no window";
  const std::string space = test.space ? std::string("VARNO_IPC_SPACE=") + test.space : "VARNO_IPC_SPACE";
  EXPECT_EQ(layer::testing::RunFresh("Spaces/OwnSpace.*/" + std::string(test.name), kFreshRun,
                                     {space, std::string(kHolderHandle) + "=" + users.handle}),
            0);
}

INSTANTIATE_TEST_SUITE_P(Spaces, OwnSpace,
                         ::testing::Values(SpaceCase{"RunByHand", nullptr, false},
                                           SpaceCase{"RunByCTest", "process", false},
                                           SpaceCase{"InTheUsersSpaceChosenByAnEmptyName", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
