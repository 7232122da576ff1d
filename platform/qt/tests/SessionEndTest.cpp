// The desktop's session end as the programs meet it: SIGTERM and SIGHUP, the
// session manager's word (Qt's Quit) and the X server's end each become
// WM_QUERYENDSESSION, then WM_ENDSESSION, to every top-level window of the
// program, which then ends with its exit run; one that a signal asked to
// end then ends by that signal, so that its starter sees it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/HeldProgram.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/XDesktop.h"

namespace {

std::string ChildPath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return self.substr(0, self.find_last_of('/')) + "/layer_session_child";
}

constexpr const char* kStillRunning = "still running";

// How a child of the test ended (waited for): its exit code, or the signal
// that ended it ("ended by signal 15"), or kStillRunning.
std::string WaitForEndOf(pid_t child) {
  int status = 0;
  pid_t ended = 0;
  layer::testing::WaitFor([&] { return (ended = waitpid(child, &status, WNOHANG)) != 0; });
  if (ended != child) return kStillRunning;
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return std::to_string(WEXITSTATUS(status));
}

// The session child (SessionChild.cpp) in a folder of the test's own.
class SessionChild {
 public:
  // ignoring: signals the program is started to ignore, as nohup starts it;
  // files: the names of further files of its folder that the mode takes.
  SessionChild(const std::string& mode, std::vector<std::string> environment, const std::vector<int>& ignoring = {},
               const std::vector<std::string>& files = {}) {
    std::vector<std::string> arguments{ChildPath(), m_folder / "heard.txt", mode};
    for (const std::string& file : files) arguments.push_back(m_folder / file);
    std::vector<char*> argv;
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    environment.push_back("PATH=/usr/bin:/bin");
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // A signal this process ignores stays ignored in the program it starts.
    std::vector<struct sigaction> kept(ignoring.size());
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (std::size_t i = 0; i < ignoring.size(); ++i) sigaction(ignoring[i], &ignore, &kept[i]);
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
    for (std::size_t i = 0; i < ignoring.size(); ++i) sigaction(ignoring[i], &kept[i], nullptr);
  }
  ~SessionChild() {
    if (m_pid <= 0 || m_ended) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  SessionChild(const SessionChild&) = delete;
  SessionChild& operator=(const SessionChild&) = delete;

  bool Ready() const {
    return m_pid > 0 && layer::testing::WaitFor([this] { return Heard().starts_with("ready\n"); });
  }
  void Signal(int signal) const { kill(m_pid, signal); }
  // The exit code, or a text that says why there is none.
  std::string End() {
    const std::string end = WaitForEndOf(m_pid);
    m_ended = end != kStillRunning;
    return end;
  }
  // What the windows heard after "ready" (without the ticks of the program's own loop).
  std::string Heard() const {
    std::istringstream lines(m_folder.Read("heard.txt"));
    std::string heard;
    for (std::string line; std::getline(lines, line);)
      if (line != "tick") heard += line + "\n";
    return heard;
  }
  // A further file of its folder.
  std::string Read(const std::string& file) const { return m_folder.Read(file); }
  void Make(const std::string& file) const { m_folder.Write(file, ""); }
  // Waits until the program's own loop has gone round twice more.
  bool LoopWentRound() const {
    const std::size_t before = Ticks();
    return layer::testing::WaitFor([&] { return Ticks() >= before + 2; });
  }

 private:
  std::size_t Ticks() const {
    const std::string text = m_folder.Read("heard.txt");
    std::size_t count = 0;
    for (std::size_t at = text.find("tick\n"); at != std::string::npos; at = text.find("tick\n", at + 1)) ++count;
    return count;
  }

  layer::testing::TempFolder m_folder;
  pid_t m_pid = -1;
  bool m_ended = false;
};

// How the program ends, as WaitForEndOf tells it: by the signal that
// asked for the end, else with the exit code 0 of an end that the program
// and its windows went through whole.
std::string EndOf(int signal) { return signal ? "ended by signal " + std::to_string(signal) : "0"; }

// What the windows (the topmost first) hear as the session ends for a
// reason (hexadecimal lParam), after what the program itself said (before):
// the end, then their own as the program ends, before its exit, in which
// the global object that held the shown window finds it gone. What the
// topmost window says as it hears of the end (inItsEnd) comes right after.
std::string EndHeard(const std::string& reason,
                     const std::vector<std::string>& windows = {"Vorn", "Verborgen", "Daneben"},
                     const std::string& before = "", const std::string& inItsEnd = "") {
  std::string heard = "ready\n" + before;
  for (const std::string& window : windows) heard += window + " query 0 " + reason + "\n";
  for (const std::string& window : windows)
    heard += window + " end 1 " + reason + "\n" + (window == windows.front() ? inItsEnd : "");
  for (const std::string& window : windows) heard += window + " destroyed\n";
  return heard + "exit\nheld window gone\n";
}

struct EndCase {
  const char* name;
  const char* mode;
  int signal;  // 0: the program's own doing ends the session
  const char* reason;
  std::vector<std::string> windows{"Vorn", "Verborgen", "Daneben"};  // the topmost first
};

void PrintTo(const EndCase& test, std::ostream* out) { *out << test.name; }

const EndCase kEndCases[] = {
    {"TerminationIsAForcedEnd", "wait", SIGTERM, "40000000"},
    {"AHangUpIsTheUsersSessionGone", "wait", SIGHUP, "c0000000"},
    {"AnInterruptIsAForcedEndToo", "wait", SIGINT, "40000000"},
    {"AWindowThatObjectsDoesNotHoldTheEnd", "refuse", SIGTERM, "40000000"},
    {"ALoopOfTheProgramsOwnHearsIt", "loop", SIGTERM, "40000000"},
    {"TheSessionManagersQuitEndsTheSession", "quit", 0, "c0000000"},
    {"AModalDialogAndItsDisabledOwnerHearIt", "modal", SIGTERM, "40000000", {"Dialog", "Vorn", "Verborgen", "Daneben"}},
    {"AMenusLoopHearsIt", "menu", SIGTERM, "40000000"},
};

class SessionEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SessionEnd, EveryWindowHearsItThenTheProgramEndsWithItsExit) {
  const EndCase& test = GetParam();
  SessionChild child(test.mode, {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_TRUE(child.Ready()) << child.Heard();
  if (test.signal) child.Signal(test.signal);
  EXPECT_EQ(child.End(), EndOf(test.signal));
  EXPECT_EQ(child.Heard(), EndHeard(test.reason, test.windows));
}

INSTANTIATE_TEST_SUITE_P(Reasons, SessionEnd, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program started from a shell, as a person starts it in a terminal:
// "program; echo status $?; echo next". A signal that ends it shows in the
// shell's status as the signal's (128 + its number); and Ctrl+C typed in the
// terminal, which interrupts the shell and the program at once (the
// terminal's foreground process group), stops the shell's script or loop
// once the program has kept what it keeps.
struct ShellCase {
  const char* name;
  int signal;
  bool typedInTheTerminal;  // to the shell's process group, else to the program alone
  const char* reason;
  const char* shellSaid;
  const char* shellEnd;  // as WaitForEndOf tells it
};

void PrintTo(const ShellCase& test, std::ostream* out) { *out << test.name; }

const ShellCase kShellCases[] = {
    {"CtrlCInTheTerminalStopsTheScript", SIGINT, true, "40000000", "", "ended by signal 2"},
    {"AnInterruptIsStatus130", SIGINT, false, "40000000", "status 130\nnext\n", "0"},
    {"TerminationIsStatus143", SIGTERM, false, "40000000", "status 143\nnext\n", "0"},
    {"AHangUpIsStatus129", SIGHUP, false, "c0000000", "status 129\nnext\n", "0"},
};

class SessionEndInAShell : public ::testing::TestWithParam<ShellCase> {
 protected:
  // Starts the shell in a process group of its own, as a terminal's shell
  // starts a command; false when it could not.
  bool StartShell() {
    const std::string script = "\"$0\" \"$1\" wait; echo \"status $?\"; echo next";
    std::vector<std::string> arguments{"/bin/bash", "-c", script, ChildPath(), m_folder / "heard.txt"};
    std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "PATH=/usr/bin:/bin"};
    std::vector<char*> argv, envp;
    for (std::string& word : arguments) argv.push_back(word.data());
    for (std::string& variable : environment) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (m_folder / "said.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The signals a test runner may have ignored come to the shell and the program as a terminal's.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    if (posix_spawn(&m_shell, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) m_shell = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return m_shell > 0;
  }
  // The program the shell started, once it is ready for the session's end; -1 when it is not.
  pid_t ReadyProgram() const {
    pid_t program = -1;
    layer::testing::WaitFor([&] {
      std::ifstream children("/proc/" + std::to_string(m_shell) + "/task/" + std::to_string(m_shell) + "/children");
      return children >> program && m_folder.Read("heard.txt").starts_with("ready\n");
    });
    return m_folder.Read("heard.txt").starts_with("ready\n") ? program : -1;
  }
  std::string ShellEnd() {
    const std::string end = WaitForEndOf(m_shell);
    if (end != kStillRunning) m_shell = -1;
    return end;
  }
  void TearDown() override {
    if (m_shell <= 0) return;
    kill(-m_shell, SIGKILL);
    waitpid(m_shell, nullptr, 0);
  }

  layer::testing::TempFolder m_folder;
  pid_t m_shell = -1;
};

TEST_P(SessionEndInAShell, TheShellSeesTheSignal) {
  const ShellCase& test = GetParam();
  ASSERT_TRUE(StartShell());
  const pid_t program = ReadyProgram();
  ASSERT_GT(program, 0) << "the program did not start: " << m_folder.Read("heard.txt");
  if (test.typedInTheTerminal) kill(-m_shell, test.signal);
  else kill(program, test.signal);
  EXPECT_EQ(ShellEnd(), test.shellEnd);
  EXPECT_EQ(m_folder.Read("said.txt"), test.shellSaid);
  std::istringstream lines(m_folder.Read("heard.txt"));
  std::string heard;
  for (std::string line; std::getline(lines, line);) heard += line + "\n";
  EXPECT_EQ(heard, EndHeard(test.reason)) << "the program did not keep what it keeps";
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndInAShell, ::testing::ValuesIn(kShellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A program started to outlive its session (nohup) goes on after the
// hang-up, one started as a background job of a shell that reads no
// terminal after an interrupt, until the session's end reaches it another
// way.
struct IgnoredCase {
  const char* name;
  int signal;
};

void PrintTo(const IgnoredCase& test, std::ostream* out) { *out << test.name; }

class SessionEndIgnored : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(SessionEndIgnored, ASignalTheProgramWasStartedToIgnoreStaysIgnored) {
  const int ignored = GetParam().signal;
  SessionChild child("loop", {"QT_QPA_PLATFORM=offscreen"}, {ignored});
  ASSERT_TRUE(child.Ready()) << child.Heard();
  child.Signal(ignored);
  ASSERT_TRUE(child.LoopWentRound()) << "the program did not go on after the signal: " << child.Heard();
  EXPECT_EQ(child.Heard(), "ready\n");
  child.Signal(SIGTERM);
  EXPECT_EQ(child.End(), EndOf(SIGTERM));
  EXPECT_EQ(child.Heard(), EndHeard("40000000"));
}

const IgnoredCase kIgnoredCases[] = {
    {"TheHangUpUnderNohup", SIGHUP},
    {"TheInterruptInABackgroundJob", SIGINT},
};

INSTANTIATE_TEST_SUITE_P(Starts, SessionEndIgnored, ::testing::ValuesIn(kIgnoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The session ends for a program while it starts others: its wait for the
// loop of one it started ends at once (a wait of the start that does not
// look at the queue would hold the end up), it starts nothing more, and
// what it started hears of the end too (the session's logout may have
// missed a program started after it), so that nothing outlives it.
class SessionEndWhileStarting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_starter.Ready()) << m_starter.Heard();
    std::istringstream started(m_starter.Read("started.txt"));
    pid_t child = 0;
    pid_t sleeper = 0;
    ASSERT_TRUE(started >> child >> sleeper) << "the program started nothing: " << started.str();
    m_started.emplace_back(child);
    m_started.emplace_back(sleeper);
    m_starter.Signal(SIGTERM);
    m_ended = m_starter.End();
  }
  void TearDown() override {
    for (const layer::testing::HeldProgram& program : m_started) program.Signal(SIGKILL);
  }

  SessionChild m_starter{"starter", {"QT_QPA_PLATFORM=offscreen"}, {}, {"started.txt", "child.txt"}};
  std::vector<layer::testing::HeldProgram> m_started;  // the session child in "wait" mode, then the sleeper
  std::string m_ended;
};

TEST_F(SessionEndWhileStarting, TheWaitEndsAtOnceAndNothingMoreStarts) {
  EXPECT_EQ(m_ended, EndOf(SIGTERM));
  EXPECT_EQ(m_starter.Heard(), EndHeard("40000000", {"Vorn", "Verborgen", "Daneben"},
                                        "wait ffffffff 1115\nshutting down 1\nstart 0 1115\n"));
}

TEST_F(SessionEndWhileStarting, WhatItStartedHearsTheEndToo) {
  EXPECT_EQ(m_ended, EndOf(SIGTERM));
  const auto deadline = std::chrono::steady_clock::now() + layer::testing::kPatience;
  EXPECT_TRUE(m_started[0].WaitForEnd(deadline)) << "the program it started runs on";
  EXPECT_EQ(m_starter.Read("child.txt"), EndHeard("40000000"));
  EXPECT_TRUE(m_started[1].WaitForEnd(deadline)) << "the sleeper it started runs on";
}

// The X server goes away under the program: Qt would end it where it
// stands; its windows hear of the end first, as when the user's session
// went, and the program ends with its exit. A box, which is a window only
// where a person sees it, waits on such a desktop.
struct OnXCase {
  const char* name;
  const char* mode;
  int signal;  // 0: the X server's end
  const char* reason;
};

void PrintTo(const OnXCase& test, std::ostream* out) { *out << test.name; }

const OnXCase kOnXCases[] = {
    {"TheXServersEndEndsTheSessionForTheWindows", "wait", 0, "c0000000"},
    {"TheXServersEndReachesABoxsLoop", "box", 0, "c0000000"},
    {"TerminationReachesABoxsLoop", "box", SIGTERM, "40000000"},
};

class SessionEndOnX : public ::testing::TestWithParam<OnXCase> {};

TEST_P(SessionEndOnX, EveryWindowHearsItThenTheProgramEndsWithItsExit) {
  const OnXCase& test = GetParam();
  layer::testing::XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no X server for the test: " << desktop.Problem();
  SessionChild child(test.mode, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + desktop.Display()});
  ASSERT_TRUE(child.Ready()) << child.Heard();
  if (test.signal) child.Signal(test.signal);
  else desktop.EndServer();
  EXPECT_EQ(child.End(), EndOf(test.signal));
  EXPECT_EQ(child.Heard(), EndHeard(test.reason));
}

INSTANTIATE_TEST_SUITE_P(Desktop, SessionEndOnX, ::testing::ValuesIn(kOnXCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A logout ends the X server and signals the program at once: whichever
// comes first, the other comes while the windows keep what they keep,
// looking at their queue meanwhile. The end that came first goes on to its
// last window, and the program ends with its exit, not where it stands,
// then by the signal, which it heard either way.
struct BothEndsCase {
  const char* name;
  bool signalFirst;  // else the X server's end comes first
  const char* reason;
};

void PrintTo(const BothEndsCase& test, std::ostream* out) { *out << test.name; }

const BothEndsCase kBothEndsCases[] = {
    {"TheSignalFirst", true, "40000000"},
    {"TheXServersEndFirst", false, "c0000000"},
};

class SessionEndAndXServersEnd : public ::testing::TestWithParam<BothEndsCase> {};

TEST_P(SessionEndAndXServersEnd, TheWindowsKeepWhatTheyKeepAndTheProgramEndsWithItsExit) {
  const BothEndsCase& test = GetParam();
  layer::testing::XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no X server for the test: " << desktop.Problem();
  SessionChild child("keep", {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + desktop.Display()});
  ASSERT_TRUE(child.Ready()) << child.Heard();
  auto keeping = [&] { return child.Heard().find("keeping\n") != std::string::npos; };
  if (test.signalFirst) child.Signal(SIGTERM);
  else desktop.EndServer();
  ASSERT_TRUE(layer::testing::WaitFor(keeping)) << child.Heard();
  if (test.signalFirst) desktop.EndServer();
  else child.Signal(SIGTERM);
  EXPECT_EQ(child.End(), EndOf(SIGTERM));
  EXPECT_EQ(child.Heard(), EndHeard(test.reason, {"Vorn", "Verborgen", "Daneben"}, "", "keeping\nkept\n"));
}

INSTANTIATE_TEST_SUITE_P(Orders, SessionEndAndXServersEnd, ::testing::ValuesIn(kBothEndsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop's save dialog stands as the session ends: it closes as
// cancelled, and the program ends as at a normal end, its windows told.
struct SaveDialogEndCase {
  const char* name;
  const char* mode;
  int signal;  // 0: the session manager's word, asked for through the program's file "quit.txt"
  const char* reason;
};

void PrintTo(const SaveDialogEndCase& test, std::ostream* out) { *out << test.name; }

const SaveDialogEndCase kSaveDialogEndCases[] = {
    {"Termination", "save", SIGTERM, "40000000"},
    {"HangUp", "save", SIGHUP, "c0000000"},
    {"TheSessionManagersQuit", "savequit", 0, "c0000000"},
};

class SessionEndInTheSaveDialogOnX : public ::testing::TestWithParam<SaveDialogEndCase> {};

TEST_P(SessionEndInTheSaveDialogOnX, TheDialogClosesAsCancelledAndTheProgramEndsWithItsExit) {
  const SaveDialogEndCase& test = GetParam();
  layer::testing::XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no X server for the test: " << desktop.Problem();
  SessionChild child(test.mode, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + desktop.Display()}, {}, {"quit.txt"});
  ASSERT_TRUE(child.Ready()) << child.Heard();
  ASSERT_TRUE(layer::testing::WaitFor([&] {
    for (const std::string& title : desktop.ManagedTitles())
      if (title == "Ablage") return true;
    return false;
  })) << "the save dialog did not show: " << child.Heard();
  if (test.signal) child.Signal(test.signal);
  else child.Make("quit.txt");
  EXPECT_EQ(child.End(), EndOf(test.signal));
  EXPECT_EQ(child.Heard(), EndHeard(test.reason, {"Vorn", "Verborgen", "Daneben"}, "cancelled\n"));
}

INSTANTIATE_TEST_SUITE_P(Reasons, SessionEndInTheSaveDialogOnX, ::testing::ValuesIn(kSaveDialogEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
