// The display that a program of the class library shows its windows on.
// Such a program is for a person to see: where it cannot reach a display
// (none is named, the one named is not there, or it goes while the program
// starts) it says so and ends, instead of running unseen or being ended by
// the toolkit. Tests and benchmarks draw without a display, on Qt's
// offscreen platform, which QT_QPA_PLATFORM asks for or which they fall
// back to: they claim no display, nor does a program that asks for it.
#pragma once

#include <string>

namespace layer {

class ProgramDisplay {
 public:
  // The status a program ends with that could not reach its display.
  static constexpr int kExitCode = 1;

  // The program shows its windows to a person from now on (its start).
  static void Claim();
  // Its start is over: a display that goes from now on ends its session (SessionEnd.h).
  static void StartIsOver();
  static bool Claimed();
  // Claimed, and the start is not over.
  static bool Starting();
  // The display the program's windows were to show on: DISPLAY, else
  // WAYLAND_DISPLAY; empty when neither names one.
  static std::string Named();
  // The line that tells the person, in the thread's language, that the
  // program cannot reach its display (UTF-8, for standard error).
  static std::string UnreachedText();
  // Says so on standard error and ends the program with kExitCode, at
  // once: it has not started, so it has nothing to keep, and what it made
  // so far may be half-made (the toolkit broken off in its set-up). What it
  // registered with at_quick_exit runs (its leaving the window table). Any
  // thread: one that finds another ending the program so waits for the end.
  [[noreturn]] static void EndUnreached();
};

}  // namespace layer
