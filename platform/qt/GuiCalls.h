// Work that another thread hands to Qt's thread and waits for. Qt's widgets,
// and what lives with them (the clipboard), belong to the thread that made
// the application; the programs' other user-interface threads reach them
// through here.
#pragma once

#include <functional>

namespace layer {

class GuiCalls {
 public:
  // Runs work on Qt's thread (at once when called there) and returns true
  // once it has run. Qt's thread runs it wherever it looks at its events,
  // and in Answer. False, with the work not run, when there is no
  // application, or when Qt's thread does not come to it for so long that it
  // must be waiting for something that waits for the caller.
  static bool Run(const std::function<void()>& work);
  // On Qt's thread: runs the work that other threads wait for, and nothing else.
  static void Answer();
};

}  // namespace layer
