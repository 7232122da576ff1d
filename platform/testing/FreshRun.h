// Runs cases of a test program again, alone, in a new process of the
// program: for what a process does once in its life (its first steps, a
// state that lasts until it ends), which the cases that ran before in the
// same process have done already.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace layer::testing {

// Whether this process is the new one that RunFresh started with a marker.
inline bool InFreshRun(const char* marker) { return std::getenv(marker) != nullptr; }

// Runs the cases that a GoogleTest filter names in a new process of this
// program, with the marker set in its environment and the variables of
// changes: "NAME=value" set, "NAME" left out. Its exit code, -1 when it did
// not start or end normally.
inline int RunFresh(const std::string& filter, const char* marker, const std::vector<std::string>& changes = {}) {
  auto changed = [&](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('='));
    for (const std::string& change : changes)
      if (change.substr(0, change.find('=')) == name) return true;
    return false;
  };
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // No shard leaves the cases out.
    if (text.rfind("GTEST_", 0) != 0 && !changed(text)) environment.push_back(text);
  }
  for (const std::string& change : changes)
    if (change.find('=') != std::string::npos) environment.push_back(change);
  environment.push_back(std::string(marker) + "=1");
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filterArgument = "--gtest_filter=" + filter;
  char* argv[] = {self.data(), filterArgument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace layer::testing
