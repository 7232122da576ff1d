// Starting and ending the viewer as a person does.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Journey.h"
#include "ipc/WindowRegistry.h"
#include "testing/XServerRelay.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::start_journey {
namespace {

namespace fs = std::filesystem;

class StartJourney : public Journey {};

TEST_F(StartJourney, TheViewerShowsTheStartPageAndEndsFromItsMenu) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  SeenWindow look = WaitForText(viewer, "Motor");
  system->Screenshot("start-page");
  for (const char* text : {"Baugruppen", "Geh\xC3\xA4use", "Holm", "START", "rm46"})
    EXPECT_TRUE(look.Shows(text)) << text;
  ExpectAllLabelled(look, "the viewer's main window");

  ChooseMenu(viewer, {"Datei", "Beenden"});
  EXPECT_EQ(system->WaitForViewerEnd(), 0) << system->ViewerErrors();
  // The order-list program, started with the viewer, ends with it.
  EXPECT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }));
}

// A second start in the same space on the same display hands over to the
// viewer that runs: it brings that one forward, says so and ends.
TEST_F(StartJourney, ASecondStartHandsOverToTheRunningViewer) {
  TopWindow first = StartViewer();
  ASSERT_NE(first.handle, nullptr);
  WaitForText(first, "Motor");
  pid_t second = system->StartProgram({system->Viewer()}, {}, "second.err");
  ASSERT_GT(second, 0);
  EXPECT_EQ(system->WaitForEnd(second), 0);
  const std::string said = system->Errors("second.err");
  EXPECT_NE(said.find("brought to the front"), std::string::npos) << said;
  int viewers = 0;
  for (const TopWindow& window : layer::testing::TopWindows())
    viewers += window.visible && window.title.find("RM 46") != std::string::npos;
  EXPECT_EQ(viewers, 1);
  system->Screenshot("handed-over");
}

// A viewer of another space (a set of programs kept apart from this one) is
// no copy to hand over to: the second start shows its own window beside it.
TEST_F(StartJourney, AViewerOfAnotherSpaceStartsItsOwnWindow) {
  TopWindow first = StartViewer();
  ASSERT_NE(first.handle, nullptr);
  WaitForText(first, "Motor");
  const std::string space = "journey-" + std::to_string(getpid());
  layer::ipc::WindowRegistry others("/varno4-" + std::to_string(getuid()) + "-windows-" + space);
  // The second one starts in English, so that the two are told apart.
  std::ofstream(system->Folder() + "/varno4_user.ini", std::ios::binary)
      << "[SYSTEM]\r\nLanguage=\"GB\"\r\n[VARIABLES_CHAR]\r\nDATALANGUAGE=\"GB\"\r\n";
  pid_t second = system->StartProgram({system->Viewer()}, {"VARNO_IPC_SPACE=" + space}, "second.err");
  ASSERT_GT(second, 0);
  const bool shown = layer::testing::WaitUntil(
      [&] {
        for (const auto& entry : others.Entries())
          if (entry.processId == static_cast<DWORD>(second) && (entry.flags & layer::ipc::kWindowVisible) &&
              entry.title.find("RM 46") != std::string::npos)
            return true;
        return false;
      });
  system->Screenshot("two-viewers");
  EXPECT_TRUE(shown) << system->Errors("second.err");
  EXPECT_EQ(system->Errors("second.err").find("brought to the front"), std::string::npos);
  EXPECT_EQ(system->WaitForEnd(second, std::chrono::milliseconds(0)), InstalledSystem::kStillRunning);
  EXPECT_TRUE(Look(first).Shows("Motor")) << "the first viewer runs on";
  // The other space's programs (the viewer and its order-list program) are
  // out of the installation's reach: they are ended here.
  for (const auto& entry : others.Entries()) kill(static_cast<pid_t>(entry.processId), SIGTERM);
  kill(second, SIGTERM);
  system->WaitForEnd(second);
  shm_unlink(("/varno4-" + std::to_string(getuid()) + "-windows-" + space).c_str());
}

// The programs started where they cannot reach a display: none is named
// (a text console), or the one named is not there. Each says so on
// standard error in the desktop's language, naming the display, and ends
// with a failure; the viewer starts no order list, and none leaves its
// window table behind.
struct WithoutDisplay {
  const char* name;
  const char* desktop;   // LC_ALL and LANG
  const char* language;  // the order list's, which the viewer gives it
  bool named;            // a display that is not there is named
  const char* said;     // after the program's name; %s stands for the display
};

void PrintTo(const WithoutDisplay& start, std::ostream* out) { *out << start.name; }

const WithoutDisplay kWithoutDisplay[] = {
    {"NoneNamed_German", "de_DE.UTF-8", "D", false,
     "keine Anzeige f\xC3\xBCr die Fenster: weder DISPLAY noch WAYLAND_DISPLAY nennt eine"},
    {"NoneNamed_English", "C.UTF-8", "GB", false,
     "no display to show the windows on: neither DISPLAY nor WAYLAND_DISPLAY names one"},
    {"NotThere_German", "de_DE.UTF-8", "D", true, "die Anzeige %s f\xC3\xBCr die Fenster ist nicht erreichbar"},
    {"NotThere_English", "C.UTF-8", "GB", true, "the display %s to show the windows on cannot be reached"},
};

// An X display that no server of this machine has.
std::string DisplayNobodyHas() {
  for (int number = 3000 + getpid() % 1000;; ++number) {
    const std::string n = std::to_string(number);
    if (access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0 && access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0)
      return ":" + n;
  }
}

// Whether a process runs a program file (the installation's order list, say).
bool Runs(const std::string& program) {
  std::error_code failed;
  const fs::path wanted = fs::canonical(program, failed);
  for (const auto& entry : fs::directory_iterator("/proc", failed)) {
    std::error_code unreadable;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", unreadable);
    if (!unreadable && exe == wanted) return true;
  }
  return false;
}

// A viewer of an installation that could not reach its display started no
// order list, and none of the space's programs left its window table
// behind (which goes here where it was).
void ExpectNothingStartedOrLeft(const std::string& installation, const std::string& space) {
  EXPECT_FALSE(Runs(installation + "/protokoll/protocol")) << "the viewer started the order list";
  const std::string table = "/varno4-" + std::to_string(getuid()) + "-windows-" + space;
  const int left = shm_open(table.c_str(), O_RDONLY, 0);
  EXPECT_LT(left, 0) << "the window table " << table << " was left behind";
  if (left >= 0) {
    close(left);
    shm_unlink(table.c_str());
  }
}

class StartWithoutADisplay : public Journey, public ::testing::WithParamInterface<WithoutDisplay> {};

TEST_P(StartWithoutADisplay, EachProgramSaysSoAndStartsNothing) {
  const WithoutDisplay& start = GetParam();
  const std::string display = start.named ? DisplayNobodyHas() : "";
  std::string said = start.said;
  if (const std::size_t at = said.find("%s"); at != std::string::npos) said.replace(at, 2, display);
  const std::string space = "journey-nodisplay-" + std::to_string(getpid());
  const std::vector<std::string> changes{"VARNO_IPC_SPACE=" + space, "DISPLAY=" + display, "WAYLAND_DISPLAY=",
                                         "QT_QPA_PLATFORM=", "LC_ALL=" + std::string(start.desktop),
                                         "LANG=" + std::string(start.desktop)};
  const std::string orderList = system->Folder() + "/protokoll/protocol";
  const std::vector<std::vector<std::string>> programs{
      {system->Viewer()}, {orderList, "-PL", start.language}, {system->WhereUsedProgram()}};
  for (const std::vector<std::string>& program : programs) {
    const std::string command = fs::path(program.front()).filename().string();
    SCOPED_TRACE(command);
    const pid_t started = system->StartProgram(program, changes, command + ".err");
    ASSERT_GT(started, 0);
    EXPECT_EQ(system->WaitForEnd(started), 1);
    EXPECT_EQ(system->Errors(command + ".err"), command + ": " + said + "\n");
  }
  ExpectNothingStartedOrLeft(system->Folder(), space);
}

INSTANTIATE_TEST_SUITE_P(Starts, StartWithoutADisplay, ::testing::ValuesIn(kWithoutDisplay),
                         [](const auto& info) { return std::string(info.param.name); });

// The X server ends at a moment of the viewer's start (the session ends as
// the person starts it). Whatever the viewer was doing, it ends cleanly:
// while it starts, it says so and ends with a failure; once started, as at
// the session's end. No order list runs on, and the window table goes.
struct DisplayEndMoment {
  const char* name;
  const char* desktop;  // LC_ALL and LANG
  std::chrono::milliseconds after;
  const char* said;  // after the program's name; %s stands for the display
};

void PrintTo(const DisplayEndMoment& moment, std::ostream* out) { *out << moment.name; }

const char* const kUnreachedGerman = "die Anzeige %s f\xC3\xBCr die Fenster ist nicht erreichbar";
const char* const kUnreachedEnglish = "the display %s to show the windows on cannot be reached";

const DisplayEndMoment kDisplayEndMoments[] = {
    {"After50ms_German", "de_DE.UTF-8", std::chrono::milliseconds(50), kUnreachedGerman},
    {"After300ms_English", "C.UTF-8", std::chrono::milliseconds(300), kUnreachedEnglish},
    {"After700ms_German", "de_DE.UTF-8", std::chrono::milliseconds(700), kUnreachedGerman},
    {"After1s_English", "C.UTF-8", std::chrono::milliseconds(1000), kUnreachedEnglish},
    {"After3s_German", "de_DE.UTF-8", std::chrono::milliseconds(3000), kUnreachedGerman},
};

class DisplayEndsAsTheViewerStarts : public Journey, public ::testing::WithParamInterface<DisplayEndMoment> {};

TEST_P(DisplayEndsAsTheViewerStarts, TheProgramsEndCleanly) {
  const DisplayEndMoment& moment = GetParam();
  layer::testing::XDesktop ending;
  if (!ending.Running()) GTEST_SKIP() << "no second desktop: " << ending.Problem();
  std::string said = "varno4: " + std::string(moment.said) + "\n";
  said.replace(said.find("%s"), 2, ending.Display());
  const std::string space = "journey-displayend-" + std::to_string(getpid());
  system->ShowOn(ending);
  ASSERT_TRUE(system->StartViewer({}, {"VARNO_IPC_SPACE=" + space, "LC_ALL=" + std::string(moment.desktop),
                                       "LANG=" + std::string(moment.desktop)}));
  // The moment is what the journey is about: it is no wait for the viewer.
  std::this_thread::sleep_for(moment.after);
  ending.EndServer();
  const int code = system->WaitForViewerEnd();
  system->ShowOn(*desktop);
  const std::string errors = system->ViewerErrors();
  EXPECT_TRUE(code == 0 || code == 1) << code << "\n" << errors;
  if (code == 1) {
    EXPECT_NE(errors.find(said), std::string::npos) << errors;
  }
  for (const char* fault : {"Sanitizer", "runtime error", "failed to start", "core dumped"})
    EXPECT_EQ(errors.find(fault), std::string::npos) << errors;
  const std::string orderList = system->Folder() + "/protokoll/protocol";
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return !Runs(orderList); })) << "the order list runs on";
  const std::string table = "/varno4-" + std::to_string(getuid()) + "-windows-" + space;
  EXPECT_TRUE(layer::testing::WaitUntil([&] {
    const int left = shm_open(table.c_str(), O_RDONLY, 0);
    if (left >= 0) close(left);
    return left < 0;
  })) << "the window table " << table << " was left behind";
  shm_unlink(table.c_str());
}

INSTANTIATE_TEST_SUITE_P(Moments, DisplayEndsAsTheViewerStarts, ::testing::ValuesIn(kDisplayEndMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// A program is started on a display whose X server has stopped (a frozen
// session, a forwarded display whose far end hangs), or stops part of the
// way through its first answer: the program waits for the server in the
// window system's start. Asked to end then (a logout, the session's
// hang-up, Ctrl+C in its terminal), it ends at once with a failure, saying
// in its own language (the desktop's, unless it was told its own on its
// command line) that it cannot reach its display, whatever form of the
// display's name the X library took; it started no order list, and leaves
// no window table.
enum class StalledProgram { kViewer, kOrderList, kWhereUsed };

struct StalledDisplayCase {
  const char* name;
  StalledProgram program;
  const char* desktop;   // LC_ALL and LANG
  const char* language;  // the program's own, on its command line (the order list's and the search's)
  const char* display;   // its name, %d for the number
  bool partOfTheWay;     // the server sends the first bytes of its answer, else nothing
  int signal;
  const char* said;  // after the program's name; %s stands for the display
};

void PrintTo(const StalledDisplayCase& test, std::ostream* out) { *out << test.name; }

constexpr const char* kGermanDesktop = "de_DE.UTF-8";
constexpr const char* kEnglishDesktop = "C.UTF-8";

const StalledDisplayCase kStalledDisplayCases[] = {
    {"Terminated_German", StalledProgram::kViewer, kGermanDesktop, "", ":%d", false, SIGTERM, kUnreachedGerman},
    {"HungUp_English", StalledProgram::kViewer, kEnglishDesktop, "", ":%d", false, SIGHUP, kUnreachedEnglish},
    {"CtrlC_German", StalledProgram::kViewer, kGermanDesktop, "", ":%d", false, SIGINT, kUnreachedGerman},
    {"CtrlC_English", StalledProgram::kViewer, kEnglishDesktop, "", ":%d", false, SIGINT, kUnreachedEnglish},
    {"ANumberWithItsSign_Terminated", StalledProgram::kViewer, kEnglishDesktop, "", ":+%d", false, SIGTERM,
     kUnreachedEnglish},
    {"ABlankBeforeTheNumber_CtrlC", StalledProgram::kViewer, kGermanDesktop, "", ": %d", false, SIGINT,
     kUnreachedGerman},
    {"PartOfTheWay_Terminated_German", StalledProgram::kViewer, kGermanDesktop, "", ":%d", true, SIGTERM,
     kUnreachedGerman},
    {"PartOfTheWay_HungUp_English", StalledProgram::kViewer, kEnglishDesktop, "", ":%d", true, SIGHUP,
     kUnreachedEnglish},
    {"PartOfTheWay_CtrlC_English", StalledProgram::kViewer, kEnglishDesktop, "", ":%d", true, SIGINT,
     kUnreachedEnglish},
    {"OrderList_GermanOnAnEnglishDesktop_Terminated", StalledProgram::kOrderList, kEnglishDesktop, "D", ":%d", false,
     SIGTERM, kUnreachedGerman},
    {"OrderList_EnglishOnAGermanDesktop_PartOfTheWay", StalledProgram::kOrderList, kGermanDesktop, "GB", ":%d", true,
     SIGINT, kUnreachedEnglish},
    {"WhereUsed_GermanOnAnEnglishDesktop_CtrlC", StalledProgram::kWhereUsed, kEnglishDesktop, "D", ":%d", false,
     SIGINT, kUnreachedGerman},
    {"WhereUsed_GermanOnAnEnglishDesktop_PartOfTheWay", StalledProgram::kWhereUsed, kEnglishDesktop, "D", ": +%d",
     true, SIGHUP, kUnreachedGerman},
    {"WhereUsed_EnglishOnAGermanDesktop_Terminated", StalledProgram::kWhereUsed, kGermanDesktop, "GB", ":%d", false,
     SIGTERM, kUnreachedEnglish},
};

class StartOnAStalledDisplay : public Journey, public ::testing::WithParamInterface<StalledDisplayCase> {
 protected:
  // The program's command line: as the viewer starts the order list, as a person starts the search.
  std::vector<std::string> CommandLine(const StalledDisplayCase& test) const {
    const std::string folder = system->Folder();
    switch (test.program) {
      case StalledProgram::kViewer: return {system->Viewer()};
      case StalledProgram::kOrderList:
        return {folder + "/protokoll/protocol", "-DL", test.language, "-PL", test.language};
      case StalledProgram::kWhereUsed:
        return {system->WhereUsedProgram(), "-D", folder + "/data/vnw.bin", "-P", folder + "/rm46.prj", "-S", "VNW",
                "-L", test.language, "-M", folder + "/data/meldungen.dud", "-C", "0"};
    }
    return {};
  }
};

TEST_P(StartOnAStalledDisplay, TheProgramEndsOnTheSignalSayingItCannotReachIt) {
  const StalledDisplayCase& test = GetParam();
  layer::testing::XDesktop stopped;
  if (!stopped.Running()) GTEST_SKIP() << "no second desktop: " << stopped.Problem();
  // The display's socket, through which the journey sees the program come to the server.
  using Place = layer::testing::XServerRelay::Place;
  layer::testing::XServerRelay socket({Place::kSocketFile, Place::kAbstractSocket},
                                      test.partOfTheWay ? "" : stopped.Display());
  ASSERT_GE(socket.Number(), 0) << "no display number free";
  if (test.partOfTheWay) socket.AnswerPartOfTheWay();
  std::string display = test.display;
  display.replace(display.find("%d"), 2, std::to_string(socket.Number()));
  stopped.PauseServer();
  const std::string space = "journey-stalled-" + std::to_string(getpid());
  const std::vector<std::string> command = CommandLine(test);
  const std::string name = fs::path(command.front()).filename().string();
  const pid_t program =
      system->StartProgram(command,
                           {"VARNO_IPC_SPACE=" + space, "DISPLAY=" + display, "WAYLAND_DISPLAY=",
                            "LC_ALL=" + std::string(test.desktop), "LANG=" + std::string(test.desktop)},
                           name + ".err");
  ASSERT_GT(program, 0);
  ASSERT_TRUE(layer::testing::WaitUntil([&] { return socket.Clients() > 0; })) << "the program did not come to its display";
  kill(program, test.signal);
  EXPECT_EQ(system->WaitForEnd(program), 1) << system->Errors(name + ".err");
  std::string said = name + ": " + std::string(test.said) + "\n";
  said.replace(said.find("%s"), 2, display);
  const std::string errors = system->Errors(name + ".err");
  EXPECT_NE(errors.find(said), std::string::npos) << errors;
  for (const char* fault : {"Sanitizer", "runtime error", "X11 connection", "core dumped"})
    EXPECT_EQ(errors.find(fault), std::string::npos) << errors;
  ExpectNothingStartedOrLeft(system->Folder(), space);
}

INSTANTIATE_TEST_SUITE_P(Signals, StartOnAStalledDisplay, ::testing::ValuesIn(kStalledDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::start_journey
