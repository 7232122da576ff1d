// The sample installation as a person runs it, for the journeys: a copy of
// the built installation in a folder of its own with a home of its own, the
// real viewer started in it the way scripts/setup starts it (the viewer
// starts the order-list and where-used programs itself), shown on a test
// desktop. Nothing is stubbed but the mail composer (MAILER) and the printer,
// which is the PDF printer.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "testing/TempFolder.h"
#include "testing/WindowLook.h"
#include "testing/XDesktop.h"

namespace catalogue::testing {

class InstalledSystem {
 public:
  // Copies the installation; a journey's name names its screenshots.
  InstalledSystem(const layer::testing::XDesktop& desktop, const std::string& journey);
  // Ends every program of the installation that is still running.
  ~InstalledSystem();
  InstalledSystem(const InstalledSystem&) = delete;
  InstalledSystem& operator=(const InstalledSystem&) = delete;

  // The installation's folder (the viewer's current folder), and the home.
  // The folder's name holds blanks, apostrophes and letters outside ASCII, as
  // a person's folders do, so that every journey runs the system through such
  // a path.
  std::string Folder() const { return m_root / kFolderName; }
  static constexpr const char* kFolderName = "O'Brien's Kataloge M\xC3\xBCller/rm46";
  std::string Home() const { return m_root / "home"; }
  // The installation's own programs: the viewer and the where-used program
  // with the libraries they load, as the build made them. They keep their
  // settings beside themselves, which are then the journey's alone.
  std::string ProgramFolder() const { return m_root / "programs"; }
  std::string Viewer() const { return ProgramFolder() + "/varno4"; }
  std::string WhereUsedProgram() const { return ProgramFolder() + "/V4VNW"; }
  // Where the mail composer stand-in writes the mailto: address it was given.
  std::string MailFile() const { return m_root / "mail.txt"; }

  // Starts the viewer as scripts/setup does: in the installation's folder, on
  // the test desktop, with the variables of changes set over the programs'
  // environment. False when it could not be started.
  bool StartViewer(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& changes = {});
  pid_t ViewerProcess() const { return m_viewer; }
  // Waits for the viewer to end; its exit code, EndedBy(signal) when a
  // signal ended it, -1 when it did not end in time.
  int WaitForViewerEnd(std::chrono::milliseconds limit = layer::testing::kPatience);
  // What the viewer wrote to standard error.
  std::string ViewerErrors() const;

  // The viewer's main window, once it shows a face (waited for).
  layer::testing::TopWindow WaitForViewer(std::chrono::milliseconds limit = layer::testing::kPatience);

  // Keeps a picture of the screen in the build's screenshots/journeys folder
  // as <journey>-<step>.png; its path. The step is the last one the journey
  // reached, for a failure message.
  std::string Screenshot(const std::string& step) const;
  // Keeps a picture of the screen taken before (a window that shows for a
  // moment) the same way; its path.
  std::string KeepPicture(const std::string& step, const layer::testing::ScreenPixels& screen) const;
  const std::string& LastStep() const { return m_lastStep; }

  // The installation goes to another desktop, as a person takes it to
  // another screen: the programs started from now on show their windows
  // there, and the screenshots are that desktop's.
  void ShowOn(const layer::testing::XDesktop& desktop);

  // The environment the programs get ("NAME=value").
  const std::vector<std::string>& Environment() const { return m_environment; }

  // Starts a program as a person does from a shell in the installation's
  // folder: arguments (the program first), the programs' environment with
  // the variables of changes set over it, standard error into a file of
  // that name beside the installation (Read it with Errors). Its process
  // id, -1 when it could not be started; it is ended with the others.
  pid_t StartProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& changes,
                     const std::string& errorsFile);
  std::string Errors(const std::string& errorsFile) const { return m_root.Read(errorsFile); }
  // Starts commands as a person types them at a terminal's prompt: bash
  // runs them in the installation's folder as the terminal's foreground job,
  // in a process group of its own (the process's id), which Ctrl+C there
  // interrupts whole; "$0" in them is the viewer. What the shell and the
  // programs write to standard error goes to a file of that name.
  pid_t StartShell(const std::string& commands, const std::vector<std::string>& changes,
                   const std::string& errorsFile);
  // Waits for a program started here to end; its exit code, EndedBy(signal)
  // when a signal ended it, kStillRunning when it did not end in time.
  static constexpr int kStillRunning = -2;
  static constexpr int EndedBy(int signal) { return kEndedBySignal + signal; }
  int WaitForEnd(pid_t program, std::chrono::milliseconds limit = layer::testing::kPatience);

 private:
  static constexpr int kEndedBySignal = 1000;  // past every exit code

  pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& changes,
              const std::string& errorsFile, bool foregroundJob);
  void InstallPrograms() const;
  // Where the picture of a step of the journey goes.
  std::string PicturePath(const std::string& step) const;
  void EndPrograms();

  const layer::testing::XDesktop* m_desktop;
  std::string m_journey;
  layer::testing::TempFolder m_root;
  std::vector<std::string> m_environment;
  pid_t m_viewer = -1;
  bool m_viewerEnded = false;
  std::vector<pid_t> m_others;  // started by StartProgram
  mutable std::string m_lastStep;  // of the last picture taken
};

}  // namespace catalogue::testing
