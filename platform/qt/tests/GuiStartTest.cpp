// How a program of the system starts the window system: on which of the
// session's displays, and what that leaves of the C runtime's conversions.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/XDesktop.h"
#include "qt/GuiApplication.h"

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
