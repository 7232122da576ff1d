// The one Qt application of a program, made when the layer first needs fonts
// or a screen. Without a display it uses Qt's offscreen platform.
#pragma once

#include <string>

namespace layer {

// Makes the application if there is none yet; returns false when Qt cannot start.
bool EnsureGuiApplication();

// The platform plug-ins Qt is to try (its QT_QPA_PLATFORM list), given the
// one asked for and the X and Wayland displays of the session (null or empty
// when unset); empty leaves the choice to Qt. The layer's windows live in
// screen coordinates, which a Wayland client is never told: a session with an
// X server (XWayland on a Wayland desktop) is used through it.
std::string QtPlatformFor(const char* requested, const char* xDisplay, const char* waylandDisplay);

}  // namespace layer
