// An X server of a test's own with a window manager on it: the programs under
// test show their windows there, the test drives them through the server's
// input as a person would (mouse and keyboard, by xdotool), and keeps
// pictures of the screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/TempFolder.h"

namespace layer::testing {

struct ProgramOutput {
  int exitCode = -1;  // -1: it did not run or did not exit normally
  std::string output;
};

// The pixels of an X server's screen, as red, green and blue bytes row by
// row; empty when the server could not be read.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};
ScreenPixels ReadScreen(const std::string& display);
// Writes a screen's pixels as a PNG file; false when it could not.
bool SavePng(const ScreenPixels& screen, const std::string& path);
// The pixels of a screen's picture in a rectangle (left, top, right, bottom),
// as red, green and blue bytes row by row, cut to the screen.
std::string AreaOf(const ScreenPixels& screen, int left, int top, int right, int bottom);

// Runs a program (found on the PATH) with arguments and extra environment
// ("NAME=value"), its standard output read into the result.
ProgramOutput RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

// A window of the X server as its window manager has it.
struct DesktopWindow {
  unsigned long id = 0;
  std::string title;                // _NET_WM_NAME, else WM_NAME; empty when it has none
  unsigned long transientFor = 0;   // WM_TRANSIENT_FOR: the window it is kept above, 0 for none
  bool overrideRedirect = false;    // the window manager leaves it alone
  int x = 0, y = 0, width = 0, height = 0;  // on the screen
};

// The desktop session the programs run in. A Wayland session is weston,
// shown in a window that fills the test's X server, with its X server
// (XWayland) for the programs: the input goes to the test's X server and
// weston hands it to its seat, as a person's keyboard and mouse go to the
// compositor; the pictures are what weston shows there. weston's window
// manager keeps no lists of its windows: StackedWindows and ClientList are
// empty there.
enum class Session { kX, kWayland };

// The display (":N") that an X server started with -displayfd names on
// that descriptor, "" when it names none. The server writes the number and
// the line's end apart and ends when the reader has gone in between, so the
// line is read to its end.
std::string ReadDisplayName(int fd);

// A screen of a desktop of several, in the X server's coordinates.
struct ScreenPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

class XDesktop {
 public:
  // Starts Xvfb with one screen of width x height and openbox on it, or
  // weston for a Wayland session; see Running() and Problem().
  explicit XDesktop(int width = 1280, int height = 1024, Session session = Session::kX);
  // Starts Xvfb with a screen that holds the screens given, divided into
  // them (RandR monitors, the first one the primary one), and openbox on it:
  // programs see a desktop of several screens, and the parts of the X
  // server's screen outside them lie on none. A Wayland session has weston
  // show one output for each screen, the screens of one size side by side.
  explicit XDesktop(const std::vector<ScreenPlace>& screens, Session session = Session::kX);
  // When an X session's window manager starts: before the desktop counts as
  // running, or when the test starts it (StartWindowManager), as a desktop
  // session starts it beside its programs.
  enum class ManagerStart { kFirst, kByTheTest };
  XDesktop(int width, int height, ManagerStart start);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // Ends the X server (and its window manager), as when the session that
  // ran it is over: the programs on it lose their display, and one that
  // connects to it later finds no server there, not another test's that
  // took the freed number. The desktop is not running from then on.
  void EndServer();

  bool Running() const { return m_problem.empty(); }
  // Why the desktop is not running ("" when it is).
  const std::string& Problem() const { return m_problem; }
  // The X display the programs show their windows on.
  const std::string& Display() const { return m_display; }
  // The Wayland display of a Wayland session (its socket's path); empty on X.
  const std::string& WaylandDisplay() const { return m_waylandDisplay; }

  // Input, as a person gives it. Modifiers are xdotool's names joined by "+"
  // ("ctrl", "shift", "ctrl+shift"). Each call returns when the X server has
  // taken the input; what the programs do with it comes later. The desktop
  // repeats no key held down: a key is let go right after it was pressed,
  // but on a busy machine xdotool may let it go late enough for the X server
  // or weston to repeat it, which a person's short press never does.
  void MoveTo(int x, int y);
  // Leaves the pointer at a place before the programs show their windows,
  // as a person's hand rests where it was when a program started: nothing
  // waits for a program to hear of the move (none may ever).
  void RestPointerAt(int x, int y);
  void Click(int x, int y, const std::string& modifiers = "");
  void RightClick(int x, int y);
  void DoubleClick(int x, int y);
  // Presses the left button at one point, moves in steps to the other and
  // lets go there.
  void Drag(int fromX, int fromY, int toX, int toY);
  // Keys by their X names, pressed together: "Return", "Tab", "ctrl+p", "alt+d".
  void Key(const std::string& keys);
  // Keys one after the other, each as Key's, with no pause between them: the
  // server has them all before any program can answer the first.
  void KeysInOneGo(const std::vector<std::string>& keys);
  // Keys one after the other at a person's pace: each a while after the one
  // before, in one go to the server, which takes the next then whatever the
  // programs do meanwhile.
  void KeysAtAPace(const std::vector<std::string>& keys, std::chrono::milliseconds apart);
  // Holds a key (an X name) down for a while before it lets it go, as a
  // loaded machine's xdotool may hold the keys it presses.
  void HoldKey(const std::string& key, std::chrono::milliseconds time);
  // Types a text (UTF-8) key by key.
  void Type(const std::string& text);
  // Gives characters that the keyboard lacks keys of their own (X names:
  // "udiaeresis", "Greek_OMEGA"), so that typing them does not change the
  // keyboard at the moment of the key, which a program may notice too late.
  void GiveKeys(const std::vector<std::string>& keysyms);

  // Starts openbox without waiting for it, as a session starts its window
  // manager beside its programs; replacing, one that takes over from the one
  // that runs (openbox --replace), as a person switches them.
  void StartWindowManager(bool replacing = false);
  // Starts openbox and holds it still, as a loaded machine may, the moment
  // it names itself on the root window, before it has taken in the windows
  // shown so far: what programs ask of it meanwhile waits until it is
  // resumed (ResumeWindowManager). False when it did not name itself.
  bool StartWindowManagerHeldAsItNamesItself();
  // Whether a window manager has named itself on the root window (waited for).
  bool WaitForWindowManager();

  // Holds the window manager (weston in a Wayland session) still until it
  // is resumed, as a loaded machine may hold it: what the programs ask of it
  // meanwhile waits.
  void PauseWindowManager() const;
  void ResumeWindowManager() const;
  // Stops the X server until it is resumed, as a session frozen or a
  // forwarded display whose far end hangs: the system still queues the
  // programs' connections, and nothing answers them.
  void PauseServer() const;
  void ResumeServer() const;

  // Writes what the screen shows as a PNG file; false when it could not.
  bool Screenshot(const std::string& path) const;
  // What the screen shows at this moment, settled or not: a look at a window
  // that shows for a moment only.
  ScreenPixels ScreenNow() const;
  // The screen once it has stopped changing (bounded).
  ScreenPixels SettledScreen() const;
  // The pixels the screen shows in a rectangle (left, top, right, bottom), as
  // red, green and blue bytes row by row: two looks at the same place compare
  // byte for byte.
  std::string Pixels(int left, int top, int right, int bottom) const;
  // The same once the screen has stopped changing (bounded): a look that a
  // later one can be compared with.
  std::string SettledPixels(int left, int top, int right, int bottom) const;
  // The titles of the windows the window manager shows, topmost last.
  std::vector<std::string> ManagedTitles() const;
  // The windows the window manager manages in its stacking order, the
  // topmost last (_NET_CLIENT_LIST_STACKING).
  std::vector<DesktopWindow> StackedWindows() const;
  // The windows the window manager lists (_NET_CLIENT_LIST), in its order.
  std::vector<unsigned long> ClientList() const;
  // The shown windows that the window manager leaves alone, the topmost last.
  std::vector<DesktopWindow> UnmanagedWindows() const;
  // The windows that input at a point of the screen reaches: the shown
  // top-level window there above all others, then the shown window inside
  // it there, and so on down.
  std::vector<DesktopWindow> WindowsAt(int x, int y) const;
  // The window manager's frame around a program's window, as the desktop
  // shows it: the top-level window that holds it (the window itself where
  // none does); id 0 when it is gone.
  DesktopWindow FrameOf(unsigned long window) const;
  // The window the window manager made active (_NET_ACTIVE_WINDOW), 0 for none.
  unsigned long ActiveWindow() const;
  // The window the X server gives the keys to now (its input focus); id 0
  // when none has it.
  DesktopWindow KeyboardWindow() const;
  // Whether the programs' X server has the pointer at a point of the screen:
  // weston hands it the pointer late, after a move and when a window went
  // from under a resting pointer.
  bool PointerAt(int x, int y) const;

 private:
  void Xdo(const std::vector<std::string>& arguments) const;
  void StirPointer(int x, int y) const;
  bool StartServer(int width, int height);
  bool DivideIntoScreens(const std::vector<ScreenPlace>& screens);
  bool StartOpenbox();
  bool StartWaylandSession(int width, int height, int outputs);
  bool StartWeston(int width, int height, int outputs, const std::string& runtimeName);
  bool PlaceWestonOutputs(int width, int outputs);
  bool WestonTakesThePointer();
  bool WaitForWindowsShown();
  // Whether the ended server's number is held now.
  bool HoldDisplayNumber();

  std::string m_display;
  // The socket that holds an ended server's name until the desktop goes
  // (-1 when none).
  int m_heldName = -1;
  // Where the input goes and the pictures come from: the display itself on
  // X, the X server that shows weston in a Wayland session.
  std::string m_screen;
  std::string m_waylandDisplay;
  std::string m_problem;
  // The window manager's home: the user's settings, themes and logs are no
  // part of a test's desktop.
  TempFolder m_managerHome;
  pid_t m_server = -1;
  pid_t m_manager = -1;
  std::vector<pid_t> m_replacedManagers;  // they end as they are replaced, or with the desktop
  // Where the last move left the pointer.
  bool m_pointerKnown = false;
  int m_pointerX = 0, m_pointerY = 0;
};

}  // namespace layer::testing
