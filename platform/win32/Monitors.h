// The desktop's screens (monitors), as the platform gives them. A point, a
// rectangle or a window belongs to the screen that holds it, or holds the
// most of it; where no screen holds any of it, the flags say what comes
// back: no screen, the primary one, or the one nearest to it. A screen's
// record gives its rectangle and its work area (what the desktop's panels
// leave to windows) in screen coordinates. The primary screen is the one
// GetSystemMetrics(SM_CXSCREEN) and SPI_GETWORKAREA describe; without a
// desktop it is the only one.
#pragma once

#include "win32/Types.h"
#include "win32/UserTypes.h"

VARNO_DECLARE_HANDLE(HMONITOR);

#define MONITOR_DEFAULTTONULL 0x00000000u
#define MONITOR_DEFAULTTOPRIMARY 0x00000001u
#define MONITOR_DEFAULTTONEAREST 0x00000002u

#define MONITORINFOF_PRIMARY 0x00000001u

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;
static_assert(sizeof(MONITORINFO) == 40, "monitor record layout");

// Called for each screen with its rectangle (the part inside the clip
// rectangle, when one was given); FALSE stops the walk.
typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);

HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// A rectangle without area counts as its top left point.
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
// A minimised window counts by the place it is restored to; a handle that is
// no window is held by no screen.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
// FALSE with ERROR_INVALID_PARAMETER for a handle that is no screen (any
// more) or a record whose size field is not its size.
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);
inline BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) { return GetMonitorInfo(monitor, info); }
// The screens that meet the clip rectangle (all of them without one), the
// primary first. The walk over a device context's screens is not offered:
// with one, FALSE and ERROR_INVALID_PARAMETER.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data);

namespace layer {

// Where menus, tool tips and centred windows open: the rectangle of the
// screen that holds a point, else of the nearest one;
RECT ScreenRectAt(POINT point);
// and of the screen that holds the most of a rectangle, else of the nearest one.
RECT ScreenRectOf(const RECT& rect);
// The top left at which a rectangle lies inside an area, moved as little as
// it takes; one larger than the area keeps its left or top edge on the
// area's.
POINT MovedInside(const RECT& wanted, const RECT& area);

// The screen of this program's front window: its active window while that
// shows, else its topmost shown one; null while it shows none (a minimised
// window shows on no screen).
HMONITOR FrontWindowMonitor();
// The screen a program's window opens on when nothing of its own says where
// (a new top-level window at the default place without an owner, one
// centred without an owner): the screen of the program's front window
// (FrontWindowMonitor), where the person works with it; while it shows
// none, the screen of the front window of the program that started this
// one (StarterProcessId), so that a program opens where the person started
// it, as the platform opens it on the screen of the window it was started
// from; else the primary screen.
HMONITOR OpeningMonitor();
// The rectangle a top-level window is centred in for its owner (null for
// none): the owner's rectangle while it shows; the work area of the owner's
// screen while it is minimised or hidden at a place of its own; else (no
// owner, or one that has not been shown yet or is another program's hidden
// window) the work area of the opening screen (OpeningMonitor).
RECT CentringArea(HWND owner);
// The top left at which a top-level window that would lie at a rectangle
// shows: wholly in the work area of its owner's screen (the one that
// CentringArea belongs to: where the most of the owner lies, else the
// nearest one), moved as little as it takes; without an owner, in the work
// area of the screen that holds the most of the rectangle, else of the
// nearest one. A dialog placed from its owner's corner, or centred on an
// owner that reaches over two screens, opens on the owner's screen.
POINT KeptOnItsScreen(const RECT& wanted, HWND owner);

}  // namespace layer
