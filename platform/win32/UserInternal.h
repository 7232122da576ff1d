// What the window, message and paint functions of the layer share among
// themselves (not for the system's code).
#pragma once

#include <vector>

#include "win32/UserWindow.h"

namespace layer {

// Gives the calling thread its message queue if it has none yet.
void EnsureQueue();
// Drops the posted messages and timers of a window that is being destroyed.
void ForgetWindowMessages(HWND window);
// WM_ERASEBKGND as the platform's default handler does it: the class brush
// over the client area; 1 when erased.
LRESULT EraseWithClassBrush(Window& window, HDC dc);

// The non-client area (UserNonClient.cpp).
// The thickness of the frame the platform draws around a window of these styles.
int FrameThickness(DWORD style, DWORD exStyle);
// The client area of a window whose rectangle is windowRect (any coordinates),
// as the default handling of WM_NCCALCSIZE computes it.
RECT DefaultClientRect(const Window& window, const RECT& windowRect);
// The parts of the non-client area in the window's own coordinates.
struct NonClientLayout {
  int frame = 0;
  RECT caption{};  // the caption bar, buttons included
  RECT systemMenu{};
  RECT minimize{};
  RECT maximize{};
  RECT close{};
  RECT menuBar{};
  RECT clientEdge{};  // the outer line of the client edge (empty without one)
};
NonClientLayout LayoutNonClient(const Window& window);
// WM_NCHITTEST's default answer for a point on the screen.
LRESULT DefaultHitTest(const Window& window, POINT screen);
// WM_NCPAINT's default: frame, caption, menu bar, client edge and scroll bars.
void PaintNonClient(Window& window);
// Draws only the window's scroll bars (a bar whose state changed).
void PaintScrollBars(Window& window);
// Draws one scroll bar laid out by LayoutScrollBar into a surface.
void DrawScrollBar(Surface& surface, const ScrollBarLayout& layout, bool vertical, const ScrollBarState& state,
                   bool enabled);
// What WM_GETMINMAXINFO starts from before the window is asked.
MINMAXINFO DefaultMinMaxInfo(const Window& window);
// A top-level window with a menu has a menu bar (UserMenuBar.h).
bool HasMenuBar(const Window& window);
// Hands WM_SYSCOMMAND's SC_MOUSEMENU and SC_KEYMENU to the menu code.
void TrackMenu(HWND window, HMENU menu, WPARAM command, LPARAM lParam);

// Modal loops of the default window procedure (UserMoveSize.cpp,
// UserScrollBars.cpp): they hold the mouse until its button comes up, and
// end when they meet WM_QUIT, which they post again for the loop outside.
// Moving or sizing a window with the mouse (SC_MOVE, SC_SIZE + edge).
void RunMoveSizeLoop(HWND window, WPARAM command, POINT screen);
// A caption button held down; its command follows when it is let go over it.
void TrackCaptionButton(HWND window, int hit, POINT screen);
// A window scroll bar (SB_HORZ, SB_VERT) or a scroll-bar control (SB_CTL)
// held down at a point: arrows and track repeat on the clock, the thumb follows.
void TrackScrollBar(HWND window, int bar, POINT screen);

// Windows (UserWindows.cpp).
// The top-level window a window belongs to.
HWND TopLevelOf(HWND window);
// The top-level window at the end of a window's chain of owners (itself when
// it has no owner).
HWND RootOwnerOf(HWND window);
// Whether a top-level window is owned by another, directly or not.
bool IsOwnedBy(const Window& window, HWND owner);
// A thread that ends takes its windows with it, as on the platform: they are
// gone without further messages (their thread runs no procedure any more).
void DestroyThreadWindows(DWORD threadId);
// Tells the screen backend that a window changed.
void NotifyHost(HWND window);
// WM_PARENTNOTIFY to the ancestors of a child window, as far as none of them
// refuses it (WS_EX_NOPARENTNOTIFY): for creation and destruction lParam is
// the child; for a mouse press it is the point in each ancestor's client area.
void NotifyParents(HWND child, UINT event, POINT screen);
// The messages a window hears when its client area may have changed size
// or place (after WM_WINDOWPOSCHANGED and when first shown).
LPARAM ClientSizeParam(const Window& window);
LPARAM ClientOriginParam(const Window& window);
WPARAM SizeKind(const Window& window);

// Showing, placing and z-order (UserPosition.cpp).
// The window procedure asked for WM_GETMINMAXINFO.
MINMAXINFO QueryMinMaxInfo(HWND window);
// A window created minimised or maximised takes that state without being shown.
void ApplyInitialState(HWND window, int command);
// The client area is computed again (WM_NCCALCSIZE) after a change of the
// frame, the menu or the scroll bars; WM_SIZE follows when it changed.
void RecalcFrame(HWND window);
// The top left of a top-level window at the default place (CW_USEDEFAULT) on
// a screen of a work area.
POINT DefaultCorner(const RECT& workArea);
// The undocumented flags the platform sets in WINDOWPOS.flags.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;
constexpr UINT kSwpStateChanged = 0x8000;

// Focus, activation and capture (UserActivation.cpp). Focus and the active
// window belong to a thread; the foreground window, the capture and the
// cursor to the program.
// Activates a top-level window of the calling thread (null deactivates), as
// a click (WA_CLICKACTIVE) or not; false when the window refused or vanished.
bool ActivateWindow(HWND window, bool byMouse);
// The window that takes over from an active window that goes: its owner,
// else the topmost window of its thread, else of another thread of the
// program; null for none. A window that takes no activation never takes over.
HWND NextActiveWindow(HWND window);
// After the active window was hidden or destroyed: activates the window
// that takes its place (NextActiveWindow), or none.
void ActivateOtherWindow(HWND window);
// The window that a press on a disabled window brings to the front: the
// last active window of its family where that one takes input, else the
// topmost shown window that it owns and that takes input; null for none.
HWND EnabledPopupOf(HWND window);
// The window that takes a top-level window's input: the window itself, or,
// while it is disabled, its enabled popup (EnabledPopupOf) where it has one;
// activating a window activates that one, as a press on it does.
HWND InputWindowOf(HWND window);
// Another program's window took the desktop's front at this program's
// request: the program's foreground window lets its activation go, as on
// the platform, so that the keys are not taken for a window behind.
void LetForegroundGo();
// Where the program's requests for the desktop's front stand (never 0):
// SetForegroundWindow on one of its windows moves it on.
LPARAM FrontStamp();
// The desktop gave a window of the program the keyboard: a let-go it
// reported before is dropped (FrontStamp moves on).
void MoveFrontStampOn();
// Forgets focus, activation and capture that a window being destroyed held.
void ForgetInputOf(HWND window);
// The window with the keyboard focus in the thread of the foreground window.
HWND ForegroundFocus();
// The window that has the mouse captured, whichever thread it belongs to.
HWND CaptureWindow();
// Requests that one thread makes of the thread of another's window, carried
// apart from the thread's messages (a program cannot post or send them):
// activate the window (wParam TRUE) or let it go (FALSE); show it (wParam
// the command); place it (lParam a WINDOWPOS). A let-go that the desktop
// reported carries FrontStamp() in lParam: it is dropped when the program
// brought one of its windows to the front after it was posted, since the
// desktop's word on that is still to come, or the desktop gave one of them
// the keyboard again; lParam 0 lets go in any case.
constexpr UINT kActivationRequest = 1;
constexpr UINT kShowRequest = 2;
constexpr UINT kPositionRequest = 3;
// Posts a request to the window's thread, which carries it out when it next
// looks at its queue; false when the window is gone.
bool PostRequest(HWND window, UINT request, WPARAM wParam, LPARAM lParam);
// Has the window's thread carry out a request and waits for the result
// (at once on the window's own thread).
LRESULT SendRequest(HWND window, UINT request, WPARAM wParam, LPARAM lParam);
// What the window's thread does with a request.
LRESULT HandleRequest(HWND window, UINT request, WPARAM wParam, LPARAM lParam);

// Input from the screen (UserInput.cpp). A thread's queue keeps it apart
// from posted messages and turns it into the message the thread reads only
// when the thread reads it, as the platform does: mouse input through hit
// testing (WM_NCHITTEST), WM_PARENTNOTIFY and activation on a press
// (WM_MOUSEACTIVATE), then WM_SETCURSOR; keys to the window with the focus.
constexpr UINT kMouseInput = 0x0063;
constexpr UINT kKeyInput = 0x0064;
enum class InputOutcome {
  kDeliver,    // out holds the message
  kDrop,       // nobody takes it (or the window ate the press)
  kElsewhere,  // it belongs to another thread's window now: queued there
};
// With remove false only the message is worked out (WM_NCHITTEST still goes
// out, as on the platform), nothing else happens and the input stays queued.
InputOutcome ConvertInput(const MSG& raw, bool remove, MSG* out);
// Queues raw input for a thread; false when the thread has no queue or it is full.
bool QueueInput(DWORD threadId, const MSG& raw);
// The windows under the pointer changed while it rested (a press brought a
// window to the front, a menu that held the pointer closed): as on the
// platform, the window under it hears where it is, as a move there once its
// thread reads its queue, so that a window that heeds the pointer only while
// it is active learns where the next press will land.
void ReportPointerAgain();
// The program gave the foreground to another program's window: the keys
// typed at its windows from now on, and those still waiting in its queues
// (typed while it closed a window, say), are that window's and go to its
// program, until the desktop gives one of this program's windows the
// keyboard again.
void HandTypedKeysTo(HWND remote);
void KeyboardCameBack();
// Takes the raw key input waiting in the queues of the program's threads, in
// the order it came.
std::vector<MSG> TakeQueuedKeyInput();

}  // namespace layer
