// The end of the desktop's session as a program learns of it on the
// platform: WM_QUERYENDSESSION, then WM_ENDSESSION, to each of its top-level
// windows, after which the program ends. On Linux the session ends a program
// with SIGTERM (a logout, a shut-down) or SIGHUP (the session it ran in
// went), or through the desktop's session manager; the X server may also be
// gone already. A person who types Ctrl+C in the terminal that started the
// program (SIGINT) asks it to end too. Each of these ends the program here
// the same way, so that it keeps what it keeps at a normal end; one that a
// signal asked to end then ends by that signal, as Linux programs do, so
// that the shell that started it sees the interrupt or the termination.
#pragma once

#include "win32/UserTypes.h"

namespace layer {

class SessionEnd {
 public:
  // From now on SIGTERM, SIGHUP and SIGINT end the session for the program
  // (one that the program was started to ignore stays ignored: the hang-up
  // under nohup, the interrupt in a background job of a shell). Once its
  // exit has run whole, whatever way it ends (the end below, or its own
  // after the signal came), the program ends by the first of them that
  // came: its starter sees the signal, not a success. The
  // calling thread, whose windows are the program's, ends it the next time
  // it looks at its queue (GetMessage and PeekMessage, modal loops too, as
  // the platform delivers the session's messages); the handler only notes
  // the signal.
  static void Watch();
  // The session ends for a reason given as WM_ENDSESSION's lParam: the
  // watching thread ends it at its next look at the queue. Any thread.
  static void Ask(LPARAM reason);
  // Whether the session's end was asked for (by a signal or Ask), run or not
  // yet. Any thread: a program that is asked to end does not begin what it
  // would have to break off.
  static bool Asked();
  // Whether the end runs: its windows hear of it, keep what they keep and
  // go, until the program ends. Any thread.
  static bool Running();
  // A descriptor that turns readable once the session's end is asked for,
  // for a wait that does not look at the queue to end by (poll): the end
  // comes promptly at the caller's next look. Any thread.
  static int AskedDescriptor();
  // On the watching thread, from its look at the queue: ends the session
  // that a signal or Ask asked for, if any.
  static void RunIfAsked();
  // Ends the session on the calling thread: the programs this one started
  // that still run hear of the end too (SIGTERM), then WM_QUERYENDSESSION
  // goes to every top-level window of the program (hidden ones too), the
  // topmost first, then WM_ENDSESSION with TRUE, then the program ends
  // (ExitProcess(0): a program of the system that started this one reads
  // 0 as its exit code, while the desktop sees the signal that asked for
  // the end, if one did). The desktop ends the program whatever the windows
  // answer: the answers do not hold it. A second call while one runs does
  // nothing.
  static void End(LPARAM reason);
  // What a signal says of the session's end (WM_ENDSESSION's lParam).
  static LPARAM ReasonOfSignal(int signal);

 private:
  static void Note(int signal);
};

}  // namespace layer
