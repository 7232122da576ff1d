// A program run as a person runs it from a shell, by a path of the test's
// choosing, to its end: for what a program says when it does not start.
// Boxes go to standard error, as on a screen that nobody sees.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "testing/WaitFor.h"

extern char** environ;

namespace layer::testing {

struct ProgramEnd {
  int exitCode = -1;   // -1 when a signal ended it, or it did not end in time (it was ended)
  std::string errors;  // what it wrote to standard error
};

// argv[0] is the program's path; folder, when given, the folder it starts in.
inline ProgramEnd RunToItsEnd(std::vector<std::string> argv,
                              std::chrono::milliseconds limit = kPatience,
                              const std::string& folder = "") {
  ProgramEnd end;
  std::string errorsFile = (std::filesystem::temp_directory_path() / "varno-program-errors-XXXXXX").string();
  const int errors = mkstemp(errorsFile.data());
  if (errors < 0) return end;
  std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen"};
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0) variables.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (std::string& word : argv) args.push_back(word.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(errors);
  if (started) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    } else if (ended == pid && WIFEXITED(status)) {
      end.exitCode = WEXITSTATUS(status);
    }
  }
  std::ifstream in(errorsFile, std::ios::binary);
  end.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(errorsFile.c_str());
  return end;
}

}  // namespace layer::testing
