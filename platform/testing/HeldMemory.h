// The memory a process keeps for itself, for tests of what a long session
// leaves behind: its anonymous resident memory, the heap and the blocks
// mapped for pixels alike. Where the sanitizers' allocator runs, it is what
// the program holds allocated instead: that allocator keeps freed blocks
// resident in a quarantine of hundreds of megabytes before it gives them out
// again, so resident memory there grows with every block freed.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

extern "C" {
__attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();
}

namespace layer::testing {

// The RssAnon line of the process's status, in kilobytes; -1 when it cannot be read.
inline long AnonymousResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  }
  return -1;
}

// In kilobytes; -1 when it cannot be read.
inline long HeldKilobytes() {
  if (__sanitizer_get_current_allocated_bytes) return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
  return AnonymousResidentKilobytes();
}

// What HeldKilobytes reads in this build, for messages.
inline const char* HeldMemoryName() {
  return __sanitizer_get_current_allocated_bytes ? "memory held allocated" : "anonymous resident memory";
}

}  // namespace layer::testing
