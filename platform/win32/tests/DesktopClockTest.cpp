// The layer's time of an input stamped by the desktop's clock.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "win32/Clock.h"
#include "win32/DesktopClock.h"

namespace {

using layer::DesktopClock;

struct Reading {
  DWORD after;        // the layer's milliseconds since the reading before
  DWORD desktopTime;  // the input's stamp
  DWORD expected;     // the layer's tick count of the input
};

struct Case {
  const char* name;
  std::vector<Reading> readings;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DesktopClockReadings : public ::testing::TestWithParam<Case> {};

TEST_P(DesktopClockReadings, GiveTheLayersTimeOfEachInput) {
  layer::ManualClock clock(50000);
  layer::ScopedClock use(clock);
  DesktopClock desktop;
  DWORD now = 50000;
  for (const Reading& reading : GetParam().readings) {
    clock.Advance(reading.after);
    now += reading.after;
    EXPECT_EQ(desktop.TickCountAt(reading.desktopTime), reading.expected) << "read at " << now;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Input, DesktopClockReadings,
    ::testing::Values(
        Case{"ReadAtOnceIsNow", {{0, 7000, 50000}, {100, 7100, 50100}}},
        Case{"NoTimeIsNow", {{0, 7000, 50000}, {40, 0, 50040}}},
        Case{"TwoPressesReadASecondApartKeepTheirDistance", {{0, 7000, 50000}, {80, 7080, 50080}, {1000, 7160, 50160}}},
        // The first input was read late: the next, read at once, shows it.
        Case{"ASoonerReadingMendsTheGuess", {{0, 7000, 50000}, {100, 7700, 50100}, {200, 7900, 50300}}},
        Case{"ThroughTheDesktopClocksWrap", {{0, 0xFFFFFF00u, 50000}, {0x200, 0x100, 50000 + 0x200}}},
        // Another server's clock, started anew: its times are no distant past.
        Case{"ADesktopClockThatWentBackIsTakenAfresh",
             {{0, 900000, 50000}, {1000, 2000, 51000}, {80, 2080, 51080}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
