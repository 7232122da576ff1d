#include "win32/DesktopClock.h"

#include <cstdint>

#include "win32/Clock.h"

namespace layer {

DesktopClock& DesktopClock::OfTheScreen() {
  static auto* clock = new DesktopClock;
  return *clock;
}

DWORD DesktopClock::TickCountAt(DWORD desktopTime) {
  const DWORD now = GetTickCount();
  if (desktopTime == 0) return now;
  const DWORD distance = now - desktopTime;
  std::lock_guard<std::mutex> lock(m_mutex);
  // How much later than the soonest read input this one was read; both
  // clocks wrap, so a sooner read is a delay below zero.
  const auto delay = static_cast<std::int32_t>(distance - m_distance);
  if (!m_known || delay < 0 || static_cast<DWORD>(delay) > kLongestReadingDelay) {
    m_distance = distance;
    m_known = true;
  }
  return desktopTime + m_distance;
}

}  // namespace layer
