/*
 * Holds an exclusive flock on a per-user lock file in /dev/shm from construction until
 * destruction, when closing the descriptor releases it.
 */
#include "win32/SharedNamesLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace layer {

SharedNamesLock::SharedNamesLock() {
  const std::string path = "/dev/shm/varno4-" + std::to_string(getuid()) + ".lock";
  m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd >= 0) flock(m_fd, LOCK_EX);
}

SharedNamesLock::~SharedNamesLock() {
  if (m_fd >= 0) close(m_fd);
}

}  // namespace layer
