/*
 * Checks CProcessInfo32, the process finder, with both of its methods: finding this process with
 * its parent and program, walking every entry, keeping all of 160 spawned children, and its
 * default method and version. It also checks which window of a process counts as its shown window,
 * including while another thread creates, destroys or reorders that process's windows. Children
 * are started with posix_spawn and ended with SIGKILL, while windows come from a window class that
 * the suite registers once.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Main/CProcessInfo32.h"
#include "win32/Module.h"
#include "win32/Process.h"
#include "win32/UserWindows.h"

namespace {

// A finder bound to one method, whatever the system would choose.
class FinderWith : public CProcessInfo32 {
 public:
  // The method is fixed before the list is read, so ReadProcesses uses it.
  explicit FinderWith(Method method) {
    UseMethod(method);
    ReadProcesses();
  }
};

// The full path of this test program, to compare with the program field of the record.
std::string OwnProgram() {
  char path[MAX_PATH] = {};
  GetModuleFileName(nullptr, path, sizeof path);
  return path;
}

// Processes that only wait to be ended; they end with the object.
class IdleChildren {
 public:
  // Only successful spawns are recorded, so Ids may hold fewer than count; the caller checks the
  // size.
  explicit IdleChildren(int count) {
    char program[] = "/bin/sleep";
    char seconds[] = "60";
    char* arguments[] = {program, seconds, nullptr};
    for (int i = 0; i < count; ++i) {
      pid_t pid = 0;
      if (posix_spawn(&pid, program, nullptr, nullptr, arguments, environ) == 0) m_ids.push_back(pid);
    }
  }
  // All children are killed before any is waited for, and waitpid reaps each one so no zombie
  // stays behind.
  ~IdleChildren() {
    for (pid_t pid : m_ids) kill(pid, SIGKILL);
    for (pid_t pid : m_ids) waitpid(pid, nullptr, 0);
  }
  const std::vector<pid_t>& Ids() const { return m_ids; }

 private:
  std::vector<pid_t> m_ids;
};

class ProcessFinder : public testing::TestWithParam<CProcessInfo32::Method> {};

std::string MethodName(const testing::TestParamInfo<CProcessInfo32::Method>& info) {
  return info.param == CProcessInfo32::kNtMethod ? "ProcessStatus" : "Snapshot";
}

// A record pointer of nullptr is accepted for a process that exists, and a process id that no
// process has is not found.
TEST_P(ProcessFinder, FindsItsOwnProcessWithParentAndProgram) {
  FinderWith finder(GetParam());
  ASSERT_TRUE(finder.IsAvailable());
  ProcessRecord record;
  ASSERT_TRUE(finder.FindProcess(GetCurrentProcessId(), &record));
  EXPECT_EQ(record.processId, GetCurrentProcessId());
  EXPECT_EQ(record.parentId, static_cast<DWORD>(getppid()));
  EXPECT_EQ(std::string(record.program), OwnProgram());
  EXPECT_TRUE(finder.FindProcess(GetCurrentProcessId(), nullptr));
  EXPECT_FALSE(finder.FindProcess(0x7FFFFFF0u, &record));
}

// The GetFirst and GetNext walk visits exactly GetCount entries. Past the end GetNext stays false,
// and GetFirst restarts the walk.
TEST_P(ProcessFinder, WalkVisitsEveryEntryOnce) {
  FinderWith finder(GetParam());
  ProcessRecord record;
  int visited = 0;
  bool sawOwn = false;
  for (BOOL more = finder.GetFirst(&record); more; more = finder.GetNext(&record)) {
    ++visited;
    sawOwn = sawOwn || record.processId == GetCurrentProcessId();
  }
  EXPECT_EQ(visited, finder.GetCount());
  EXPECT_TRUE(sawOwn);
  EXPECT_FALSE(finder.GetNext(&record));  // stays past the end
  ASSERT_TRUE(finder.GetFirst(&record));  // and starts again
}

INSTANTIATE_TEST_SUITE_P(Methods, ProcessFinder,
                         testing::Values(CProcessInfo32::kNtMethod, CProcessInfo32::kToolHelpMethod), MethodName);

// With 160 children the count must exceed 160, because this process is listed too. Each child must
// be found with this process as its parent.
TEST(ProcessFinderSystem, KeepsProcessesBeyondTheOld150WithEitherMethod) {
  IdleChildren children(160);
  ASSERT_EQ(children.Ids().size(), 160u);
  for (CProcessInfo32::Method method : {CProcessInfo32::kNtMethod, CProcessInfo32::kToolHelpMethod}) {
    FinderWith finder(method);
    EXPECT_GT(finder.GetCount(), 160) << method;
    for (pid_t pid : children.Ids()) {
      ProcessRecord record;
      ASSERT_TRUE(finder.FindProcess(static_cast<DWORD>(pid), &record)) << method << " " << pid;
      EXPECT_EQ(record.parentId, GetCurrentProcessId());
    }
  }
}

// Without UseMethod, the finder picks the process-status method and reports its version number and
// text.
TEST(ProcessFinderSystem, ChoosesTheProcessStatusMethodOnThisFamily) {
  CProcessInfo32 finder;
  EXPECT_TRUE(finder.IsAvailable());
  EXPECT_EQ(finder.GetMethod(), static_cast<DWORD>(CProcessInfo32::kNtMethod));
  EXPECT_EQ(finder.GetVersion(), 0x0102u);
  EXPECT_STREQ(finder.GetVersionText(), "CProcessInfo32 Version  2.1");
}

struct WindowCase {
  const char* name;
  DWORD style;
  bool owned;  // created with a parent window
  bool found;
};

class ProcessWindow : public testing::TestWithParam<WindowCase> {
 protected:
  // Registered once for the whole suite; every window here uses the default window procedure.
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "FinderTestWindow";
    RegisterClass(&windowClass);
  }
  static HWND Create(DWORD style, HWND parent, const char* title) {
    return CreateWindowEx(0, "FinderTestWindow", title, style, 10, 10, 200, 100, parent, nullptr, nullptr, nullptr);
  }
  // How many of many looks for this program's shown window miss it.
  static int MissedLooks(HWND shown) {
    int missed = 0;
    // 20000 looks, so that a race with the other thread shows up in at least some of them.
    for (int look = 0; look < 20000; ++look)
      if (CProcessInfo32::ShownWindowOf(GetCurrentProcessId()) != shown) ++missed;
    return missed;
  }
};

// Only a visible window without a parent becomes the record's window and title. The owned case
// hangs its window under a hidden host.
TEST_P(ProcessWindow, OnlyAVisibleParentlessWindowCounts) {
  const WindowCase& c = GetParam();
  HWND host = Create(WS_OVERLAPPEDWINDOW, nullptr, "hidden host");
  // The literal is split after \xFC so the hex escape ends there and does not take in the
  // following "b".
  HWND window = Create(c.style, c.owned ? host : nullptr, "Teileliste \xFC" "bersicht");
  ASSERT_NE(window, nullptr);
  CProcessInfo32 finder;
  ProcessRecord record;
  ASSERT_TRUE(finder.FindProcess(GetCurrentProcessId(), &record));
  if (c.found) {
    EXPECT_EQ(record.window, window);
    EXPECT_STREQ(record.title, "Teileliste \xFC" "bersicht");
  } else {
    EXPECT_EQ(record.window, nullptr);
    EXPECT_STREQ(record.title, "");
  }
  DestroyWindow(window);
  DestroyWindow(host);
}

// Windows of the program come and go above its shown one, on a thread of
// their own, as a dialog closes while the viewer looks for the program's
// windows: every look finds the shown window all the same.
TEST_F(ProcessWindow, AWindowThatClosesAboveDoesNotHideTheShownOne) {
  // The other thread keeps creating and destroying hidden top-level windows of this process while
  // every look must still return the shown one.
  HWND shown = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, "Verwendungsnachweis");
  ASSERT_NE(shown, nullptr);
  std::atomic<bool> done{false};
  std::thread comingAndGoing([&] {
    while (!done) DestroyWindow(Create(WS_OVERLAPPEDWINDOW, nullptr, "Ergebnis"));
  });
  const int missed = MissedLooks(shown);
  // The stop flag is set only after all looks are done, and join waits for the last window to go.
  done = true;
  comingAndGoing.join();
  EXPECT_EQ(missed, 0) << "looks that missed the shown window";
  DestroyWindow(shown);
}

// The shown window is brought to the front while a look walks the hidden
// windows below its old place, as the where-used search comes forward when
// its results close: the look finds it all the same.
TEST_F(ProcessWindow, AWindowBroughtAboveTheLooksPlaceIsFound) {
  // The window is created on the other thread and handed over atomically; the main thread yields
  // until it is there.
  std::atomic<HWND> shown{nullptr};
  std::atomic<bool> done{false};
  std::thread comingForward([&] {
    std::vector<HWND> hidden;
    for (int i = 0; i < 30; ++i) hidden.push_back(Create(WS_OVERLAPPEDWINDOW, nullptr, "Ergebnis"));
    HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, "Verwendungsnachweis");
    shown = window;
    constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    while (!done) {
      // Only the z-order changes, bottom then top, so each look may walk the thirty hidden windows
      // while the shown one moves above them.
      SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, kOrderOnly);
      SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kOrderOnly);
    }
    DestroyWindow(window);
    for (HWND other : hidden) DestroyWindow(other);
  });
  while (!shown) std::this_thread::yield();
  const int missed = MissedLooks(shown);
  done = true;
  comingForward.join();
  EXPECT_EQ(missed, 0) << "looks that missed the shown window";
}

// The three cases: a visible top-level window is found, while a hidden one and a visible child are
// not.
INSTANTIATE_TEST_SUITE_P(Windows, ProcessWindow,
                         testing::Values(WindowCase{"VisibleTopLevel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, true},
                                         WindowCase{"HiddenTopLevel", WS_OVERLAPPEDWINDOW, false, false},
                                         WindowCase{"VisibleChild", WS_CHILD | WS_VISIBLE, true, false}),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
