// Files of gigabytes and terabytes for tests that must not write them: a
// hole, which the file system keeps as nothing and reads as zero bytes,
// then the bytes a test looks for. Only those bytes reach the disk.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace layer::testing {

// Writes the file at a host path: holeLength zero bytes, then tail. False
// when the file system cannot hold a file of that length.
inline bool WriteSparseFile(const std::string& path, unsigned long long holeLength, const std::string& tail) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const off_t hole = static_cast<off_t>(holeLength);
  bool written = ::ftruncate(fd, hole) == 0;
  for (size_t done = 0; written && done < tail.size();) {
    const ssize_t put = ::pwrite(fd, tail.data() + done, tail.size() - done, hole + static_cast<off_t>(done));
    written = put > 0;
    if (written) done += static_cast<size_t>(put);
  }
  return ::close(fd) == 0 && written;
}

}  // namespace layer::testing
