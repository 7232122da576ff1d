// Windows whose place and size come from kept settings are shown as a
// desktop shows a window that would not fit: moved into the work area of the
// screen (the screen less the desktop's panels) and, where larger, shrunk to
// it. Settings written on a larger screen would otherwise leave captions,
// buttons and status bars out of reach. What the settings keep stays as it
// is; only the window on the screen is fitted.
#pragma once

#include "win32/Types.h"

// The rectangle of a window of a size at a place (its top left), moved into
// the area, its width and height cut to the area's where they are larger; a
// window inside the area stays as it is. Any place and size are taken, as
// far off as a damaged setting puts them.
RECT FitIntoArea(POINT place, SIZE size, const RECT& area);
// The same into the screen's work area.
RECT FitIntoWorkArea(POINT place, SIZE size);
// Moves and shrinks a top-level window into the screen's work area; a
// window inside it is left alone.
void FitWindowIntoWorkArea(HWND window);
