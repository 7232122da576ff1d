// An icon of the window core as the desktop's image: for the caption's
// system-menu box and for the window manager's picture of a window.
#pragma once

#include <QImage>

#include "win32/Types.h"

namespace layer {

// The icon's picture, or a null image when the handle holds none.
QImage IconImage(HICON icon);

}  // namespace layer
