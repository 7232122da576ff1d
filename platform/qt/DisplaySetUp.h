// Qt's X11 plug-in sets its connection up with many questions to the X
// server and does not check every answer: a server that goes while it asks
// (a session that ends as the program starts) makes Qt fault where it
// stands, ends it by the signal of the broken pipe it writes to, or ends it
// in Xlib's words. A program that needs its display (ProgramDisplay.h) then
// ends as one that cannot reach it; any other fault stays the fault it is.
#pragma once

#include <functional>

namespace layer {

class DisplaySetUp {
 public:
  // Runs Qt's set-up (the making of the application) on the main thread,
  // and guards the rest of the program's start: where Qt faults on the
  // main thread while the X server of DISPLAY no longer answers, the
  // program says so and ends (ProgramDisplay::EndUnreached), as it does
  // when it is asked to end while the server does not answer
  // (StalledDisplayWatch.h). A write to the server that went fails, for as
  // long as the program runs, instead of ending it: Qt then tells of the
  // broken connection (DisplayLoss.h).
  static void Run(const std::function<void()>& setUp);

 private:
  static void Fault(int signal);
  static void BrokenPipe(int signal);
};

}  // namespace layer
