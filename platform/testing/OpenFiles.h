// Whether a program has a file open, as a test sees a program at work on
// it (a search under way in a file it reads).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace layer::testing {

inline bool HoldsOpen(pid_t process, const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error))
    if (std::filesystem::read_symlink(entry.path(), error) == file) return true;
  return false;
}

}  // namespace layer::testing
