// Shortening a path to a width for a line of text, as the shell does: the
// folders in the middle give way to "..." so that the file's name stays in
// sight.
#pragma once

#include "win32/GdiTypes.h"

// Shortens the path in place so that it fits into width pixels in the
// context's font: "/home/eva/.../Motor.pdf". A name that fits only in part
// keeps its beginning and ends with "...". TRUE when the path fits as it
// stands or was shortened to fit; FALSE when not even "..." fits.
BOOL PathCompactPath(HDC dc, LPSTR path, UINT width);
