// The desktop stamps each press, release and move with the time it happened
// on a clock of its own (the X server's: milliseconds since the server
// started). The messages the input becomes carry the layer's tick count of
// that moment, not of the moment the program read the input: two presses
// 80 ms apart stay a double click when a busy program reads them a second
// apart. The two clocks stand a fixed distance apart; the input read soonest
// after it happened shows it best, so the least distance seen counts.
#pragma once

#include <mutex>

#include "win32/Types.h"

namespace layer {

class DesktopClock {
 public:
  // An input read later than this after the input read soonest tells of a
  // desktop clock that went back (another server) rather than of a program
  // that busy: the distance is taken afresh.
  static constexpr DWORD kLongestReadingDelay = 10000;

  // The clock of the desktop the program shows its windows on.
  static DesktopClock& OfTheScreen();

  // The layer's tick count when the desktop's time was desktopTime; the
  // tick count now for 0, the desktop's word for "no time".
  DWORD TickCountAt(DWORD desktopTime);

 private:
  std::mutex m_mutex;
  bool m_known = false;
  DWORD m_distance = 0;  // the layer's tick count less the desktop's time, wrapping like both
};

}  // namespace layer
