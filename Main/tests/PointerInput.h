// The pointer's input at a point of a window (client coordinates), as the
// desktop delivers it: queued for the window's thread, which then reads all
// it has.
#pragma once

#include "mfc/CWnd.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace varno::testing {

inline void PointerInput(const CWnd& window, UINT message, CPoint at, WPARAM keys = 0) {
  window.ClientToScreen(&at);
  layer::MouseInput(POINT{at.x, at.y}, message, keys);
  layer::PumpUntilIdle();
}

// A press of a button (its down and up messages, keys its MK_ flag) and its release.
inline void PointerClick(const CWnd& window, UINT down, UINT up, WPARAM keys, CPoint at) {
  PointerInput(window, down, at, keys);
  PointerInput(window, up, at);
}

}  // namespace varno::testing
