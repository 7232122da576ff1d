// Work that belongs to the program's main thread (its first, whose id is
// the process's), asked for by another thread. The desktop's application is
// made there whichever thread first needs it: the windows' toolkit runs its
// events on the thread that made it, which must last as long as the program.
#pragma once

#include <chrono>
#include <functional>

namespace layer {

class MainThreadCalls {
 public:
  // Longer than the main thread is ever busy without looking at its queue
  // or waiting in the layer; a wait beyond it would be a wait for ever.
  static constexpr std::chrono::seconds kLongestWait{10};

  static bool OnMainThread();
  // Runs work on the main thread and returns true once it has run there (at
  // once when called there). The main thread runs it at its next look at its
  // queue and in the layer's waits for threads and processes. False, with
  // the work not run, when the main thread does not come to it within the
  // limit: it may be waiting for the caller, or look at its queue no more.
  static bool Run(const std::function<void()>& work, std::chrono::milliseconds limit = kLongestWait);
  // On the main thread: runs the work that other threads wait for; nothing elsewhere.
  static void Answer();
  // How long a wait of the layer that lasts up to the given time waits at
  // a time before it answers (Answer) and waits on: a short while on the
  // main thread, all of it on the others. In milliseconds, -1 for ever.
  static int WaitingTime(int milliseconds);
};

}  // namespace layer
