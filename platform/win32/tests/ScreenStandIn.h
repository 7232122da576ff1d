// A host that stands in for the screen while it lives, so that a test sees
// what the message loop hands the screen. The backend is loaded first, so
// that loading it later cannot put its own host back.
#pragma once

#include "win32/ScreenBackend.h"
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

}  // namespace layer::testing
