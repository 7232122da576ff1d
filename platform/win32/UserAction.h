// The user's action that the program acts on. A desktop's window manager
// lets a program take the focus only for the user's own action, which it
// knows by the time of the user's input on its clock (the X server's time,
// say): the time of the latest key or button the user gave this program, or
// of the input in another program of the system that led to a message to
// this one, which carries the action along. A window that the program brings
// to the front for it names that time to the window manager. An action is
// acted on only for a short while after the input, in whichever program.
#pragma once

#include "win32/Types.h"

namespace layer {

// How long an action may be acted on, in milliseconds of the layer's clock.
constexpr DWORD kUserActionLifetime = 10000;

struct UserAction {
  DWORD desktopTime = 0;  // 0: none
  DWORD age = 0;          // milliseconds since the input
};

// The screen backend notes the desktop's time of each key or button the user
// gives the program (0 is no time and is ignored).
void NoteUserInput(DWORD desktopTime);
// The cross-process part notes the action that a message of another program
// carries; it ends when it would have ended there.
void NoteHandedUserAction(const UserAction& action);
// The newest action noted that is still within its lifetime; none (time 0)
// when there is none.
UserAction CurrentUserAction();

}  // namespace layer
