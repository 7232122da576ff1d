// The menu's key: Alt or F10, pressed and let go alone, opens the menu bar.
// Anything else the thread's input brings between the press and the release
// - another key, whichever window or accelerator took it, a mouse button,
// the activation moving to another window - makes Alt a modifier that opens
// nothing when it is let go, as on the platform. Each user-interface thread
// watches its own keyboard.
#pragma once

#include "win32/Types.h"

namespace layer {

// The default window procedure saw a key go down: the menu's key (Alt with
// the Alt flag, or F10; not a repeat) is watched from now, another key ends
// the watch.
void MenuKeyWentDown(WPARAM key, bool alt, bool repeat);
// The thread took another key or a button press from its input, or its
// activation moved: the key being watched is no longer pressed alone.
void MenuKeyInterrupted();
// The key was let go: whether it opens the menu. The watch ends.
bool MenuKeyLetGo(WPARAM key);

}  // namespace layer
