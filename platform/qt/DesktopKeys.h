// The keys that the desktop gives the program's Qt windows, as the layer's
// key input.
#pragma once

#include <QKeyEvent>

#include "win32/UserTypes.h"

namespace layer {

// Hands a key press or release of Qt's to the layer: to the program's
// active window, else to receiver (a top-level window of the program).
// False when the layer knows no such key or no window takes it.
bool GiveKeyToLayer(const QKeyEvent& event, HWND receiver);

}  // namespace layer
