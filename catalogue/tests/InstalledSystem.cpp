#include "InstalledSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "testing/HeldProgram.h"

namespace catalogue::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Stands in for the desktop's mail composer: keeps what it was asked to send.
constexpr const char* kComposer = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/mail.txt\"\n";

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A file of the build in another folder: a link to it where the file system
// allows, else a copy.
void Place(const fs::path& file, const fs::path& folder) {
  std::error_code linked;
  fs::create_hard_link(file, folder / file.filename(), linked);
  if (linked) fs::copy_file(file, folder / file.filename());
}

}  // namespace

InstalledSystem::InstalledSystem(const layer::testing::XDesktop& desktop, const std::string& journey)
    : m_desktop(&desktop), m_journey(journey) {
  fs::create_directories(fs::path(Folder()).parent_path());
  fs::copy(VARNO_CATALOGUE_DIR, Folder(), fs::copy_options::recursive);
  fs::create_directories(Home());
  InstallPrograms();
  m_root.Write("mailer.sh", kComposer);
  fs::permissions(m_root / "mailer.sh", fs::perms::owner_all);
  // The programs find their settings, documents and drives under the home,
  // as on a person's desktop; the test's own variables stay as they are.
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    bool ours = name.rfind("VARNO_", 0) == 0 && name != "VARNO_IPC_SPACE";
    if (ours || name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || name == "HOME" ||
        name.rfind("XDG_", 0) == 0 || name == "MAILER" || name == "TMPDIR")
      continue;
    m_environment.push_back(text);
  }
  m_environment.push_back("DISPLAY=" + desktop.Display());
  m_environment.push_back("QT_QPA_PLATFORM=xcb");
  if (!desktop.WaylandDisplay().empty()) {
    m_environment.push_back("WAYLAND_DISPLAY=" + desktop.WaylandDisplay());
    m_environment.push_back("XDG_SESSION_TYPE=wayland");
  }
  m_environment.push_back("HOME=" + Home());
  m_environment.push_back("XDG_RUNTIME_DIR=" + (m_root / "runtime"));
  m_environment.push_back("MAILER=" + (m_root / "mailer.sh"));
  // The programs write their print scripts and the mailed order into the
  // temporary folder under names that the programs of a journey beside this
  // one would choose too: each journey has a folder of its own.
  m_environment.push_back("TMPDIR=" + (m_root / "tmp"));
  fs::create_directories(m_root / "tmp");
  fs::create_directories(m_root / "runtime");
  fs::permissions(m_root / "runtime", fs::perms::owner_all);
}

InstalledSystem::~InstalledSystem() { EndPrograms(); }

void InstalledSystem::ShowOn(const layer::testing::XDesktop& desktop) {
  m_desktop = &desktop;
  for (std::string& entry : m_environment)
    if (entry.rfind("DISPLAY=", 0) == 0) entry = "DISPLAY=" + desktop.Display();
}

void InstalledSystem::InstallPrograms() const {
  // Only what the build made: whatever a program left beside itself there
  // stays where it is.
  fs::create_directories(ProgramFolder());
  const fs::path built = fs::path(VARNO_VIEWER).parent_path();
  for (const auto& entry : fs::directory_iterator(built)) {
    const fs::path& file = entry.path();
    if (entry.is_regular_file() && (file.extension() == ".so" || file == VARNO_VIEWER || file == built / "V4VNW"))
      Place(file, ProgramFolder());
  }
}

bool InstalledSystem::StartViewer(const std::vector<std::string>& arguments, const std::vector<std::string>& changes) {
  std::vector<std::string> argv{Viewer()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  m_viewer = StartProgram(argv, changes, "viewer.err");
  if (m_viewer > 0) m_others.pop_back();  // ended as the viewer
  m_viewerEnded = false;
  return m_viewer > 0;
}

pid_t InstalledSystem::StartProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& changes,
                                    const std::string& errorsFile) {
  return Start(arguments, changes, errorsFile, false);
}

pid_t InstalledSystem::StartShell(const std::string& commands, const std::vector<std::string>& changes,
                                  const std::string& errorsFile) {
  return Start({"/bin/bash", "-c", commands, Viewer()}, changes, errorsFile, true);
}

pid_t InstalledSystem::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& changes,
                             const std::string& errorsFile, bool foregroundJob) {
  std::vector<std::string> argv = arguments;
  std::vector<std::string> environment;
  auto changed = [&](const std::string& entry) {
    for (const std::string& change : changes)
      if (change.substr(0, change.find('=') + 1) == entry.substr(0, entry.find('=') + 1)) return true;
    return false;
  };
  for (const std::string& entry : m_environment)
    if (!changed(entry)) environment.push_back(entry);
  environment.insert(environment.end(), changes.begin(), changes.end());
  std::string folder = Folder();
  std::string errors = m_root / errorsFile;
  pid_t program = fork();
  if (program == 0) {
    if (foregroundJob) {
      setpgid(0, 0);
      // As a terminal's shell gives them to its jobs, whatever the test runner did.
      for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
    }
    int null = open("/dev/null", O_RDWR);
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    auto args = Pointers(argv);
    auto envp = Pointers(environment);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  if (program > 0 && foregroundJob) setpgid(program, program);  // before the signal can come, whichever runs first
  if (program > 0) m_others.push_back(program);
  return program > 0 ? program : -1;
}

int InstalledSystem::WaitForViewerEnd(std::chrono::milliseconds limit) {
  const int code = WaitForEnd(m_viewer, limit);
  if (code != kStillRunning) m_viewerEnded = true;
  return code == kStillRunning ? -1 : code;
}

int InstalledSystem::WaitForEnd(pid_t program, std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(program, &status, WNOHANG);
    if (done == program) {
      m_others.erase(std::remove(m_others.begin(), m_others.end(), program), m_others.end());
      return WIFSIGNALED(status) ? EndedBy(WTERMSIG(status)) : WEXITSTATUS(status);
    }
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return kStillRunning;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string InstalledSystem::ViewerErrors() const { return m_root.Read("viewer.err"); }

layer::testing::TopWindow InstalledSystem::WaitForViewer(std::chrono::milliseconds limit) {
  // The main window's title is the shown face's; it shows once the first key stands.
  pid_t viewer = m_viewer;
  return layer::testing::WaitForWindow(
      [viewer](const layer::testing::TopWindow& window) {
        return window.processId == static_cast<DWORD>(viewer) && window.enabled &&
               window.title.find("RM 46") != std::string::npos;
      },
      limit);
}

std::string InstalledSystem::Screenshot(const std::string& step) const {
  const std::string path = PicturePath(step);
  m_desktop->Screenshot(path);
  return path;
}

std::string InstalledSystem::KeepPicture(const std::string& step, const layer::testing::ScreenPixels& screen) const {
  const std::string path = PicturePath(step);
  layer::testing::SavePng(screen, path);
  return path;
}

std::string InstalledSystem::PicturePath(const std::string& step) const {
  m_lastStep = step;
  fs::create_directories(VARNO_JOURNEY_SCREENSHOTS);
  return std::string(VARNO_JOURNEY_SCREENSHOTS) + "/" + m_journey + "-" + step + ".png";
}

void InstalledSystem::EndPrograms() {
  // The programs of this space: the viewer, those the journey started and
  // whatever showed windows here; this test's own children keep their
  // numbers until they are reaped.
  std::set<pid_t> own{m_others.begin(), m_others.end()};
  if (!m_viewerEnded && m_viewer > 0) own.insert(m_viewer);
  std::set<pid_t> programs = own;
  for (const auto& window : layer::testing::TopWindows())
    if (window.processId != static_cast<DWORD>(getpid())) programs.insert(static_cast<pid_t>(window.processId));
  std::vector<layer::testing::HeldProgram> held{programs.begin(), programs.end()};
  // A window's program that ended before it was held may have left its
  // number to another process: it counts only while the window list, which
  // knows each program by its start, still names it.
  std::set<pid_t> showing = own;
  for (const auto& window : layer::testing::TopWindows()) showing.insert(static_cast<pid_t>(window.processId));
  std::erase_if(held, [&](const layer::testing::HeldProgram& program) { return !showing.contains(program.Pid()); });
  for (const layer::testing::HeldProgram& program : held) program.Signal(SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  for (const layer::testing::HeldProgram& program : held) {
    if (!program.WaitForEnd(deadline)) program.Signal(SIGKILL);
    if (own.contains(program.Pid())) waitpid(program.Pid(), nullptr, WNOHANG);
  }
  if (!m_viewerEnded && m_viewer > 0) waitpid(m_viewer, nullptr, 0);
}

}  // namespace catalogue::testing
