// The X server of the program's display (DISPLAY), asked from a signal
// handler whether it still serves: a fault or a broken pipe in Qt's use of
// the connection is the display's going only when the server no longer
// answers a new client.
#pragma once

namespace layer {

class DisplayServer {
 public:
  // Works out where the server of DISPLAY listens; before any handler asks.
  static void Locate();
  // Whether the server answers a client that connects (its first reply to
  // the set-up). A server that is going may still take the connection, but
  // no longer answers it. True where it cannot tell (no X display, or one
  // whose address it does not know). Only calls a signal handler may make.
  static bool Answers();
};

}  // namespace layer
