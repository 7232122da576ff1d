#include "win32/ProgramDisplay.h"

#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win32/Codepage.h"
#include "win32/Locale.h"

namespace layer {
namespace {

std::atomic<bool> claimed{false};
std::atomic<bool> started{false};

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The program as the person started it, then the system's text (Windows-1252) with the display's name (host text).
std::string Line(const char* beforeName, const std::string& display, const char* afterName) {
  return std::string(program_invocation_short_name) + ": " + Cp1252ToUtf8(beforeName) + display + Cp1252ToUtf8(afterName);
}

}  // namespace

void ProgramDisplay::Claim() { claimed.store(true); }

void ProgramDisplay::StartIsOver() { started.store(true); }

bool ProgramDisplay::Claimed() { return claimed.load(); }

bool ProgramDisplay::Starting() { return claimed.load() && !started.load(); }

std::string ProgramDisplay::Named() {
  const std::string x = Variable("DISPLAY");
  return x.empty() ? Variable("WAYLAND_DISPLAY") : x;
}

std::string ProgramDisplay::UnreachedText() {
  const std::string display = Named();
  const bool german = SpeaksGerman();
  if (display.empty()) {
    return Line(german ? "keine Anzeige f\xFCr die Fenster: weder DISPLAY noch WAYLAND_DISPLAY nennt eine"
                       : "no display to show the windows on: neither DISPLAY nor WAYLAND_DISPLAY names one",
                "", "");
  }
  return german ? Line("die Anzeige ", display, " f\xFCr die Fenster ist nicht erreichbar")
                : Line("the display ", display, " to show the windows on cannot be reached");
}

void ProgramDisplay::EndUnreached() {
  // One thread says so and ends the program; another that comes to it
  // meanwhile (a watch of the display beside the start) waits for the end.
  static std::atomic<pid_t> ender{0};
  pid_t none = 0;
  if (!ender.compare_exchange_strong(none, gettid()) && none != gettid())
    for (;;) pause();
  std::fprintf(stderr, "%s\n", UnreachedText().c_str());
  std::fflush(stderr);
  std::quick_exit(kExitCode);
}

}  // namespace layer
