#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/ChildProcess.h"
#include "testing/ScopedVariable.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "win32/Codepage.h"
#include "win32/Errors.h"
#include "win32/MainThreadCalls.h"
#include "win32/Process.h"
#include "win32/ProcessTable.h"
#include "win32/UserMessages.h"

using layer::testing::kPatienceMilliseconds;
using layer::testing::TempFolder;

namespace {

// The helper program is named as the system names programs: a folder that
// does not exist here and the platform's suffix, in other case.
const std::string kChild = "C:\\VARNO4\\LAYER_PROCESS_CHILD.EXE";

struct Started {
  PROCESS_INFORMATION info{};
  bool ok = false;
  ~Started() {
    if (!ok) return;
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
};

void Start(Started& started, const std::string& commandLine, const char* application = nullptr,
           const char* folder = nullptr) {
  std::string line = commandLine;
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  started.ok = CreateProcess(application, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                             folder, &startup, &started.info);
}

// The helper program as the build made it, for a start by the host alone.
std::string BuiltChild() {
  char path[4096];
  ssize_t got = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, got > 0 ? static_cast<size_t>(got) : 0);
  return self.substr(0, self.rfind('/')) + "/layer_process_child";
}

// Starts a program as a shell does, by the words it split (the program's
// path first), without a line of the system's; its exit code.
int StartedFromAShell(std::vector<std::string> words) {
  layer::testing::ChildProcess shell([&](layer::testing::ChildProcess&) {
    unsetenv("VARNO_COMMAND_LINE");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(words[0].c_str(), argv.data());
    return 127;
  });
  return shell.Wait();
}

// A pipe whose reading end a started helper inherits: its step "hold" keeps
// it running until the test lets it go, so that the test reads the process
// while it is surely there.
class Hold {
 public:
  Hold() {
    if (pipe(m_ends) == 0) fcntl(m_ends[1], F_SETFD, FD_CLOEXEC);
  }
  ~Hold() {
    Release();
    if (m_ends[0] >= 0) close(m_ends[0]);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  std::string Step() const { return "hold " + std::to_string(m_ends[0]); }
  void Release() {
    if (m_ends[1] >= 0) close(m_ends[1]);
    m_ends[1] = -1;
  }

 private:
  int m_ends[2] = {-1, -1};
};

std::string EnvironmentOf(DWORD processId) {
  return layer::ReadProcessFile("/proc/" + std::to_string(processId) + "/environ");
}

DWORD ExitCodeAfterEnd(HANDLE process) {
  EXPECT_EQ(WaitForSingleObject(process, kPatienceMilliseconds), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  return code;
}

}  // namespace

TEST(CommandLine, SplitsAsThePlatformsRuntime) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {" -D vnw.bin -MMF 71", {"", "-D", "vnw.bin", "-MMF", "71"}},
      {"\"C:\\Program Files\\x.exe\" \"a b\"  c", {"C:\\Program Files\\x.exe", "a b", "c"}},
      {"p a\\\\\\\"b c\\d \"e\\\\\"", {"p", "a\\\"b", "c\\d", "e\\"}},
      {"p 'C:\\x y.ini' -GK", {"p", "'C:\\x", "y.ini'", "-GK"}},
      {"p \"say \"\"hi\"\"\"\t\tend", {"p", "say \"hi\"", "end"}},
      {"\"/x/a\\\"b c/p\" -D y", {"/x/a\"b c/p", "-D", "y"}},  // a folder's quote in the program's word
      {"\"/x/a\\\\\\\"b c\\p\"", {"/x/a\\\"b c\\p"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(layer::SplitCommandLine(c.line), c.words) << c.line;
  EXPECT_EQ(layer::ArgumentsOf(" -DL DE -PL EN"), "-DL DE -PL EN");
  EXPECT_EQ(layer::ArgumentsOf("\"C:\\a b\\p.exe\"  -x 'y z'"), "-x 'y z'");
  EXPECT_EQ(layer::ArgumentsOf("prog"), "");
  EXPECT_EQ(layer::ArgumentsOf("\"/x/a\\\"b -D 'x/p\" -D y"), "-D y");
}

TEST(Processes, ProgramSeesItsCommandLineFolderAndParent) {
  TempFolder dir;
  std::string line = " cmdline " + dir / "line.txt" + " cwd cwd.txt parent " + dir / "parent.txt" +
                     " -DN 'C:\\Daten\\x y.dud' -MMF 7\x31";
  Started child;
  Start(child, line, kChild.c_str(), dir.Path().c_str());
  ASSERT_TRUE(child.ok) << GetLastError();
  EXPECT_NE(child.info.dwProcessId, 0u);
  EXPECT_EQ(ExitCodeAfterEnd(child.info.hProcess), 0u);
  EXPECT_EQ(dir.Read("line.txt"), line);
  EXPECT_EQ(dir.Read("cwd.txt"), dir.Path());
  EXPECT_EQ(dir.Read("parent.txt"), std::to_string(GetCurrentProcessId()));
}

// A program of the system started by another one reads the command line's
// own bytes, a single-quoted value with a blank and umlauts included; the
// host's words for it are UTF-8, split by the platform runtime's rule, and
// the line it was handed travels in its environment as UTF-8 too.
TEST(Processes, TheStartedProgramSeesTheBytesItsStarterWrote) {
  TempFolder dir;
  const std::string value = "'C:\\Kataloge M\xFCller\\texte.dud'";
  Hold hold;
  const std::string line = " cmdline " + dir / "line.txt" + " argv " + dir / "argv.txt" + " entry " +
                           dir / "entry.txt" + " idle " + hold.Step() + " -DN " + value + " -MMF 7";
  Started child;
  Start(child, line, kChild.c_str());
  ASSERT_TRUE(child.ok) << GetLastError();
  // Its environment is read while it runs its own program: once it said so.
  ASSERT_EQ(WaitForInputIdle(child.info.hProcess, kPatienceMilliseconds), 0u);
  const std::string environment = EnvironmentOf(child.info.dwProcessId);
  hold.Release();
  EXPECT_EQ(ExitCodeAfterEnd(child.info.hProcess), 0u);
  EXPECT_EQ(dir.Read("line.txt"), line);
  EXPECT_EQ(dir.Read("entry.txt"), line.substr(1));
  const std::string words = dir.Read("argv.txt");
  EXPECT_NE(words.find("\n-DN\n'C:\\Kataloge\nM\xC3\xBCller\\texte.dud'\n-MMF\n"), std::string::npos) << words;
  EXPECT_NE(environment.find(std::string(1, '\0') + "VARNO_COMMAND_LINE=" + layer::Cp1252ToUtf8(line) + '\0'),
            std::string::npos);
}

// Whoever learns a started program's id may read the process at once, as
// on the platform: its variables, and with them its session, are the
// program's own when its start returns, never still empty. Starts follow
// each other quickly, as a program's image is laid out in a moment.
TEST(Processes, AStartedProgramIsThereWhenItsStartReturns) {
  // A named space: the test and the programs it starts share the session.
  layer::testing::ScopedVariable space("VARNO_IPC_SPACE", "processes-test");
  DWORD own = 0;
  ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &own));
  for (int start = 1; start <= 20; ++start) {
    Hold hold;
    const std::string line = " " + hold.Step() + " start " + std::to_string(start);
    Started child;
    Start(child, line, kChild.c_str());
    ASSERT_TRUE(child.ok) << GetLastError();
    const std::string environment = EnvironmentOf(child.info.dwProcessId);
    DWORD session = 0;
    const BOOL sessionRead = ProcessIdToSessionId(child.info.dwProcessId, &session);
    std::vector<layer::ModuleFacts> modules;
    const bool modulesRead = layer::LoadedModules(child.info.dwProcessId, modules);
    hold.Release();
    EXPECT_EQ(ExitCodeAfterEnd(child.info.hProcess), 0u);
    EXPECT_NE(environment.find("VARNO_COMMAND_LINE=" + line + '\0'), std::string::npos) << "start " << start;
    EXPECT_TRUE(sessionRead && session == own) << "start " << start;
    ASSERT_TRUE(modulesRead && !modules.empty()) << "start " << start;
    EXPECT_EQ(modules[0].path, BuiltChild()) << "start " << start;
  }
}

// Words that a shell split already come back as a person types them for the
// system's programs, whose own readers take single quotes; a word that holds
// a character Windows-1252 lacks is refused, not changed.
TEST(Processes, EntryArgumentsOfWordsAShellSplit) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::optional<std::string> arguments;
    char32_t refused;
  } cases[] = {
      {"plain words", {"-S", "VNW", "-L", "D"}, "-S VNW -L D", 0},
      {"a blank inside a value", {"-P", "/tmp/Kataloge M\xC3\xBCller/rm46.prj"}, "-P '/tmp/Kataloge M\xFCller/rm46.prj'", 0},
      {"a tab inside a value", {"-D", "a\tb"}, "-D 'a\tb'", 0},
      {"a quote and a blank", {"-P", "O'Brien x"}, "-P 'O''Brien x'", 0},
      {"a quote and no blank", {"-M", "O'Brien.dud"}, "-M 'O''Brien.dud'", 0},
      {"only a quote", {"-M", "'"}, "-M ''''", 0},
      {"an empty value", {"-S", ""}, "-S ''", 0},
      {"double quotes stay", {"-M", "\"x\""}, "-M \"x\"", 0},
      {"a dash after an option", {"-DL", "-", "-PL", "E"}, "-DL ''- ''-PL E", 0},
      {"an option after an option", {"-GK", "-S", "x"}, "-GK ''-S x", 0},
      {"a dash and a blank after an option", {"-D", "- x"}, "-D '- x'", 0},
      {"dashes after dashes, and after a value", {"-", "-S", "-", "-L", "D"}, "- ''-S ''- ''-L D", 0},
      {"a letter Windows-1252 lacks", {"-M", "Motor \xCE\xA9"}, std::nullopt, U'\u03A9'},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"program"};
    for (const std::string& word : c.words) argv.push_back(word.c_str());
    char32_t refused = 0;
    EXPECT_EQ(layer::EntryArguments(static_cast<int>(argv.size()), argv.data(), refused), c.arguments) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
  }
}

// Started from a shell, without a line of the system's: the program's own
// words are joined as above, or refused.
TEST(Processes, AProgramStartedFromAShellJoinsItsWords) {
  struct Case {
    const char* name;
    std::string word;
    const char* joined;  // null: refused
  } cases[] = {
      {"umlauts and a blank", "Kataloge M\xC3\xBC" "ller", "'Kataloge M\xFCller'"},
      {"a quote and no blank", "O'Brien.dud", "'O''Brien.dud'"},
      {"a letter Windows-1252 lacks", "\xE3\x81\x82", nullptr},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    ASSERT_EQ(StartedFromAShell({BuiltChild(), "entry", dir / "entry.txt", "-X", c.word}), 0) << c.name;
    const std::string expected =
        c.joined ? "entry " + dir / "entry.txt" + " -X " + c.joined : "refused " + std::to_string(0x3042);
    EXPECT_EQ(dir.Read("entry.txt"), expected) << c.name;
  }
}

// Started from a shell by a path whose folders hold double quotes, blanks
// and what looks like options, the program takes none of its own path for
// its arguments.
TEST(Processes, AProgramInAFolderOfAnyNameTakesOnlyItsArguments) {
  for (const char* name : {"a\"b c", "a\"b -D 'x", "a\\\"b c", "a b\\", "\"a b\""}) {
    TempFolder dir;
    std::filesystem::create_directory(dir / name);
    const std::string program = dir / name + "/layer_process_child";
    std::filesystem::create_symlink(BuiltChild(), program);
    ASSERT_EQ(StartedFromAShell({program, "entry", dir / "entry.txt", "-D", "y"}), 0) << name;
    EXPECT_EQ(dir.Read("entry.txt"), "entry " + dir / "entry.txt" + " -D y") << name;
  }
}

// Started through a link in a folder whose name holds a character the
// system cannot write, the program starts: the link's folder is not its
// folder, and its command line names its own file.
TEST(Processes, AProgramStartedThroughALinkTheSystemCannotNameNamesItsOwnFile) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "\xCE\xA9");
  const std::string link = dir / "\xCE\xA9/layer_process_child";
  std::filesystem::create_symlink(BuiltChild(), link);
  ASSERT_EQ(StartedFromAShell({link, "cmdline", dir / "line.txt", "entry", dir / "entry.txt"}), 0);
  const std::string arguments = "cmdline " + dir / "line.txt" + " entry " + dir / "entry.txt";
  EXPECT_EQ(dir.Read("line.txt"), std::filesystem::canonical(BuiltChild()).string() + " " + arguments);
  EXPECT_EQ(dir.Read("entry.txt"), arguments);
}

TEST(Processes, ProgramNamedByTheCommandLineAlone) {
  TempFolder dir;
  Started child;
  Start(child, "\"" + kChild + "\" cmdline " + dir / "line.txt");
  ASSERT_TRUE(child.ok) << GetLastError();
  EXPECT_EQ(ExitCodeAfterEnd(child.info.hProcess), 0u);
  EXPECT_EQ(dir.Read("line.txt"), "\"" + kChild + "\" cmdline " + dir / "line.txt");
}

TEST(Processes, StartFailuresAreReported) {
  struct Case {
    const char* application;
    const char* line;
    const char* folder;
    DWORD error;
  } cases[] = {
      {"C:\\VARNO4\\NO_SUCH_PROGRAM.EXE", " x", nullptr, ERROR_FILE_NOT_FOUND},
      {nullptr, "NO_SUCH_PROGRAM.EXE x", nullptr, ERROR_FILE_NOT_FOUND},
      {kChild.c_str(), " x", "/no/such/folder", static_cast<DWORD>(ERROR_DIRECTORY)},
      {nullptr, "", nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    Started child;
    Start(child, c.line, c.application, c.folder);
    EXPECT_FALSE(child.ok) << c.line;
    EXPECT_EQ(GetLastError(), c.error) << c.line;
  }
}

// A folder that is here is the only place the program is looked for; a folder
// of another machine's drive leads to the caller's own folder (kChild above).
TEST(Processes, AProgramMissingFromAFolderThatIsHereIsNotTakenFromElsewhere) {
  TempFolder dir;
  const std::string inFolder = dir / "LAYER_PROCESS_CHILD.EXE";
  for (const std::string& line : {"\"" + inFolder + "\" x", std::string(" x")}) {
    Started child;
    Start(child, line, line[0] == ' ' ? inFolder.c_str() : nullptr);
    EXPECT_FALSE(child.ok) << line;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << line;
  }
}

TEST(Processes, ExitCodesWaitsAndStillActive) {
  struct Case {
    const char* code;
    DWORD expected;
  } cases[] = {{"0", 0u}, {"7", 7u}, {"0xFFFFFFFF", 0xFFFFFFFFu}, {"300", 300u}};
  for (const Case& c : cases) {
    Hold hold;
    Started child;
    Start(child, " " + hold.Step() + " exit " + c.code, kChild.c_str());
    ASSERT_TRUE(child.ok);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(child.info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(child.info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    hold.Release();
    EXPECT_EQ(ExitCodeAfterEnd(child.info.hProcess), c.expected) << c.code;
    EXPECT_EQ(WaitForSingleObject(child.info.hThread, 0), WAIT_OBJECT_0);
  }
}

TEST(Processes, OpenProcessWatchesAProcessByItsId) {
  Hold hold;
  Started child;
  Start(child, " " + hold.Step() + " exit 5", kChild.c_str());
  ASSERT_TRUE(child.ok);
  HANDLE opened = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, child.info.dwProcessId);
  ASSERT_NE(opened, nullptr);
  CloseHandle(child.info.hProcess);  // the process goes on without its first handle
  child.ok = false;
  CloseHandle(child.info.hThread);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(opened, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  hold.Release();
  EXPECT_EQ(ExitCodeAfterEnd(opened), 5u);
  CloseHandle(opened);

  // A process this one did not start: its own parent, still running.
  HANDLE parent = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(getppid()));
  ASSERT_NE(parent, nullptr);
  EXPECT_TRUE(GetExitCodeProcess(parent, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(parent, 10), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(parent);

  EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetExitCodeProcess(reinterpret_cast<HANDLE>(0x7777), &code));
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7777), 0), WAIT_FAILED);
  EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
}

// A program whose starter has ended still ends as it says: its last word to
// the starter is lost, not the work of its exit, which the signal of a
// broken pipe would cut short.
TEST(Processes, AProgramWhoseStarterEndedEndsWithItsOwnCode) {
  // The program left without its starter comes to this process, which reads how it ended.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  Hold hold;
  Started starter;
  Start(starter, " start " + hold.Step() + " exit 5", kChild.c_str());
  ASSERT_TRUE(starter.ok);
  EXPECT_EQ(ExitCodeAfterEnd(starter.info.hProcess), 0u);
  hold.Release();
  int status = 0;
  pid_t ended = 0;
  do ended = waitpid(-1, &status, 0);
  while (ended == static_cast<pid_t>(starter.info.dwProcessId));
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_GT(ended, 0) << "no program was left";
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 5);
}

TEST(Processes, EndOfAProcessThisOneDidNotStartIsSeen) {
  layer::testing::ChildProcess other([](layer::testing::ChildProcess& self) {
    self.Await();
    return 3;
  });
  ASSERT_TRUE(other.Started());
  HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(other.Pid()));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(WaitForSingleObject(opened, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  other.Signal();
  EXPECT_EQ(WaitForSingleObject(opened, kPatienceMilliseconds), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(opened, &code));
  EXPECT_NE(code, STILL_ACTIVE);
  CloseHandle(opened);
  EXPECT_EQ(other.Wait(), 3);
}

TEST(Processes, WaitForInputIdleWaitsForTheFirstIdleLoop) {
  using Clock = std::chrono::steady_clock;
  {
    // Idle after a pause, then held: the wait ended at the idle loop, not at the end.
    Hold hold;
    Started child;
    Start(child, " sleep 300 idle " + hold.Step(), kChild.c_str());
    ASSERT_TRUE(child.ok);
    auto begin = Clock::now();
    EXPECT_EQ(WaitForInputIdle(child.info.hProcess, kPatienceMilliseconds), 0u);
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(250));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(child.info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    hold.Release();
    EXPECT_EQ(ExitCodeAfterEnd(child.info.hProcess), 0u);
  }
  {
    Hold hold;
    Started child;
    Start(child, " " + hold.Step(), kChild.c_str());
    ASSERT_TRUE(child.ok);
    EXPECT_EQ(WaitForInputIdle(child.info.hProcess, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    hold.Release();
    EXPECT_EQ(ExitCodeAfterEnd(child.info.hProcess), 0u);
  }
  {
    Started child;
    Start(child, " exit 0", kChild.c_str());
    ASSERT_TRUE(child.ok);
    EXPECT_EQ(WaitForInputIdle(child.info.hProcess, kPatienceMilliseconds), WAIT_FAILED);
  }
}

// A child made by fork() alone is a process of its own, and its one thread
// its main thread, whatever its parent had asked and kept before.
struct ForkCase {
  const char* name;
  bool fromAnotherThread;
};

void PrintTo(const ForkCase& test, std::ostream* out) { *out << test.name; }

class ForkedChild : public ::testing::TestWithParam<ForkCase> {};

TEST_P(ForkedChild, AsksForItsOwnIds) {
  GetCurrentProcessId();
  GetCurrentThreadId();
  const auto forkAndCheck = [] {
    layer::testing::ChildProcess child([](layer::testing::ChildProcess&) {
      const bool ownProcess = GetCurrentProcessId() == static_cast<DWORD>(getpid());
      const bool ownThread = GetCurrentThreadId() == static_cast<DWORD>(syscall(SYS_gettid));
      return (ownProcess ? 0 : 1) | (ownThread ? 0 : 2) | (layer::MainThreadCalls::OnMainThread() ? 0 : 4);
    });
    return child.Started() ? child.Wait() : -1;
  };
  int code = -1;
  if (GetParam().fromAnotherThread) {
    std::thread([&] {
      GetCurrentThreadId();
      code = forkAndCheck();
    }).join();
  } else {
    code = forkAndCheck();
  }
  EXPECT_EQ(code, 0) << "1: the parent's process id, 2: another thread's id, 4: not its main thread";
}

const ForkCase kForkCases[] = {{"FromTheMainThread", false}, {"FromAnotherThread", true}};
INSTANTIATE_TEST_SUITE_P(Processes, ForkedChild, ::testing::ValuesIn(kForkCases),
                         [](const auto& info) { return std::string(info.param.name); });
