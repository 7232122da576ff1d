// How a program of the system starts the window system: on which of the
// session's displays, and what that leaves of the C runtime's conversions.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/GoingXServer.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/XDesktop.h"
#include "testing/XServerRelay.h"
#include "qt/GuiApplication.h"

extern char** environ;

namespace {

using layer::QtPlatformFor;
using layer::testing::RunProgram;

struct PlatformCase {
  const char* name;
  const char* requested;  // QT_QPA_PLATFORM
  const char* xDisplay;
  const char* waylandDisplay;
  const char* chosen;
};

const PlatformCase kPlatformCases[] = {
    {"NoDisplayAtAllIsOffscreen", nullptr, nullptr, nullptr, "offscreen"},
    {"EmptyVariablesCountAsUnset", "", "", "", "offscreen"},
    {"AnXSessionRunsOnX", nullptr, ":0", nullptr, "xcb"},
    {"AWaylandSessionWithXWaylandRunsOnItsXServer", nullptr, ":1", "wayland-0", "xcb;wayland"},
    {"WaylandAskedForGoesThroughTheXServerToo", "wayland", ":1", "wayland-0", "xcb;wayland"},
    {"AWaylandListAskedForGoesThroughTheXServerToo", "wayland-egl;xcb", ":1", "wayland-0", "xcb;wayland"},
    {"AWaylandSessionWithoutAnXServerIsLeftToQt", nullptr, nullptr, "wayland-0", ""},
    {"WaylandAskedForWithoutAnXServerStays", "wayland", nullptr, "wayland-0", "wayland"},
    {"OffscreenAskedForStaysOnAnyDesktop", "offscreen", ":0", "wayland-0", "offscreen"},
    {"XAskedForStays", "xcb", nullptr, "wayland-0", "xcb"},
};

TEST(QtPlatform, ChosenFromTheSessionsDisplays) {
  for (const PlatformCase& test : kPlatformCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(QtPlatformFor(test.requested, test.xDisplay, test.waylandDisplay), test.chosen);
  }
}

struct TriedCase {
  const char* name;
  const char* chosen;
  const char* tried;
};

const TriedCase kTriedCases[] = {
    {"AnXDisplayThenOffscreen", "xcb", "xcb;offscreen"},
    {"BothDisplaysThenOffscreen", "xcb;wayland", "xcb;wayland;offscreen"},
    {"QtsChoiceIsItsWaylandPlugIn", "", "wayland;offscreen"},
    {"OffscreenStays", "offscreen", "offscreen"},
    {"OffscreenWithItsScreensStays", "offscreen:configfile=/tmp/screens.json", "offscreen:configfile=/tmp/screens.json"},
    {"AListWithOffscreenStays", "xcb;offscreen", "xcb;offscreen"},
};

// Qt ends a program whose list of platforms fails whole; with the offscreen
// platform last it starts, and the layer tells that the display was not reached.
TEST(QtPlatform, TriedWithTheOffscreenPlatformLast) {
  for (const TriedCase& test : kTriedCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(layer::QtPlatformsToTry(test.chosen), test.tried);
  }
}

std::string ProbePath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return self.substr(0, self.find_last_of('/')) + "/layer_gui_start_probe";
}

bool GermanLocaleInstalled() {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  std::string kept = before ? before : "C";
  bool installed = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::setlocale(LC_NUMERIC, kept.c_str());
  return installed;
}

// Qt hands the desktop's locale to the C runtime when it starts; the system's
// texts, ini files and expressions keep their decimal point.
TEST(GuiStart, NumbersKeepTheirDecimalPointOnAGermanDesktop) {
  if (!GermanLocaleInstalled()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/deps makes it)";
  for (const char* where : {"main", "thread"}) {
    SCOPED_TRACE(std::string("window system started in the ") + where + " thread");
    auto probe = RunProgram({ProbePath(), where},
                            {"QT_QPA_PLATFORM=offscreen", "LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8", "LC_NUMERIC=de_DE.UTF-8"});
    ASSERT_EQ(probe.exitCode, 0);
    EXPECT_EQ(probe.output, "offscreen\n1.5 2.750000\n1.5 2.75\n");
  }
}

// Whichever thread first needs the window system, the application is the
// main thread's: a thread that made it and ended would leave the windows
// of the main thread posting to an event loop that is gone.
TEST(GuiStart, TheApplicationIsTheMainThreadsWhicheverThreadAsksFirst) {
  auto probe = RunProgram({ProbePath(), "threads"}, {"QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(probe.exitCode, 0) << probe.output;
  EXPECT_EQ(probe.output, "the first thread's\n");
}

// A display number that no X server of this machine has.
std::string DisplayNotThere() {
  for (int number = 3000 + getpid() % 1000;; ++number) {
    const std::string n = std::to_string(number);
    if (access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0 && access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0)
      return ":" + n;
  }
}

struct NoDisplayCase {
  const char* name;
  std::vector<std::string> session;  // the displays named and the language
  std::vector<std::string> mode;      // the probe's
  int exitCode;
  std::string said;  // its whole output, the display's name written as %s
};

const std::vector<std::string> kEnglish{"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
const std::vector<std::string> kGerman{"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"};

std::vector<std::string> With(std::vector<std::string> session, const std::vector<std::string>& language) {
  session.insert(session.end(), language.begin(), language.end());
  return session;
}

const std::string kNotThere = "DISPLAY=%s";
const std::string kProbe = "layer_gui_start_probe: ";

const NoDisplayCase kNoDisplayCases[] = {
    {"NoneNamed_English", With({"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, kEnglish), {"program"}, 1,
     kProbe + "no display to show the windows on: neither DISPLAY nor WAYLAND_DISPLAY names one\n"},
    {"NoneNamed_German", With({"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, kGerman), {"program"}, 1,
     kProbe + "keine Anzeige f\xC3\xBCr die Fenster: weder DISPLAY noch WAYLAND_DISPLAY nennt eine\n"},
    {"AnXDisplayNotThere_English", With({kNotThere, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, kEnglish), {"program"}, 1,
     kProbe + "the display %s to show the windows on cannot be reached\n"},
    {"AnXDisplayNotThere_German", With({kNotThere, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, kGerman), {"program"}, 1,
     kProbe + "die Anzeige %s f\xC3\xBCr die Fenster ist nicht erreichbar\n"},
    {"XAskedForOnADisplayNotThere", With({kNotThere, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"}, kEnglish), {"program"},
     1, kProbe + "the display %s to show the windows on cannot be reached\n"},
    {"AWaylandDisplayNotThere", With({"DISPLAY=", "WAYLAND_DISPLAY=varno-not-there", "QT_QPA_PLATFORM="}, kEnglish),
     {"program"}, 1, kProbe + "the display varno-not-there to show the windows on cannot be reached\n"},
    {"XGoneWhileQtSetsUp", With({kNotThere, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, kEnglish), {"program", "fault"}, 1,
     kProbe + "the display %s to show the windows on cannot be reached\n"},
    // Tests and benchmarks ask for the offscreen platform, or fall back to it.
    {"OffscreenAskedFor", With({kNotThere, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=offscreen"}, kEnglish), {"program"}, 0,
     "offscreen\nshown\n"},
    {"ATestProgramFallsBackToOffscreen", With({kNotThere, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, kEnglish), {"main"}, 0,
     "offscreen\n1.5 2.750000\n1.5 2.75\n"},
};

std::string Filled(std::string text, const std::string& display) {
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, display);
  return text;
}

// A program of the class library that cannot reach its display says so in
// its own words, and nothing of Qt's, and ends with an error status.
TEST(GuiStart, AProgramThatCannotReachItsDisplaySaysSo) {
  layer::testing::TempFolder runtime;
  const std::string display = DisplayNotThere();
  for (const NoDisplayCase& test : kNoDisplayCases) {
    SCOPED_TRACE(test.name);
    // The sanitisers' word on what they were told to pass over is no word of the program's.
    std::vector<std::string> session{"XDG_RUNTIME_DIR=" + runtime.Path(), "LSAN_OPTIONS=print_suppressions=0"};
    for (const std::string& entry : test.session) session.push_back(Filled(entry, display));
    std::vector<std::string> arguments{ProbePath()};
    arguments.insert(arguments.end(), test.mode.begin(), test.mode.end());
    auto probe = RunProgram(arguments, session);
    EXPECT_EQ(probe.exitCode, test.exitCode) << probe.output;
    EXPECT_EQ(probe.output, Filled(test.said, display));
  }
}

// A probe whose output the test reads as it comes, so that the test acts
// between its steps.
class RunningProbe {
 public:
  RunningProbe(const std::vector<std::string>& arguments, const std::vector<std::string>& changes) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    auto changed = [&](const std::string& entry) {
      for (const std::string& change : changes)
        if (change.substr(0, change.find('=') + 1) == entry.substr(0, entry.find('=') + 1)) return true;
      return false;
    };
    std::vector<std::string> environment(changes);
    for (char** entry = environ; *entry; ++entry)
      if (!changed(*entry)) environment.push_back(*entry);
    std::vector<std::string> argv = arguments;
    std::vector<char*> args, envp;
    for (std::string& text : argv) args.push_back(text.data());
    for (std::string& text : environment) envp.push_back(text.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    m_out = out[0];
  }
  ~RunningProbe() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
  }
  RunningProbe(const RunningProbe&) = delete;
  RunningProbe& operator=(const RunningProbe&) = delete;

  // Whether the probe said a line (waited for).
  bool Said(const std::string& line) {
    const auto limit = std::chrono::steady_clock::now() + layer::testing::kPatience;
    while (m_output.find(line + "\n") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      pollfd readable{m_out, POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0 || !ReadSome()) return false;
    }
    return true;
  }
  void Signal(int signal) const { kill(m_pid, signal); }
  // Whether it has ended (not yet reaped).
  bool Ended() const {
    siginfo_t ended{};
    return waitid(P_PID, static_cast<id_t>(m_pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == m_pid;
  }
  // Its end: its exit code (-1 when a signal ended it) and all it said.
  layer::testing::ProgramOutput End() {
    while (ReadSome()) {
    }
    layer::testing::ProgramOutput end;
    end.output = m_output;
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) {
      if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) m_endingSignal = WTERMSIG(status);
    }
    m_pid = -1;
    return end;
  }
  // The signal that ended it, once End has seen it end; 0 when none did.
  int EndingSignal() const { return m_endingSignal; }

 private:
  bool ReadSome() {
    char buffer[4096];
    ssize_t got;
    while ((got = read(m_out, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    m_output.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_output;
  int m_endingSignal = 0;
};

struct DisplayGoneCase {
  const char* name;
  const char* mode;
  int exitCode;
  const std::vector<std::string>* language;
  const char* said;  // after the program's name; %s for the display
};

void PrintTo(const DisplayGoneCase& test, std::ostream* out) { *out << test.name; }

// The X server goes while a program runs on it: while it starts, it ends as
// one that cannot reach its display; once started, as at the session's end
// (its windows hear of it and keep what they keep; SessionEndTest). Either
// way it says so in its own words, not in Qt's.
class GuiStartDisplayGone : public ::testing::TestWithParam<DisplayGoneCase> {};

TEST_P(GuiStartDisplayGone, TheProgramEnds) {
  const DisplayGoneCase& test = GetParam();
  layer::testing::XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no X server: " << desktop.Problem();
  std::vector<std::string> session{"DISPLAY=" + desktop.Display(), "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                   "LSAN_OPTIONS=print_suppressions=0"};
  session.insert(session.end(), test.language->begin(), test.language->end());
  RunningProbe probe({ProbePath(), "program", test.mode}, session);
  ASSERT_TRUE(probe.Said("shown")) << probe.End().output;
  const std::string display = desktop.Display();
  desktop.EndServer();
  const auto end = probe.End();
  EXPECT_EQ(end.exitCode, test.exitCode) << end.output;
  EXPECT_NE(end.output.find(kProbe + Filled(test.said, display) + "\n"), std::string::npos) << end.output;
  EXPECT_EQ(end.output.find("X11 connection"), std::string::npos) << end.output;
}

const DisplayGoneCase kDisplayGoneCases[] = {
    {"WhileItStarts", "stays", 1, &kEnglish, "the display %s to show the windows on cannot be reached"},
    {"OnceItStarted_English", "started", 0, &kEnglish, "the display %s to show the windows on cannot be reached"},
    {"OnceItStarted_German", "started", 0, &kGerman, "die Anzeige %s f\xC3\xBCr die Fenster ist nicht erreichbar"},
};

INSTANTIATE_TEST_SUITE_P(Moments, GuiStartDisplayGone, ::testing::ValuesIn(kDisplayGoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An X server that takes the program's connection and never answers (one
// that was stopped, a forwarded display whose far end hangs), or stops part
// of the way through its answer: the program waits in Qt's set-up, looking
// at no queue. Asked to end by a signal, it ends at once as one that cannot
// reach its display, in its own language (the desktop's, unless it was told
// another), whatever form of the display's name the X library took.
struct StalledCase {
  const char* name;
  int signal;
  const std::vector<std::string>* language;  // the desktop's
  const char* display;                       // its name, %d for the number
  bool partOfTheWay;                         // the server sends the first bytes of its answer
  const char* mode;                          // the probe's: "", or the language it was told
  const char* said;                          // after the program's name; %s for the display
};

void PrintTo(const StalledCase& test, std::ostream* out) { *out << test.name; }

const char* const kUnreachedEnglish = "the display %s to show the windows on cannot be reached";
const char* const kUnreachedGerman = "die Anzeige %s f\xC3\xBCr die Fenster ist nicht erreichbar";

const StalledCase kStalledCases[] = {
    {"Terminated_English", SIGTERM, &kEnglish, ":%d", false, "", kUnreachedEnglish},
    {"HungUp_German", SIGHUP, &kGerman, ":%d", false, "", kUnreachedGerman},
    {"Interrupted_German", SIGINT, &kGerman, ":%d", false, "", kUnreachedGerman},
    {"Interrupted_English", SIGINT, &kEnglish, ":%d", false, "", kUnreachedEnglish},
    {"ANumberWithItsSign", SIGTERM, &kEnglish, ":+%d", false, "", kUnreachedEnglish},
    {"ABlankBeforeTheNumber", SIGTERM, &kGerman, ": %d", false, "", kUnreachedGerman},
    {"UnixSlashANumberWithItsSign", SIGINT, &kEnglish, "unix/:+%d.0", false, "", kUnreachedEnglish},
    {"PartOfTheWay_Terminated", SIGTERM, &kEnglish, ":%d", true, "", kUnreachedEnglish},
    {"PartOfTheWay_HungUp", SIGHUP, &kGerman, ":%d", true, "", kUnreachedGerman},
    {"PartOfTheWay_Interrupted", SIGINT, &kEnglish, ":%d", true, "", kUnreachedEnglish},
    {"TheProgramsGermanOnAnEnglishDesktop", SIGTERM, &kEnglish, ":%d", false, "german", kUnreachedGerman},
    {"TheProgramsEnglishOnAGermanDesktop", SIGINT, &kGerman, ":%d", true, "english", kUnreachedEnglish},
};

class GuiStartOnAStalledDisplay : public ::testing::TestWithParam<StalledCase> {};

TEST_P(GuiStartOnAStalledDisplay, TheSignalEndsTheProgramAsOneThatCannotReachIt) {
  const StalledCase& test = GetParam();
  using Place = layer::testing::XServerRelay::Place;
  layer::testing::XServerRelay stalled({Place::kSocketFile, Place::kAbstractSocket}, "");
  ASSERT_GE(stalled.Number(), 0) << "no display number free";
  if (test.partOfTheWay) stalled.AnswerPartOfTheWay();
  std::string display = test.display;
  display.replace(display.find("%d"), 2, std::to_string(stalled.Number()));
  std::vector<std::string> session{"DISPLAY=" + display, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                   "LSAN_OPTIONS=print_suppressions=0"};
  session.insert(session.end(), test.language->begin(), test.language->end());
  RunningProbe probe({ProbePath(), "program", test.mode}, session);
  ASSERT_TRUE(layer::testing::WaitFor([&] { return stalled.Clients() > 0; })) << "the program did not connect";
  probe.Signal(test.signal);
  ASSERT_TRUE(layer::testing::WaitFor([&] { return probe.Ended(); })) << "the program waits on";
  const auto end = probe.End();
  EXPECT_EQ(end.exitCode, 1) << end.output;
  EXPECT_EQ(end.output, kProbe + Filled(test.said, display) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, GuiStartOnAStalledDisplay, ::testing::ValuesIn(kStalledCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A display that answers slowly is no stalled one: asked to end while Qt
// sets up, the program waits for the set-up and ends as at the session's
// end, by the signal, saying nothing of its display.
TEST(GuiStart, ASlowDisplayIsNoStalledOne) {
  layer::testing::XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no X server: " << desktop.Problem();
  using Place = layer::testing::XServerRelay::Place;
  layer::testing::XServerRelay slow({Place::kSocketFile, Place::kAbstractSocket}, desktop.Display());
  ASSERT_GE(slow.Number(), 0) << "no display number free";
  slow.HoldFirstClient();
  layer::testing::TempFolder runtime;
  RunningProbe probe({ProbePath(), "program"},
                     {"DISPLAY=:" + std::to_string(slow.Number()), "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                      "XDG_RUNTIME_DIR=" + runtime.Path(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                      "LSAN_OPTIONS=print_suppressions=0"});
  ASSERT_TRUE(layer::testing::WaitFor([&] { return slow.Clients() > 0; })) << "the program did not connect";
  probe.Signal(SIGTERM);
  // The program's look at the server, which answers it.
  ASSERT_TRUE(layer::testing::WaitFor([&] { return slow.Answered() > 0; })) << "the server was not asked";
  slow.Release();
  const auto end = probe.End();
  EXPECT_EQ(probe.EndingSignal(), SIGTERM) << end.exitCode << " " << end.output;
  EXPECT_EQ(end.output, "xcb\n");
}

std::vector<std::string> SessionOn(const std::string& display) {
  return {"DISPLAY=" + display, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
          "ASAN_OPTIONS=handle_segv=0"};
}

struct GoingCase {
  const char* mode;  // the probe's
  int exitCode;
  const char* said;  // %s for the display
};

// The X server goes as the program starts, still taking Qt's new
// connections but answering none (closing its clients, then its socket):
// a fault of Qt's or its write to the connection ends the program as one
// that cannot reach its display, or lets the write fail.
TEST(GuiStart, AServerThatGoesAsTheProgramStartsIsAnUnreachedDisplay) {
  const GoingCase cases[] = {
      {"fault", 1, "layer_gui_start_probe: the display %s to show the windows on cannot be reached\n"},
      {"later-fault", 1, "layer_gui_start_probe: the display %s to show the windows on cannot be reached\n"},
      {"pipe", 0, "the write failed\n"},
  };
  for (const GoingCase& test : cases) {
    SCOPED_TRACE(test.mode);
    layer::testing::GoingXServer going;
    ASSERT_FALSE(going.Display().empty());
    auto probe = RunProgram({ProbePath(), "program", test.mode}, SessionOn(going.Display()));
    EXPECT_EQ(probe.exitCode, test.exitCode) << probe.output;
    EXPECT_EQ(probe.output, Filled(test.said, going.Display()));
  }
}

// A fault or a broken pipe while the display is there stays what it is.
TEST(GuiStart, AFaultWhileTheDisplayIsThereStaysAFault) {
  layer::testing::XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no X server: " << desktop.Problem();
  for (const char* mode : {"fault", "later-fault", "pipe"}) {
    SCOPED_TRACE(mode);
    auto probe = RunProgram({ProbePath(), "program", mode}, SessionOn(desktop.Display()));
    EXPECT_EQ(probe.exitCode, -1) << probe.output;
    EXPECT_EQ(probe.output, "");
  }
}

// Qt's X11 plug-in opens its connection through Xlib, then hands Xlib its
// own handler of the connection's break: a server that goes while Xlib
// opens it, or right after, ends the program in its own words too, not in
// Xlib's or Qt's.
TEST(GuiStart, AConnectionBrokenWhileQtOpensItIsAnUnreachedDisplay) {
  layer::testing::XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no X server: " << desktop.Problem();
  for (const char* mode : {"broken", "broken-open"}) {
    SCOPED_TRACE(mode);
    auto probe = RunProgram({ProbePath(), "program", mode}, SessionOn(desktop.Display()));
    EXPECT_EQ(probe.exitCode, 1) << probe.output;
    EXPECT_EQ(probe.output, kProbe + "the display " + desktop.Display() + " to show the windows on cannot be reached\n");
  }
}

// A Wayland desktop of the test's own (weston, without a screen) that starts
// its X server (XWayland) for the first X program.
class WaylandDesktop {
 public:
  WaylandDesktop() {
    m_pid = fork();
    if (m_pid == 0) {
      setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      std::string log = m_runtime / "weston.log";
      execlp("weston", "weston", "--backend=headless-backend.so", "--xwayland", "--socket=varno-test", "--idle-time=0",
             ("--log=" + log).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    auto limit = std::chrono::steady_clock::now() + layer::testing::kPatience;
    std::regex listening("xserver listening on display (:[0-9]+)");
    while (m_pid > 0 && m_xDisplay.empty() && std::chrono::steady_clock::now() < limit) {
      std::smatch found;
      std::string log = m_runtime.Read("weston.log");
      if (std::regex_search(log, found, listening)) m_xDisplay = found[1];
      else if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1;
      else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~WaylandDesktop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  // Empty when weston did not start.
  const std::string& XDisplay() const { return m_xDisplay; }
  std::vector<std::string> Session() const {
    return {"XDG_RUNTIME_DIR=" + m_runtime.Path(), "WAYLAND_DISPLAY=varno-test", "DISPLAY=" + m_xDisplay,
            "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME", "QT_QPA_PLATFORM="};
  }

 private:
  layer::testing::TempFolder m_runtime;
  pid_t m_pid = -1;
  std::string m_xDisplay;
};

TEST(GuiStart, AWaylandDesktopIsUsedThroughItsXServer) {
  WaylandDesktop desktop;
  if (desktop.XDisplay().empty()) GTEST_SKIP() << "weston with XWayland could not be started: the Wayland start is left out";
  auto probe = RunProgram({ProbePath()}, desktop.Session());
  ASSERT_EQ(probe.exitCode, 0);
  EXPECT_EQ(probe.output.substr(0, probe.output.find('\n')), "xcb");
}

}  // namespace
