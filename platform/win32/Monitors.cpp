#include "win32/Monitors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "win32/CrossProcess.h"
#include "win32/Errors.h"
#include "win32/Process.h"
#include "win32/UserWindowTable.h"
#include "win32/UserWindows.h"
#include "win32/WindowHost.h"

namespace {

// A screen's handle is its place in the desktop's list, counted from 1.
std::vector<layer::ScreenArea> DesktopScreens() {
  if (auto* host = layer::CurrentWindowHost()) {
    std::vector<layer::ScreenArea> screens = host->Screens();
    if (!screens.empty()) return screens;
  }
  const RECT whole{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {layer::ScreenArea{whole, whole}};
}

HMONITOR HandleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1)); }

// Rectangles may reach to the ends of the coordinates (a damaged setting
// puts a window anywhere): their measures are taken wide.
std::int64_t Overlap(LONG low, LONG high, LONG otherLow, LONG otherHigh) {
  return std::max<std::int64_t>(0, std::int64_t{std::min(high, otherHigh)} - std::max(low, otherLow));
}

std::int64_t SharedArea(const RECT& a, const RECT& b) {
  return Overlap(a.left, a.right, b.left, b.right) * Overlap(a.top, a.bottom, b.top, b.bottom);
}

// The gap between two runs along one axis, 0 where they meet or overlap.
double Gap(LONG low, LONG high, LONG otherLow, LONG otherHigh) {
  if (high <= otherLow) return static_cast<double>(otherLow) - high;
  if (otherHigh <= low) return static_cast<double>(low) - otherHigh;
  return 0;
}

double SquaredDistance(const RECT& a, const RECT& b) {
  const double across = Gap(a.left, a.right, b.left, b.right);
  const double down = Gap(a.top, a.bottom, b.top, b.bottom);
  return across * across + down * down;
}

HMONITOR Fallback(const std::vector<layer::ScreenArea>& screens, const RECT& rect, DWORD flags) {
  if (flags & MONITOR_DEFAULTTONEAREST) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < screens.size(); ++i)
      if (SquaredDistance(rect, screens[i].whole) < SquaredDistance(rect, screens[nearest].whole)) nearest = i;
    return HandleOf(nearest);
  }
  if (flags & MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
  return nullptr;
}

// The screen that holds the most of a rectangle with an area; the first of
// those that hold as much.
HMONITOR ScreenHolding(const RECT& rect, DWORD flags) {
  const std::vector<layer::ScreenArea> screens = DesktopScreens();
  std::int64_t most = 0;
  HMONITOR holding = nullptr;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::int64_t shared = SharedArea(rect, screens[i].whole);
    if (shared > most) {
      most = shared;
      holding = HandleOf(i);
    }
  }
  return holding ? holding : Fallback(screens, rect, flags);
}

// A point as the pixel at it, where the screens' rectangles end before
// their right and bottom edges; the last pixel of the coordinates stands
// for the edge.
RECT PixelAt(POINT point) {
  const LONG x = std::min<LONG>(point.x, std::numeric_limits<LONG>::max() - 1);
  const LONG y = std::min<LONG>(point.y, std::numeric_limits<LONG>::max() - 1);
  return RECT{x, y, x + 1, y + 1};
}

bool IsScreen(HMONITOR monitor, std::size_t count) {
  const auto value = reinterpret_cast<std::uintptr_t>(monitor);
  return value >= 1 && value <= count;
}

// The start of a run moved into [low, high) as little as it takes; a run
// longer than that starts at low.
LONG MovedOnto(LONG start, std::int64_t length, LONG low, LONG high) {
  return static_cast<LONG>(std::max<std::int64_t>(low, std::min<std::int64_t>(start, high - length)));
}

MONITORINFO InfoOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfo(monitor, &info);
  return info;
}

// Where the topmost shown (not minimised) window of the program that
// started this one lies, when there is one.
std::optional<RECT> StartersFrontWindowPlace() {
  const DWORD starter = layer::StarterProcessId();
  layer::RemoteWindows* others = layer::CurrentRemoteWindows();
  if (starter == 0 || !others) return std::nullopt;
  for (HWND window : others->TopLevelOrder()) {
    layer::RemoteWindowFacts facts;
    if (!others->Facts(window, facts) || facts.processId != starter || !facts.visible || facts.iconic) continue;
    RECT place{};
    if (others->Place(window, place) && !IsRectEmpty(&place)) return place;
  }
  return std::nullopt;
}

// A hidden window of this program that will show where it is, not one that
// waits for its default place or has no area to show.
bool HasAPlaceOfItsOwn(HWND window) {
  auto record = layer::Windows().Find(window);
  return record && !record->awaitsDefaultPlace && !IsRectEmpty(&record->rect);
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) { return ScreenHolding(PixelAt(point), flags); }

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool withoutArea = rect->right <= rect->left || rect->bottom <= rect->top;
  if (withoutArea) return MonitorFromPoint(POINT{rect->left, rect->top}, flags);
  return ScreenHolding(*rect, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT place{};
  if (IsIconic(window)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window, &placement)) return MonitorFromRect(&placement.rcNormalPosition, flags);
  }
  if (GetWindowRect(window, &place)) return MonitorFromRect(&place, flags);
  return (flags & (MONITOR_DEFAULTTONEAREST | MONITOR_DEFAULTTOPRIMARY)) ? HandleOf(0) : nullptr;
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  const std::vector<layer::ScreenArea> screens = DesktopScreens();
  if (!info || info->cbSize != sizeof(MONITORINFO) || !IsScreen(monitor, screens.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::size_t index = reinterpret_cast<std::uintptr_t>(monitor) - 1;
  info->rcMonitor = screens[index].whole;
  info->rcWork = screens[index].work;
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
  if (dc || !callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<layer::ScreenArea> screens = DesktopScreens();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    RECT shown = screens[i].whole;
    if (clip && !IntersectRect(&shown, &shown, clip)) continue;
    if (!callback(HandleOf(i), nullptr, &shown, data)) return TRUE;
  }
  return TRUE;
}

namespace layer {

RECT ScreenRectAt(POINT point) { return InfoOf(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST)).rcMonitor; }

RECT ScreenRectOf(const RECT& rect) { return InfoOf(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST)).rcMonitor; }

POINT MovedInside(const RECT& wanted, const RECT& area) {
  return POINT{MovedOnto(wanted.left, std::int64_t{wanted.right} - wanted.left, area.left, area.right),
               MovedOnto(wanted.top, std::int64_t{wanted.bottom} - wanted.top, area.top, area.bottom)};
}

HMONITOR FrontWindowMonitor() {
  const auto shown = [](const std::shared_ptr<Window>& window) {
    return window && !window->destroying && IsShownOnScreen(*window);
  };
  if (const auto active = Windows().Find(GetForegroundWindow()); shown(active))
    return MonitorFromWindow(active->handle, MONITOR_DEFAULTTONEAREST);
  for (const auto& window : TopLevelWindows())
    if (shown(window)) return MonitorFromWindow(window->handle, MONITOR_DEFAULTTONEAREST);
  return nullptr;
}

HMONITOR OpeningMonitor() {
  if (const HMONITOR front = FrontWindowMonitor()) return front;
  if (const std::optional<RECT> front = StartersFrontWindowPlace())
    return MonitorFromRect(&*front, MONITOR_DEFAULTTONEAREST);
  return MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
}

RECT CentringArea(HWND owner) {
  RECT area{};
  if (owner && IsWindowVisible(owner) && !IsIconic(owner) && GetWindowRect(owner, &area)) return area;
  const bool ownersScreen = owner && (IsWindowVisible(owner) ? IsIconic(owner) : HasAPlaceOfItsOwn(owner));
  return InfoOf(ownersScreen ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST) : OpeningMonitor()).rcWork;
}

POINT KeptOnItsScreen(const RECT& wanted, HWND owner) {
  const RECT ownersArea = owner ? CentringArea(owner) : wanted;
  return MovedInside(wanted, InfoOf(MonitorFromRect(&ownersArea, MONITOR_DEFAULTTONEAREST)).rcWork);
}

}  // namespace layer
