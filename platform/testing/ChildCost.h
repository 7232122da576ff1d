// What a piece of work costs when it runs alone: it runs in a child process
// of its own, and the figures are that child's only (its peak resident
// memory beyond what it held when it began, the peak of the heap it
// allocated, and its processor time), not those of the test program or of
// other tests. A child that passes a ceiling is stopped there, so that a
// reader that believes a file's huge claims costs the test a moment and a
// few hundred megabytes, not the machine. The heap is counted where the
// sanitizers' allocator runs (the test builds): an allocation that is never
// touched costs no resident memory, yet it is what a claim made the reader
// ask for.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace layer::testing {

struct CostCeiling {
  long kilobytes = 512 * 1024;  // growth of resident memory
  double wallSeconds = 60;
};

struct ChildCost {
  int exitCode = -1;      // the work's result; -1 when the child did not end by itself
  bool stopped = false;   // stopped at a ceiling
  double seconds = 0;     // processor time, user and system
  long grownKilobytes = 0;
  long heapKilobytes = 0;  // the most the child held allocated at once (0 where it cannot be counted)

  double Megabytes() const { return grownKilobytes / 1024.0; }
  double HeapMegabytes() const { return heapKilobytes / 1024.0; }
};

}  // namespace layer::testing

// The sanitizers' allocator reports each allocation and release to hooks;
// without it these are null.
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                                   void (*)(const volatile void*));
__attribute__((weak)) std::size_t __sanitizer_get_allocated_size(const volatile void*);
}

namespace layer::testing {
namespace detail {

inline std::atomic<long long> g_heapHeld{0};
inline std::atomic<long long> g_heapPeak{0};

inline void CountAllocation(const volatile void*, std::size_t size) {
  const long long held = g_heapHeld += static_cast<long long>(size);
  long long peak = g_heapPeak.load();
  while (held > peak && !g_heapPeak.compare_exchange_weak(peak, held)) {
  }
}

inline void CountRelease(const volatile void* block) {
  if (block) g_heapHeld -= static_cast<long long>(__sanitizer_get_allocated_size(block));
}

// Counts from here on what the process allocates; false where it cannot.
// The hooks are installed once a process.
inline bool CountHeap() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
                                __sanitizer_install_malloc_and_free_hooks(CountAllocation, CountRelease) != 0;
  g_heapHeld = g_heapPeak = 0;
  return installed;
}

inline long ResidentKilobytes(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
  FILE* file = std::fopen(path, "r");
  if (!file) return 0;
  long size = 0, resident = 0;
  const int read = std::fscanf(file, "%ld %ld", &size, &resident);
  std::fclose(file);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

inline double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

}  // namespace detail

// Runs work in a child; its return value is the child's exit code. The work
// must not rely on threads of the test program: only the forking one goes on
// in the child.
inline ChildCost MeasureInChild(const std::function<int()>& work, CostCeiling ceiling = {}) {
  ChildCost cost;
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return cost;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(ready[0]);
    close(ready[1]);
    return cost;
  }
  if (pid == 0) {
    close(ready[0]);
    rusage start{};
    getrusage(RUSAGE_SELF, &start);
    const long baseline = start.ru_maxrss;
    [[maybe_unused]] auto written = write(ready[1], &baseline, sizeof baseline);
    detail::CountHeap();
    const int code = work();
    const long heapKilobytes = static_cast<long>(detail::g_heapPeak.load() / 1024);
    written = write(ready[1], &heapKilobytes, sizeof heapKilobytes);
    // No exit handlers: the leak check and the test framework's own belong
    // to the test program.
    _exit(code);
  }
  close(ready[1]);
  long baseline = 0;
  if (read(ready[0], &baseline, sizeof baseline) != sizeof baseline) baseline = 0;

  const auto begun = std::chrono::steady_clock::now();
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
    if (ended == pid) break;
    if (ended < 0) {
      close(ready[0]);
      return cost;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (detail::ResidentKilobytes(pid) - baseline > ceiling.kilobytes || wall > ceiling.wallSeconds) {
      kill(pid, SIGKILL);
      cost.stopped = true;
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!cost.stopped && WIFEXITED(status)) cost.exitCode = WEXITSTATUS(status);
  // The child wrote its heap's peak before it ended, or nothing.
  if (read(ready[0], &cost.heapKilobytes, sizeof cost.heapKilobytes) != sizeof cost.heapKilobytes)
    cost.heapKilobytes = 0;
  close(ready[0]);
  cost.seconds = detail::Seconds(usage.ru_utime) + detail::Seconds(usage.ru_stime);
  cost.grownKilobytes = usage.ru_maxrss - baseline;
  return cost;
}

// For work that must run in the test program itself (windows whose toolkit
// keeps threads of its own cannot go on in a forked child): the most the
// process held allocated beyond what it held when the work began, and the
// processor time of the calling thread. The toolkit's own threads may add a
// little to the heap; 0 where it cannot be counted.
inline ChildCost MeasureHere(const std::function<void()>& work) {
  ChildCost cost;
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  detail::CountHeap();
  work();
  cost.heapKilobytes = static_cast<long>(detail::g_heapPeak.load() / 1024);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  cost.exitCode = 0;
  cost.seconds = static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
  return cost;
}

// Runs a program with its arguments (the first is its path) in the child.
// Its peak counts from what the test program held when it forked, so a
// program much smaller than the test program shows little growth; one that
// believes a claim of gigabytes shows it all the same.
inline ChildCost MeasureProgram(const std::vector<std::string>& arguments, CostCeiling ceiling = {}) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return MeasureInChild(
      [&argv] {
        execv(argv[0], argv.data());
        return 127;
      },
      ceiling);
}

// What reading a tiny file may cost, however huge its claims: room for a
// sanitised build on a loaded machine, and still far below what believing a
// claim of gigabytes costs.
constexpr double kTinyInputMegabytes = 48;
constexpr double kTinyInputSeconds = 5;

// For EXPECT_TRUE: the work ended with the exit code within the tiny
// input's cost.
inline ::testing::AssertionResult EndedCheaply(const ChildCost& cost, int exitCode = 0) {
  if (cost.exitCode == exitCode && cost.Megabytes() < kTinyInputMegabytes &&
      cost.HeapMegabytes() < kTinyInputMegabytes && cost.seconds < kTinyInputSeconds)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (cost.stopped ? "stopped at a ceiling" : "ended")
                                       << " with exit code " << cost.exitCode << " after " << cost.seconds
                                       << " s of processor time, grown by " << cost.Megabytes()
                                       << " MB, with at most " << cost.HeapMegabytes() << " MB allocated";
}

}  // namespace layer::testing
