// Windows whose place and size come from kept settings are shown where they
// were kept when they lie wholly on the desktop's screens (on any of them,
// or across several); otherwise as a desktop shows a window that would not
// fit: moved into the work area (the screen less the desktop's panels) of
// the screen that holds the most of it, or of the nearest one where none
// holds any, and, where larger, shrunk to it. Settings written on another
// desktop would otherwise leave captions, buttons and status bars out of
// reach. What the settings keep stays as it is; only the window on the
// screen is fitted.
#pragma once

#include "win32/Types.h"

// The rectangle of a window of a size at a place (its top left), moved into
// the area, its width and height cut to the area's where they are larger; a
// window inside the area stays as it is. Any place and size are taken, as
// far off as a damaged setting puts them.
RECT FitIntoArea(POINT place, SIZE size, const RECT& area);
// The rectangle a window of a size at a place is shown at on the desktop:
// where it is when it lies wholly in the screens' work areas, else fitted
// into the work area of its screen. Any place and size are taken; a size
// below the least a framed window has (0 or less from a damaged setting)
// counts as that least size, which is what the window will show at.
RECT FitIntoWorkArea(POINT place, SIZE size);
// Moves and shrinks a top-level window that does not lie wholly in the
// screens' work areas into the work area of its screen, judged at least at
// the least size; a window that does is left alone.
void FitWindowIntoWorkArea(HWND window);
// A window's width or height as a catalogue or a settings file asks for it
// (in pixels, or a percentage worked out wide), held to what the platform's
// 16-bit window coordinates can measure either way, so that placing the
// window stays within the coordinates whatever the file holds.
int WindowExtent(long long asked);
