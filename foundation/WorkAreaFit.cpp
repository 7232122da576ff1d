#include "foundation/WorkAreaFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "win32/Monitors.h"
#include "win32/UserWindows.h"

namespace {

// The start of a run of a length (at most the room's) moved inside the room
// [low, high): its far end first, so that a run as long as the room starts
// at the near end.
LONG MovedInside(LONG start, LONG length, LONG low, LONG high) { return std::max(low, std::min(start, high - length)); }

LONG Saturated(std::int64_t value) {
  constexpr std::int64_t kLowest = std::numeric_limits<LONG>::min(), kHighest = std::numeric_limits<LONG>::max();
  return static_cast<LONG>(std::clamp(value, kLowest, kHighest));
}

// Where a window of a size at a place lies; a rectangle that would reach
// beyond the coordinates ends at their end.
RECT WindowAt(POINT place, SIZE size) {
  return RECT{place.x, place.y, Saturated(std::int64_t{place.x} + std::max<LONG>(size.cx, 0)),
              Saturated(std::int64_t{place.y} + std::max<LONG>(size.cy, 0))};
}

BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfo(monitor, &info)) reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcWork);
  return TRUE;
}

std::vector<RECT> WorkAreas() {
  std::vector<RECT> areas;
  EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

// The parts of a piece outside an area: above, below, left and right of it.
void AddPartsOutside(const RECT& piece, const RECT& area, std::vector<RECT>& parts) {
  RECT shared{};
  if (!IntersectRect(&shared, &piece, &area)) {
    parts.push_back(piece);
    return;
  }
  if (piece.top < shared.top) parts.push_back(RECT{piece.left, piece.top, piece.right, shared.top});
  if (shared.bottom < piece.bottom) parts.push_back(RECT{piece.left, shared.bottom, piece.right, piece.bottom});
  if (piece.left < shared.left) parts.push_back(RECT{piece.left, shared.top, shared.left, shared.bottom});
  if (shared.right < piece.right) parts.push_back(RECT{shared.right, shared.top, piece.right, shared.bottom});
}

// Whether every pixel of a window lies in one of the areas.
bool LiesWhollyIn(const RECT& window, const std::vector<RECT>& areas) {
  std::vector<RECT> outside{window};
  for (const RECT& area : areas) {
    std::vector<RECT> rest;
    for (const RECT& piece : outside) AddPartsOutside(piece, area, rest);
    outside.swap(rest);
  }
  return outside.empty();
}

// A framed window is never smaller than the least size a person can size it
// to, whatever it was asked to be (a damaged setting's 0 or less, say): it is
// fitted at the size it will show at.
SIZE AtLeastTheLeastSize(SIZE size) {
  return SIZE{std::max<LONG>(size.cx, GetSystemMetrics(SM_CXMINTRACK)),
              std::max<LONG>(size.cy, GetSystemMetrics(SM_CYMINTRACK))};
}

RECT WorkAreaOfScreenAt(const RECT& window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfo(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

}  // namespace

int WindowExtent(long long asked) {
  constexpr long long kLargest = 32767;
  return static_cast<int>(std::clamp(asked, -kLargest, kLargest));
}

RECT FitIntoArea(POINT place, SIZE size, const RECT& area) {
  const LONG width = std::clamp(size.cx, LONG{0}, std::max(LONG{0}, area.right - area.left));
  const LONG height = std::clamp(size.cy, LONG{0}, std::max(LONG{0}, area.bottom - area.top));
  const LONG left = MovedInside(place.x, width, area.left, area.right);
  const LONG top = MovedInside(place.y, height, area.top, area.bottom);
  return RECT{left, top, left + width, top + height};
}

RECT FitIntoWorkArea(POINT place, SIZE size) {
  const SIZE shown = AtLeastTheLeastSize(size);
  const RECT window = WindowAt(place, shown);
  if (LiesWhollyIn(window, WorkAreas())) return window;
  return FitIntoArea(place, shown, WorkAreaOfScreenAt(window));
}

void FitWindowIntoWorkArea(HWND window) {
  RECT now{};
  if (!IsWindow(window) || !GetWindowRect(window, &now)) return;
  const SIZE size{now.right - now.left, now.bottom - now.top};
  const RECT fitted = FitIntoWorkArea(POINT{now.left, now.top}, size);
  // A window smaller than the least size keeps its own; only a larger one is cut to the area.
  const SIZE kept{std::min(size.cx, fitted.right - fitted.left), std::min(size.cy, fitted.bottom - fitted.top)};
  const bool moved = fitted.left != now.left || fitted.top != now.top;
  const bool shrunk = kept.cx != size.cx || kept.cy != size.cy;
  if (!moved && !shrunk) return;
  SetWindowPos(window, nullptr, fitted.left, fitted.top, kept.cx, kept.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (shrunk ? 0u : static_cast<UINT>(SWP_NOSIZE)));
}
