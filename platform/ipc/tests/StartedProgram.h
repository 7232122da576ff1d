// A program of the tests started as the system starts programs, and ended
// (killed if need be) with the test.
#pragma once

#include <signal.h>

#include <string>

#include "testing/WaitFor.h"
#include "win32/Process.h"

class StartedProgram {
 public:
  // The command line is copied because CreateProcess may write into the buffer it is given.
  explicit StartedProgram(const std::string& commandLine) {
    std::string line = commandLine;
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    started = CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
  }
  // A program that failed to start has no handles to close; otherwise it is killed, waited for up
  // to the patience limit, and both handles are closed.
  ~StartedProgram() {
    if (!started) return;
    kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
    WaitForSingleObject(info.hProcess, layer::testing::kPatienceMilliseconds);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  // Copies are deleted so the handles are closed only once.
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // If the program is still running after the wait, or the exit code cannot be read, STILL_ACTIVE
  // is returned.
  DWORD ExitCode() {
    WaitForSingleObject(info.hProcess, layer::testing::kPatienceMilliseconds);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }

  PROCESS_INFORMATION info{};
  bool started = false;
};
