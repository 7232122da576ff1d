// What a program that cannot reach its display says on standard error: the
// display it was to use, in the program's language.
#include <gtest/gtest.h>

#include <string>

#include "testing/ScopedVariable.h"
#include "win32/Locale.h"
#include "win32/ProgramDisplay.h"

namespace {

using layer::ProgramDisplay;

struct UnreachedCase {
  const char* name;
  LANGID language;
  const char* x;        // DISPLAY
  const char* wayland;  // WAYLAND_DISPLAY
  const char* said;     // after the program's name, UTF-8
};

// The rows cover three cases in both English and German. DISPLAY wins when both variables are
// named. WAYLAND_DISPLAY is used when DISPLAY is empty. Another message is given when neither
// names a display.
const UnreachedCase kUnreachedCases[] = {
    {"AnXDisplay_English", LANG_ENGLISH, ":199", "", "the display :199 to show the windows on cannot be reached"},
    {"AnXDisplay_German", LANG_GERMAN, ":199", "", "die Anzeige :199 f\xC3\xBCr die Fenster ist nicht erreichbar"},
    {"TheXDisplayBeforeWayland", LANG_ENGLISH, "localhost:10.0", "wayland-1",
     "the display localhost:10.0 to show the windows on cannot be reached"},
    {"AWaylandDisplayAlone", LANG_GERMAN, "", "wayland-1",
     "die Anzeige wayland-1 f\xC3\xBCr die Fenster ist nicht erreichbar"},
    {"NoneNamed_English", LANG_ENGLISH, "", "",
     "no display to show the windows on: neither DISPLAY nor WAYLAND_DISPLAY names one"},
    {"NoneNamed_German", LANG_GERMAN, "", "",
     "keine Anzeige f\xC3\xBCr die Fenster: weder DISPLAY noch WAYLAND_DISPLAY nennt eine"},
};

TEST(ProgramDisplay, TellsTheDisplayItCannotReachInTheProgramsLanguage) {
  // The thread's UI language is saved so the loop's language changes can be undone after the last
  // row and do not carry into later tests.
  const LANGID before = GetThreadUILanguage();
  for (const UnreachedCase& test : kUnreachedCases) {
    SCOPED_TRACE(test.name);
    // Both scoped variables live inside the loop body, so each row's values are released at the
    // end of its iteration, before the next row sets its own.
    layer::testing::ScopedVariable x("DISPLAY", test.x);
    layer::testing::ScopedVariable wayland("WAYLAND_DISPLAY", test.wayland);
    SetThreadUILanguage(MAKELANGID(test.language, SUBLANG_DEFAULT));
    // For the first row the expected text is the short program name, then ": the display :199 to
    // show the windows on cannot be reached".
    EXPECT_EQ(ProgramDisplay::UnreachedText(), std::string(program_invocation_short_name) + ": " + test.said);
  }
  SetThreadUILanguage(before);
}

}  // namespace
