// A host that stands in for the screen while it lives, so that a test sees
// what the message loop hands the screen. The backend is loaded first, so
// that loading it later cannot put its own host back.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "win32/ScreenBackend.h"
#include "win32/Surface.h"
#include "win32/UpdateRegion.h"
#include "win32/UserMessages.h"
#include "win32/WindowHost.h"

namespace layer::testing {

template <class Host>
class ScreenStandIn {
 public:
  ScreenStandIn() {
    layer::LoadScreenBackend();
    m_before = layer::LoadedScreenWindowHost();
    layer::InstallWindowHost(&host);
  }
  ~ScreenStandIn() { layer::InstallWindowHost(m_before); }
  ScreenStandIn(const ScreenStandIn&) = delete;
  ScreenStandIn& operator=(const ScreenStandIn&) = delete;
  Host host;

 private:
  layer::WindowHost* m_before = nullptr;
};

// A screen that keeps the last picture it was given and the parts given as
// new with it, on the calling thread.
class PictureKeepingHost : public layer::WindowHost {
 public:
  void WindowCreated(HWND) override {}
  void WindowDestroyed(HWND) override {}
  void WindowChanged(HWND) override {}
  void CursorChanged(HCURSOR) override {}
  void CaptureChanged(HWND) override {}
  SIZE ScreenSize() override { return SIZE{1024, 768}; }
  bool ProcessEvents(DWORD) override { return false; }
  void Wake() override {}
  DWORD ThreadId() override { return GetCurrentThreadId(); }
  void Present(HWND, std::shared_ptr<const layer::Surface> given, const layer::UpdateRegion& changed) override {
    picture = std::move(given);
    parts = changed;
  }
  std::shared_ptr<const layer::Surface> picture;
  layer::UpdateRegion parts;
};

// A desktop of the screens given, the primary one first.
class ScreensHost : public PictureKeepingHost {
 public:
  SIZE ScreenSize() override {
    const RECT& primary = screens.front().whole;
    return SIZE{primary.right - primary.left, primary.bottom - primary.top};
  }
  RECT WorkArea() override { return screens.front().work; }
  std::vector<layer::ScreenArea> Screens() override { return screens; }
  std::vector<layer::ScreenArea> screens{{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 768}}};
};

// Three screens side by side: the primary one of 1024x768 whose panel takes
// its top 24 rows, one of 1280x1024 right of it, and one of 800x600 left of
// it, 100 rows lower.
inline const std::vector<layer::ScreenArea> kThreeScreens{
    {RECT{0, 0, 1024, 768}, RECT{0, 24, 1024, 768}},
    {RECT{1024, 0, 2304, 1024}, RECT{1024, 0, 2304, 1024}},
    {RECT{-800, 100, 0, 700}, RECT{-800, 100, 0, 700}}};

// A stand-in desktop of those three screens.
class ThreeScreens : public ScreensHost {
 public:
  ThreeScreens() { screens = kThreeScreens; }
};

inline bool SamePixels(const layer::Surface& a, const layer::Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  return true;
}

}  // namespace layer::testing
