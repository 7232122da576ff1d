// What a screen backend learns about windows and does for the message loop.
// Without a host, windows live only in memory (their canvases still draw),
// which is how the window core is tested.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "win32/Surface.h"
#include "win32/Types.h"

namespace layer {

// One screen of the desktop in screen coordinates: all of it, and the part
// that the desktop's panels leave to windows.
struct ScreenArea {
  RECT whole;
  RECT work;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual void WindowCreated(HWND window) = 0;
  virtual void WindowDestroyed(HWND window) = 0;
  // Visibility, position, size, title or a scroll bar changed.
  virtual void WindowChanged(HWND window) = 0;
  virtual void CursorChanged(HCURSOR cursor) = 0;
  // The program brought one of its top-level windows to the front
  // (SetForegroundWindow): the desktop is asked to make it its active
  // window, above the other programs' windows, even where the program's
  // own activation did not change.
  virtual void BroughtToFront(HWND window) {}
  virtual void CaptureChanged(HWND window) = 0;
  // Where the desktop's pointer is now, as the desktop tells when asked;
  // nothing where it cannot tell (a desktop without a pointer). The layer
  // asks until the pointer's own input has told it.
  virtual std::optional<POINT> PointerPlace() { return std::nullopt; }
  virtual SIZE ScreenSize() = 0;
  // The part of the screen that windows are placed in: the screen less the
  // desktop's panels. A screen without panels gives all of itself.
  virtual RECT WorkArea() {
    const SIZE screen = ScreenSize();
    return RECT{0, 0, screen.cx, screen.cy};
  }
  // The desktop's screens, the primary one (whose size and work area the
  // two calls above give) first. A host of one screen needs no other.
  virtual std::vector<ScreenArea> Screens() {
    const SIZE screen = ScreenSize();
    return {ScreenArea{RECT{0, 0, screen.cx, screen.cy}, WorkArea()}};
  }
  // Turns waiting input into queued messages; waits up to the given time
  // (0: not at all) when nothing is there. True when something arrived.
  virtual bool ProcessEvents(DWORD waitMilliseconds) = 0;
  // The same for all the input the desktop has given the program's windows
  // so far, that on its way to the program included, when the program ends:
  // a key the desktop gave a window as it closed is handed on where the
  // program's keys go (see KeyInput). On the host's thread.
  virtual void TakeInputGivenSoFar() {}
  // Makes the desktop's application if it is not made yet, on the main
  // thread (the program's first) whichever thread asks: a user-interface
  // thread that the main thread starts finds it made, as after the
  // program's first window. False when there is no desktop to use.
  virtual bool ConnectDesktop() { return true; }
  // A key the desktop gave the program that no window of the program takes
  // (none has the keyboard: the window it was typed at closed, and the
  // desktop's keyboard went to another program's window): the host hands it
  // to the window that has the desktop's keyboard now, when that is another
  // program's. message is the key's message (WM_KEYDOWN, WM_KEYUP or a
  // system key's), flags its lParam with the desktop's code of the key as
  // its scan code, held the modifiers held with it (HeldModifiers). From
  // any thread.
  virtual void PassKeyOn(UINT message, LPARAM flags, unsigned held) {}
  // Called from any thread when a message was posted to the host's thread.
  virtual void Wake() = 0;
  // The thread whose loop runs the host's events.
  virtual DWORD ThreadId() = 0;
  // Runs work on the host's thread and returns once it has run there (at
  // once on that thread itself); false, with the work not run, when the
  // host's thread cannot run it (no desktop, or the thread does not come to
  // it). The host's thread runs it wherever it looks at its events: in its
  // message loops, in the desktop's own modal loops, and in AnswerCalls.
  virtual bool CallOnHostThread(const std::function<void()>& work) { return false; }
  // On the host's thread: runs the work that other threads wait for. The
  // layer calls it while that thread waits for another thread (a message it
  // sent), which may be waiting for the host's thread in turn.
  virtual void AnswerCalls() {}
  // What a top-level window shows now (its canvas with its children's),
  // composed by the window's own thread; called from any thread. Only the
  // changed parts are new; they are all of the picture when it is not the
  // one given last. The host keeps the picture to show it; while the host
  // is called on its own thread, the layer may compose the changed parts
  // of a later present into the same picture (and reads the host no other
  // picture).
  virtual void Present(HWND window, std::shared_ptr<const Surface> picture, const UpdateRegion& changed) {}
};

// Composes the calling thread's top-level windows whose pictures changed
// since they were last presented and hands them to the host. A thread's
// message loop calls it whenever it has nothing else to do.
// A window whose picture changes again within a frame's time is shown again
// once that time is over, so that a program that changes a window at every
// step of a long task does not spend its time showing it.
void PresentWindows();
// Milliseconds until a picture held back by PresentWindows is due (0 when it
// is due now), INFINITE when none is held back.
DWORD MillisecondsToDuePresent();

// The installed host or null. The installer keeps ownership. The screen
// backend, which installs the host, is loaded on the first call: made by
// what brings a window or the screen into play.
WindowHost* CurrentWindowHost();
// The host if one is installed, without loading the backend: for what only
// passes on what happens to windows that exist (or pumps messages, which a
// program without windows does too).
WindowHost* InstalledWindowHost();
// The screen backend installs its host here.
void InstallWindowHost(WindowHost* host);
// A host that stands in front of the screen's (and passes on to it) comes
// first from the two calls above, installed before or after the screen's.
void InstallFrontWindowHost(WindowHost* host);
// The screen's own host: loads the backend on the first call.
WindowHost* ScreenWindowHost();
// The screen's own host if its backend is loaded already, else null.
WindowHost* LoadedScreenWindowHost();

}  // namespace layer
