// The X server of the program's display (DISPLAY), asked from a signal
// handler whether it still serves: a fault or a broken pipe in Qt's use of
// the connection is the display's going only when the server no longer
// answers a new client. It is looked for where the X library (libxcb, under
// Xlib and Qt) connects to it: the name read as the library reads it
// ("[protocol/][host]:number[.screen]", X(7)), the local sockets of the
// number without a host (Linux's abstract one first, then the one in
// /tmp/.X11-unix) and TCP port 6000 + number on localhost where both fail,
// on a host (a name, an IPv4 address or an IPv6 one, in brackets or not)
// its TCP port alone; "unix" asks for the local sockets alone, "tcp",
// "inet" and "inet6" for TCP.
#pragma once

#include <chrono>

namespace layer {

class DisplayServer {
 public:
  // A server that serves answers at once; one on a busy machine within
  // seconds.
  static constexpr std::chrono::milliseconds kAnswerWithin{5000};

  // Works out where the server of DISPLAY listens, host names resolved; before any handler asks.
  static void Locate();
  // Whether the server answers a client that connects (its whole reply to
  // the set-up) within a time. A server that is going may still take the
  // connection, but no longer answers it. True where it cannot tell (no X
  // display, or one whose address it does not know). Only calls a signal
  // handler may make.
  static bool Answers(std::chrono::milliseconds within = kAnswerWithin);
};

}  // namespace layer
