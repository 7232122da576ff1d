// A program held by a descriptor of its own: a signal sent through it
// reaches that program alone, never a process that got its number after it
// ended (a busy machine hands numbers out again within seconds, and a
// stranger's test server ended by mistake fails that test).
#pragma once

#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "testing/WaitFor.h"

namespace layer::testing {

class HeldProgram {
 public:
  explicit HeldProgram(pid_t pid) : m_pid(pid), m_fd(pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1) {}
  HeldProgram(HeldProgram&& other) noexcept : m_pid(other.m_pid), m_fd(std::exchange(other.m_fd, -1)) {}
  HeldProgram& operator=(HeldProgram&& other) noexcept {
    std::swap(m_pid, other.m_pid);
    std::swap(m_fd, other.m_fd);
    return *this;
  }
  ~HeldProgram() {
    if (m_fd >= 0) close(m_fd);
  }
  pid_t Pid() const { return m_pid; }
  void Signal(int signal) const {
    if (m_fd >= 0) syscall(SYS_pidfd_send_signal, m_fd, signal, nullptr, 0);
  }
  // Whether it ended by the deadline (a program that could not be held has).
  bool WaitForEnd(std::chrono::steady_clock::time_point deadline) const {
    if (m_fd < 0) return true;
    pollfd ended{m_fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return poll(&ended, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) > 0;
  }

 private:
  pid_t m_pid;
  int m_fd;
};

}  // namespace layer::testing
