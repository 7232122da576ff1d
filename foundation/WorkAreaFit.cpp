#include "foundation/WorkAreaFit.h"

#include <algorithm>

#include "win32/SystemParameters.h"
#include "win32/UserWindows.h"

namespace {

// The start of a run of a length (at most the room's) moved inside the room
// [low, high): its far end first, so that a run as long as the room starts
// at the near end.
LONG MovedInside(LONG start, LONG length, LONG low, LONG high) { return std::max(low, std::min(start, high - length)); }

}  // namespace

RECT FitIntoArea(POINT place, SIZE size, const RECT& area) {
  const LONG width = std::clamp(size.cx, LONG{0}, std::max(LONG{0}, area.right - area.left));
  const LONG height = std::clamp(size.cy, LONG{0}, std::max(LONG{0}, area.bottom - area.top));
  const LONG left = MovedInside(place.x, width, area.left, area.right);
  const LONG top = MovedInside(place.y, height, area.top, area.bottom);
  return RECT{left, top, left + width, top + height};
}

RECT FitIntoWorkArea(POINT place, SIZE size) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return FitIntoArea(place, size, area);
}

void FitWindowIntoWorkArea(HWND window) {
  RECT now{};
  if (!IsWindow(window) || !GetWindowRect(window, &now)) return;
  const SIZE size{now.right - now.left, now.bottom - now.top};
  const RECT fitted = FitIntoWorkArea(POINT{now.left, now.top}, size);
  const bool moved = fitted.left != now.left || fitted.top != now.top;
  const bool shrunk = fitted.right - fitted.left != size.cx || fitted.bottom - fitted.top != size.cy;
  if (!moved && !shrunk) return;
  SetWindowPos(window, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
               SWP_NOZORDER | SWP_NOACTIVATE | (shrunk ? 0u : static_cast<UINT>(SWP_NOSIZE)));
}
