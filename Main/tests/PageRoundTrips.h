// Page changes by keys alone, as a person makes them over a long session
// with the viewer on the sample catalogue: Tab takes the keyboard into the
// start page's list of assemblies, Return opens the first one, Home goes back
// to the start page. For the test and the benchmark of what such a session
// leaves behind in memory.
#pragma once

#include "Main/tests/ViewerSession.h"

namespace varno::testing {

struct PageRoundTrips {
  // Round trips before memory is read first: the caches of fonts, texts and
  // pictures fill on the first pages shown.
  static constexpr int kWarmUp = 20;
  // A thousand page changes.
  static constexpr int kCount = 500;
  // Far above what the memory read varies by from run to run, far below what
  // a few kilobytes kept for each page shown add up to.
  static constexpr long kBoundKilobytes = 2048;
};

// The main frame in front, at a size where every page still shows its list
// and its rows: the sanitised build builds and paints pages of that size in
// half the time of a full-sized window's.
inline void PrepareForRoundTrips(ViewerSession& viewer) {
  const HWND main = viewer.App().m_hMainWnd;
  ::MoveWindow(main, 10, 10, 320, 240, TRUE);
  ::SetActiveWindow(main);
  viewer.Pump();
}

// One round trip: the first assembly's page, then the start page again;
// false when one of them did not come.
inline bool RoundTrip(ViewerSession& viewer) {
  viewer.PressKey(VK_TAB);
  viewer.PressKey(VK_RETURN);
  if (theGlobals.m_cur_prj_key != "GEH") return false;
  viewer.PressKey(VK_HOME);
  return theGlobals.m_cur_prj_key == "START";
}

}  // namespace varno::testing
