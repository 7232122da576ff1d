// While Qt sets its connection to the X server up, the program waits for
// the server's answers and looks at no queue: an end asked for then (a
// signal, SessionEnd.h) would wait for a server that may never answer (one
// that was stopped, a forwarded display whose far end hangs). The watch
// looks at the server in the program's place: where it does not answer a
// new client either (not wholly: a reply that stops part of the way is
// none), the program says that it cannot reach its display, in its own
// language, and ends (ProgramDisplay::EndUnreached), with the programs it
// started. A server that answers, however slowly, is left to finish the
// set-up, after which the end comes at the program's next look at its
// queue.
#pragma once

#include <thread>

namespace layer {

class StalledDisplayWatch {
 public:
  // Watches from now on, on a thread of its own.
  StalledDisplayWatch();
  // The set-up is over: the watch stops. Where it ended the program
  // meanwhile, this waits for the program's end.
  ~StalledDisplayWatch();
  StalledDisplayWatch(const StalledDisplayWatch&) = delete;
  StalledDisplayWatch& operator=(const StalledDisplayWatch&) = delete;

 private:
  void Watch();
  // Whether the set-up ended within a time (a wait of the watch).
  bool SetUpEndsWithin(int milliseconds) const;

  int m_over = -1;  // readable once the set-up is over
  std::thread m_thread;
};

}  // namespace layer
