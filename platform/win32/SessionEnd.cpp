#include "win32/SessionEnd.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "win32/Process.h"
#include "win32/UserMessages.h"
#include "win32/UserWindow.h"
#include "win32/UserWindows.h"

namespace layer {
namespace {

// What a signal handler may touch: lock-free atomics, and a write to the
// event. The reason is written before the word that the end was asked for.
std::atomic<std::uint32_t> askedReason{0};
std::atomic<bool> asked{false};
std::atomic<DWORD> watchingThread{0};
std::atomic<int> askedEvent{-1};
// The first signal that asked for the end: the program ends by it.
std::atomic<int> endingSignal{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free);

// Made before a handler can need it; a wait polls it, nobody reads it, so
// it stays readable once written.
int AskedEvent() {
  static const int event = [] {
    const int made = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    askedEvent.store(made);
    return made;
  }();
  return event;
}

// What a signal handler may call: write alone, with the interrupted code's errno kept.
void SignalAsked() {
  const int event = askedEvent.load();
  if (event < 0) return;
  const int interrupted = errno;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(event, &one, sizeof one);
  errno = interrupted;
}

std::atomic<bool> ending{false};  // set by the watching thread alone

// A program that a signal asked to end keeps what it keeps, then ends by
// that signal, so that whoever started it sees the signal, not a success:
// a shell stops its script or loop at a Ctrl+C, and reports 130 (143 after
// SIGTERM, 129 after SIGHUP). This is the last of the exit's work: it was
// registered before any other (the program's global objects, the window
// table it leaves, the C runtime's buffers flushed here), so it runs after
// them. The sanitisers' leak check, due after it, comes first.
void EndByTheSignal() {
  const int signal = endingSignal.load();
  if (signal == 0) return;
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

// Before the layer's own global objects are made, and so before those of
// the program and of the libraries that use the layer: every exit handler
// registered later, and their destruction, runs before this one.
__attribute__((constructor(101))) void EndByTheSignalLast() { std::atexit(&EndByTheSignal); }

}  // namespace

LPARAM SessionEnd::ReasonOfSignal(int signal) {
  // The program cannot tell a logout from a shut-down, and cannot refuse
  // either: it is forced to end, as by an interrupt. A hang-up is its
  // session gone.
  return signal == SIGHUP ? static_cast<LPARAM>(ENDSESSION_CRITICAL | ENDSESSION_LOGOFF) : ENDSESSION_CRITICAL;
}

void SessionEnd::Note(int signal) {
  int none = 0;
  endingSignal.compare_exchange_strong(none, signal);
  askedReason.store(static_cast<std::uint32_t>(ReasonOfSignal(signal)));
  asked.store(true);
  SignalAsked();
}

void SessionEnd::Watch() {
  watchingThread.store(GetCurrentThreadId());
  AskedEvent();
  struct sigaction action {};
  action.sa_handler = &SessionEnd::Note;
  sigemptyset(&action.sa_mask);
  // A call the signal interrupted goes on; the end comes at the next look at the queue.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    // A program started to outlive its session (nohup) was told to ignore
    // the hang-up, and does; a shell's background job, the interrupt.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void SessionEnd::Ask(LPARAM reason) {
  askedReason.store(static_cast<std::uint32_t>(reason));
  asked.store(true);
  AskedEvent();
  SignalAsked();
  if (const DWORD thread = watchingThread.load()) PostThreadMessage(thread, WM_NULL, 0, 0);  // its wait ends now
}

bool SessionEnd::Asked() { return asked.load(); }

bool SessionEnd::Running() { return ending.load(); }

int SessionEnd::AskedDescriptor() { return AskedEvent(); }

void SessionEnd::RunIfAsked() {
  if (!asked.load(std::memory_order_relaxed) || GetCurrentThreadId() != watchingThread.load()) return;
  End(static_cast<LPARAM>(askedReason.load()));
}

void SessionEnd::End(LPARAM reason) {
  if (ending.exchange(true)) return;
  // What the program started would outlive it otherwise, holding what the
  // session's programs share; they end as this one does, at once.
  SignalStartedChildren(SIGTERM);
  std::vector<HWND> windows;
  for (const auto& window : TopLevelWindows()) windows.push_back(window->handle);
  for (HWND window : windows)
    if (IsWindow(window)) SendMessage(window, WM_QUERYENDSESSION, 0, reason);
  for (HWND window : windows)
    if (IsWindow(window)) SendMessage(window, WM_ENDSESSION, TRUE, reason);
  // The platform ends the program once its windows have heard of the end.
  ExitProcess(0);
}

}  // namespace layer
