// Dialogs on a desktop with a window manager: which window the manager shows
// in front and active when a program shows its windows. The program is a
// peer on an X server of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/WindowLook.h"
#include "testing/XDesktop.h"

extern char** environ;

namespace {

using layer::testing::DesktopWindow;
using layer::testing::WaitUntil;
using layer::testing::XDesktop;

// A program of the test's on the desktop, ended with the test.
class Peer {
 public:
  Peer(const std::string& program, const std::string& display) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0) variables.push_back(text);
    }
    variables.push_back("DISPLAY=" + display);
    variables.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) m_pid = -1;
  }
  ~Peer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  bool Started() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
};

std::string Stacking(const XDesktop& desktop) {
  std::string list = "stacking, the topmost last:\n";
  for (const DesktopWindow& shown : desktop.StackedWindows()) list += "  \"" + shown.title + "\"\n";
  const unsigned long active = desktop.ActiveWindow();
  for (const DesktopWindow& shown : desktop.StackedWindows())
    if (shown.id == active) list += "active: \"" + shown.title + "\"\n";
  return list;
}

bool OnTopAndActive(const XDesktop& desktop, const std::string& title) {
  const std::vector<DesktopWindow> stacking = desktop.StackedWindows();
  return !stacking.empty() && stacking.back().title == title && desktop.ActiveWindow() == stacking.back().id;
}

}  // namespace

// A program that is in front shows a dialog without owner over its note
// without owner, as its start reports a failure: the dialog, which chose
// its focus while it was still hidden, is the one in front and active.
TEST(DialogsOnADesktop, ADialogWithoutOwnerComesInFrontOfTheProgramsNote) {
  XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no desktop for the test: " << desktop.Problem();
  Peer peer(std::filesystem::canonical("/proc/self/exe").parent_path() / "user_stacking_peer", desktop.Display());
  ASSERT_TRUE(peer.Started());
  auto shows = [&](const std::string& title) {
    for (const DesktopWindow& shown : desktop.StackedWindows())
      if (shown.title == title) return true;
    return false;
  };
  const auto bothShown = [&] { return shows("VARNO 4 Hinweis") && shows("Alle Steuerelemente"); };
  ASSERT_TRUE(WaitUntil(bothShown)) << Stacking(desktop);
  EXPECT_TRUE(WaitUntil([&] { return OnTopAndActive(desktop, "Alle Steuerelemente"); }))
      << Stacking(desktop);
}
