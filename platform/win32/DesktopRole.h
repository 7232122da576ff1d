// How the desktop's window manager is to treat a top-level window, which the
// screen backend tells it: windows with a caption are managed (an owned one
// is kept above its owner, whose modal dialog it may be); a pop-up without a
// caption (a menu, a tool tip, a drop-down list) is left alone, placed and
// stacked by the program itself, as the platform shows such windows. So is a
// window that takes no activation (WS_EX_NOACTIVATE), caption or not: a
// manager gives the windows it manages the keyboard as they appear (a Wayland
// desktop's does so whatever the window asks), which such a window must
// never take from the window the person types in.
#pragma once

#include "win32/UserWindow.h"

namespace layer {

enum class DesktopRole {
  kTopLevel,   // managed, a window of its own
  kOwned,      // managed, kept above the window DesktopOwnerOf names
  kUnmanaged,  // not managed: no frame, no place in the window list, never given the focus
};

DesktopRole DesktopRoleOf(const Window& window);
// The window a managed top-level window is kept above: its owner, or, where
// the owner is not managed or not shown, the nearest shown managed window up
// the chain of owners; null for none (and for a window that is not managed).
// A window whose owners are all hidden (a dialog of a program whose main
// window is hidden) is a window of its own for the desktop, which would
// otherwise place it as it likes beside an owner the person cannot see.
HWND DesktopOwnerOf(const Window& window);

}  // namespace layer
