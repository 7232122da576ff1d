// The Qt widgets that show the program's top-level windows, for the Qt
// windows of the desktop's own that the program shows beside them (its file
// dialog). Qt's thread only.
#pragma once

#include "win32/UserTypes.h"

class QWidget;

namespace layer {

// The widget that shows a top-level window of the program; null for a window
// that has none (a child window, another program's window).
QWidget* WidgetShowing(HWND window);

// A closed top-level widget that may have been given keys that Qt has not
// read yet, the person typing on as it closed: it stays, hidden, for a while,
// since the keys reach the program only through the window they were given
// to, and goes later in any case (it may be inside one of its own event
// handlers).
void DeleteOnceItsKeysArrived(QWidget& widget);

}  // namespace layer
