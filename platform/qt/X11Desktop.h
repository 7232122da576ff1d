// What the backend asks of an X11 desktop's window manager beyond what Qt
// says for it. Each call does nothing where the screen is not X11 (Qt's
// offscreen platform, Wayland) or the widget has no native window yet.
#pragma once

#include <QMargins>
#include <QPoint>

#include <chrono>
#include <cstdint>
#include <optional>

class QImage;
class QWidget;

namespace layer {

// Asks the window manager to activate a shown top-level widget's window as a
// pager or task bar does (_NET_ACTIVE_WINDOW, source indication 2), for the
// user's action at the server's time userTime (0: unknown), which a manager
// honours even when another program's window has the focus, where it may
// refuse a program's own request. False when it could not be asked.
bool AskDesktopToActivate(QWidget& widget, unsigned userTime);
// Hands the keyboard on as a shown top-level widget goes, when the X server
// gives it the keys: to the window of successor where given, else to the
// topmost other window that the window manager shows (another program's,
// say). Called right before the widget is hidden, which the server then
// does next: a window manager that lets no program move the keyboard on its
// own (weston's) still lets it go from a window that is going, and keys
// typed until the manager gives the keyboard on itself reach the window that
// takes over. The move is the user's action at the server's time userTime
// (0: unknown).
void HandKeyboardOver(const QWidget& going, const QWidget* successor, unsigned userTime);
// The frame that the window manager will put around a top-level widget's
// native window that it has not shown yet, asked of it
// (_NET_REQUEST_FRAME_EXTENTS): the frame's widths left, top, right and
// bottom. Waits for the answer at most for the limit; none where the screen
// is not X11, the manager answers no such question, or it did not answer in
// time.
std::optional<QMargins> FrameToCome(QWidget& widget, std::chrono::milliseconds limit);
// Hands a key that the X server gave one of the program's windows, and that
// no window of the program takes now, to the window that has the server's
// keyboard now when that is another program's: the window that a closing
// window of the program handed the keyboard to, where the person typed on
// at once. Until the window manager has moved the keyboard there, the keys
// wait, in the order typed. keycode is the server's code of the key, held the
// modifiers held with it (kHeld... flags).
void PassKeyToKeyboardWindow(bool pressed, std::uint8_t keycode, unsigned held);
// Takes the name away from a widget's native window: Qt names a window
// without a title after the program, which a window the manager leaves alone
// (a menu, a tool tip) is not.
void RemoveDesktopName(QWidget& widget);
// Gives a shown top-level widget's native window a picture as its
// background, which the X server paints at once and wherever the window
// shows until Qt paints it: a window shown while its program's thread goes on
// with other work (a notice during a pause) is painted from its first moment.
// The picture is the window's own, as large as the widget, in 32 bits of red,
// green and blue. False where it could not be given (a screen of another
// pixel format than the picture's, a picture too large to send at once).
bool ShowPictureAtOnce(QWidget& widget, const QImage& picture);
// Takes that background away once Qt has painted the window, so that a part
// the window newly shows waits for Qt's paint instead of showing an old picture.
void DropPictureBackground(QWidget& widget);
// Handles Qt's events until those that the X server sent the program before
// the call are all handled, keys given to its windows among them: a word
// that the program sends itself through the server comes back after them.
// Waits for it at most for the limit; false where the screen is not X11 or
// the word did not come back within the limit.
bool HandleEventsSentSoFar(std::chrono::milliseconds limit);
// Where the X server has a top-level widget's native window now (its top
// left on the screen); none where the screen is not X11 or the widget has no
// native window yet.
std::optional<QPoint> DesktopPlace(const QWidget& widget);
// Whether the window manager has not taken a shown top-level widget's native
// window in: the X server shows none of it, and no manager has put its state
// (WM_STATE) on it, as it does on every window it took in (a minimised one
// too). False where the screen is not X11.
bool NotTakenInByDesktop(const QWidget& widget);
// Asks the window manager again to show a top-level widget's native window
// that it has not taken in: a manager that started as the program showed
// the window may hold the first request among events it has read already,
// and act on them only as the next event reaches it (openbox does). A
// manager that took the window in meanwhile ignores the second request.
void AskDesktopToShowAgain(QWidget& widget);
// Whether the X server shows none of a widget's native window: the window
// manager has not taken it in yet, or holds it in a frame of its own that
// shows nowhere yet, at a place of the manager's choosing, until it has
// placed the frame (or the window is minimised). False where the screen is
// not X11.
bool HiddenByDesktop(const QWidget& widget);

// Whether Qt's connection to the X server has broken: the server went away.
bool DisplayConnectionBroken();

}  // namespace layer
