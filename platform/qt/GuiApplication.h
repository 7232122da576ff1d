// The one Qt application of a program, made when the layer first needs fonts
// or a screen. Without a display it uses Qt's offscreen platform.
#pragma once

#include <string>

namespace layer {

// Makes the application if there is none yet; returns false when Qt cannot
// start. The application is the main thread's (the program's first), which
// makes it whichever thread asks first: the toolkit runs its events on the
// thread that made it, which must last as long as the program. Another
// thread that asks first waits until the main thread has made it, at its
// next look at its queue or in a wait of the layer (MainThreadCalls.h), and
// gets false when it does not come to it. A program that claimed a display
// (ProgramDisplay.h) and cannot reach it ends here, saying so.
bool EnsureGuiApplication();

// The platform plug-ins Qt is to try (its QT_QPA_PLATFORM list), given the
// one asked for and the X and Wayland displays of the session (null or empty
// when unset); empty leaves the choice to Qt. The layer's windows live in
// screen coordinates, which a Wayland client is never told: a session with an
// X server (XWayland on a Wayland desktop) is used through it.
std::string QtPlatformFor(const char* requested, const char* xDisplay, const char* waylandDisplay);

// The list Qt is given for the plug-ins chosen: them, then the offscreen
// platform, which always starts. Qt ends a program whose list fails whole;
// the layer tells a display that cannot be reached from the platform Qt
// runs on. Qt's own choice in a session of Wayland alone is its Wayland
// plug-in; a list that holds the offscreen platform stays.
std::string QtPlatformsToTry(const std::string& chosen);

}  // namespace layer
