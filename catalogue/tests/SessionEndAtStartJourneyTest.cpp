// The desktop's session ends while a person starts the viewer: the logout
// sends SIGTERM to the viewer, or to the viewer and the programs it has
// started so far. The viewer starts nothing more once it is asked to end,
// and what it started ends with it: no program of the installation runs on,
// none leaves the window table of its space behind, and the viewer's
// settings keep what the person chose, and its place once it showed. The
// viewer then ends by the signal.
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Journey.h"
#include "testing/HeldProgram.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::session_end_at_start_journey {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An end comes within a second or two of the signal, also on a busy
// machine; an order list that the viewer left behind ended by itself only
// once its watch of the viewer found it gone, most of a minute later.
constexpr std::chrono::seconds kPromptEnd{30};

struct Language {
  const char* name;
  const char* code;
};
const Language kGerman{"German", "D"};
const Language kEnglish{"English", "GB"};

// Where the viewer's start stands as the session ends.
enum class Moment {
  kListening,           // it has just begun to listen for the session's end, and has started nothing
  kInItsSpace,          // the window table of its space is there
  kOrderListStarted,    // the order-list program it started runs
  kOrderListListening,  // the order list listens for the session's end too
  kShown,               // the desktop shows the viewer's window
};

// Whom the logout's signal reaches.
enum class Signalled { kViewerAlone, kViewerAndItsPrograms };

struct StartCase {
  const char* name;
  Moment moment;
  Signalled signalled;
  const Language* language;
};

void PrintTo(const StartCase& test, std::ostream* out) { *out << test.name; }

const StartCase kStartCases[] = {
    {"Listening_ViewerAlone_German", Moment::kListening, Signalled::kViewerAlone, &kGerman},
    {"Listening_ViewerAlone_English", Moment::kListening, Signalled::kViewerAlone, &kEnglish},
    {"InItsSpace_ViewerAlone_German", Moment::kInItsSpace, Signalled::kViewerAlone, &kGerman},
    {"InItsSpace_ViewerAlone_English", Moment::kInItsSpace, Signalled::kViewerAlone, &kEnglish},
    {"InItsSpace_WithItsPrograms_German", Moment::kInItsSpace, Signalled::kViewerAndItsPrograms, &kGerman},
    {"InItsSpace_WithItsPrograms_English", Moment::kInItsSpace, Signalled::kViewerAndItsPrograms, &kEnglish},
    {"OrderListStarted_ViewerAlone_German", Moment::kOrderListStarted, Signalled::kViewerAlone, &kGerman},
    {"OrderListStarted_ViewerAlone_English", Moment::kOrderListStarted, Signalled::kViewerAlone, &kEnglish},
    {"OrderListStarted_WithItsPrograms_German", Moment::kOrderListStarted, Signalled::kViewerAndItsPrograms, &kGerman},
    {"OrderListStarted_WithItsPrograms_English", Moment::kOrderListStarted, Signalled::kViewerAndItsPrograms, &kEnglish},
    {"OrderListListening_ViewerAlone_German", Moment::kOrderListListening, Signalled::kViewerAlone, &kGerman},
    {"OrderListListening_ViewerAlone_English", Moment::kOrderListListening, Signalled::kViewerAlone, &kEnglish},
    {"OrderListListening_WithItsPrograms_German", Moment::kOrderListListening, Signalled::kViewerAndItsPrograms,
     &kGerman},
    {"OrderListListening_WithItsPrograms_English", Moment::kOrderListListening, Signalled::kViewerAndItsPrograms,
     &kEnglish},
    {"Shown_ViewerAlone_German", Moment::kShown, Signalled::kViewerAlone, &kGerman},
    {"Shown_ViewerAlone_English", Moment::kShown, Signalled::kViewerAlone, &kEnglish},
    {"Shown_WithItsPrograms_German", Moment::kShown, Signalled::kViewerAndItsPrograms, &kGerman},
    {"Shown_WithItsPrograms_English", Moment::kShown, Signalled::kViewerAndItsPrograms, &kEnglish},
};

std::string ProcessFolder(pid_t process) { return "/proc/" + std::to_string(process); }

// A line of a process's status ("SigCgt:\t..."), without its name; empty when there is none.
std::string StatusValue(pid_t process, const std::string& name) {
  std::ifstream status(ProcessFolder(process) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 1);
  return {};
}

// Whether a process runs: it has not ended, as a process that waits to be reaped has.
bool Runs(pid_t process) {
  const std::string state = StatusValue(process, "State");
  return !state.empty() && state.find('Z') == std::string::npos;
}

// Whether a process handles SIGTERM itself, as a program that listens for the session's end does.
bool ListensForTheEnd(pid_t process) {
  const std::string caught = StatusValue(process, "SigCgt");
  return !caught.empty() && ((std::stoull(caught, nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
}

// The processes a process started that run (its threads' children).
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (fs::directory_iterator task(ProcessFolder(parent) + "/task", error), end; !error && task != end;
       task.increment(error)) {
    std::ifstream listed(task->path() / "children");
    for (pid_t child = 0; listed >> child;) children.push_back(child);
  }
  return children;
}

class SessionEndAtStart : public Journey, public ::testing::WithParamInterface<StartCase> {
 protected:
  void TearDown() override {
    // Whatever a failed journey left running ends here, with the table it held.
    std::vector<layer::testing::HeldProgram> left;
    for (pid_t program : ProgramsOfSpace(m_space)) left.emplace_back(program);
    for (const layer::testing::HeldProgram& program : left) program.Signal(SIGKILL);
    for (const layer::testing::HeldProgram& program : left)
      program.WaitForEnd(Clock::now() + layer::testing::kPatience);
    shm_unlink(TableName().c_str());
    Journey::TearDown();
  }

  std::string TableName() const { return "/varno4-" + std::to_string(getuid()) + "-windows-" + m_space; }

  // Looks at the start every millisecond, so that the signal comes as close
  // after the moment as a person's logout may; false when the viewer ended
  // before it.
  bool ReachesMoment(Moment moment, pid_t viewer) {
    auto reached = [&] {
      switch (moment) {
        case Moment::kListening: return ListensForTheEnd(viewer);
        case Moment::kInItsSpace: return fs::exists("/dev/shm" + TableName());
        case Moment::kOrderListStarted: return !ChildrenOf(viewer).empty();
        case Moment::kOrderListListening: {
          const std::vector<pid_t> children = ChildrenOf(viewer);
          return !children.empty() && ListensForTheEnd(children.front());
        }
        case Moment::kShown: {
          for (const std::string& title : desktop->ManagedTitles())
            if (title.find("RM 46") != std::string::npos) return true;
          return false;
        }
      }
      return false;
    };
    const auto limit = Clock::now() + layer::testing::kPatience;
    while (Runs(viewer) && Clock::now() < limit) {
      if (reached()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  void EndTheSession(Signalled who, pid_t viewer) {
    std::vector<layer::testing::HeldProgram> signalled;
    signalled.emplace_back(viewer);
    if (who == Signalled::kViewerAndItsPrograms)
      for (pid_t child : ChildrenOf(viewer)) signalled.emplace_back(child);
    for (const layer::testing::HeldProgram& program : signalled) program.Signal(SIGTERM);
  }

  const std::string m_space = "start-end-" + std::to_string(getpid()) + "-" + GetParam().name;
};

TEST_P(SessionEndAtStart, NoProgramRunsOnAndNothingIsLeftBehind) {
  const StartCase& test = GetParam();
  KeepLanguage(test.language->code);
  ASSERT_TRUE(system->StartViewer({}, {"VARNO_IPC_SPACE=" + m_space}));
  const pid_t viewer = system->ViewerProcess();
  ASSERT_TRUE(ReachesMoment(test.moment, viewer)) << "the viewer ended before its start reached the moment";
  EndTheSession(test.signalled, viewer);

  EXPECT_EQ(system->WaitForViewerEnd(kPromptEnd), InstalledSystem::EndedBy(SIGTERM))
      << "the viewer did not end as it should";
  std::vector<pid_t> running;
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return (running = ProgramsOfSpace(m_space)).empty(); }, kPromptEnd))
      << "programs of the installation run on:" << Listed(running);
  EXPECT_FALSE(fs::exists("/dev/shm" + TableName())) << "the programs left their window table " << TableName();
  EXPECT_TRUE(EndedWithoutFault(system->ViewerErrors())) << system->ViewerErrors();
  const std::string settings = FileText((fs::path(system->Folder()) / "varno4_user.ini").string());
  const std::string chosen = std::string("\"") + test.language->code + "\"";
  EXPECT_EQ(IniValue(settings, "Language"), chosen) << "the viewer's settings:\n" << settings;
  EXPECT_EQ(IniValue(settings, "DATALANGUAGE"), chosen) << "the viewer's settings:\n" << settings;
  if (test.moment == Moment::kShown) {
    EXPECT_FALSE(IniValue(settings, "WindowPos").empty()) << "the viewer kept no place:\n" << settings;
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, SessionEndAtStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::session_end_at_start_journey
