#include "qt/GuiApplication.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qt/DisplayLoss.h"
#include "qt/DisplaySetUp.h"
#include "qt/X11Desktop.h"
#include "win32/MainThreadCalls.h"
#include "win32/ProgramDisplay.h"
#include "win32/SessionEnd.h"

namespace layer {
namespace {

// The desktop's session manager ends the program by Qt's Quit, sent to the
// application when the manager says so: the user logs out. The program
// ends as the platform's programs do when their session ends.
class LayerApplication : public QApplication {
 public:
  using QApplication::QApplication;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::Quit) return QApplication::event(event);
    SessionEnd::Ask(static_cast<LPARAM>(ENDSESSION_CRITICAL | ENDSESSION_LOGOFF));
    return true;
  }
};

bool Given(const char* value) { return value && *value; }

// Whether one of the plug-ins of a QT_QPA_PLATFORM list passes a test of its name.
template <class Test>
bool AnyPlugin(std::string_view platforms, Test test) {
  while (!platforms.empty()) {
    std::string_view entry = platforms.substr(0, platforms.find(';'));
    if (test(entry.substr(0, entry.find(':')))) return true;
    platforms.remove_prefix(std::min(platforms.size(), entry.size() + 1));
  }
  return false;
}

bool NamesWayland(std::string_view platforms) {
  return AnyPlugin(platforms, [](std::string_view name) { return name.starts_with("wayland"); });
}

bool NamesOffscreen(std::string_view platforms) {
  return AnyPlugin(platforms, [](std::string_view name) { return name == "offscreen"; });
}

// Set once the application is whole: until then another thread finds
// Qt's own pointer to it set, and must not use it.
std::atomic<bool> made{false};
bool making = false;  // the main thread's: Qt is making the application

bool IsGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Whether the application runs where it was to run: a display chosen that
// Qt could not reach leaves it on the offscreen platform (QtPlatformsToTry).
bool DisplayReached(bool offscreenAsked) {
  if (offscreenAsked) return true;
  return QGuiApplication::platformName() != QLatin1String("offscreen") && !DisplayConnectionBroken();
}

// On the main thread only.
bool MakeApplication() {
  if (made.load(std::memory_order_acquire)) return IsGuiApplication();
  if (making) return false;
  if (QCoreApplication::instance()) {  // the program's own
    made.store(true, std::memory_order_release);
    return IsGuiApplication();
  }
  const char* requested = std::getenv("QT_QPA_PLATFORM");
  const bool offscreenAsked = Given(requested) && NamesOffscreen(requested);
  const std::string chosen = QtPlatformFor(requested, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  const bool displayNeeded = ProgramDisplay::Claimed() && !offscreenAsked;
  if (displayNeeded && chosen == "offscreen") ProgramDisplay::EndUnreached();  // none is named
  // The programs this one starts are given the choice, without the fallback:
  // they tell of a display they cannot reach themselves.
  if (!chosen.empty()) setenv("QT_QPA_PLATFORM", chosen.c_str(), 1);
  static std::string platforms = QtPlatformsToTry(chosen);
  static int argc = 3;
  static char name[] = "varno";
  static char option[] = "-platform";
  static char* argv[] = {name, option, platforms.data(), nullptr};
  DisplayLoss::Watch();
  DisplayLoss::Hold();
  making = true;
  // Lives until the program ends; windows and fonts may be used to the last moment.
  const auto make = [] { new LayerApplication(argc, argv); };
  if (displayNeeded) DisplaySetUp::Run(make);
  else make();
  making = false;
  if (displayNeeded && !DisplayReached(offscreenAsked)) {
    DisplayLoss::Drop();
    ProgramDisplay::EndUnreached();
  }
  DisplayLoss::Release();
  // Qt gives the C runtime the desktop's locale; the system's texts, files and
  // expressions write numbers with a decimal point whatever the desktop says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  made.store(true, std::memory_order_release);
  return true;
}

}  // namespace

std::string QtPlatformFor(const char* requested, const char* xDisplay, const char* waylandDisplay) {
  if (Given(requested) && !NamesWayland(requested)) return requested;
  if (Given(xDisplay)) return Given(waylandDisplay) ? "xcb;wayland" : "xcb";
  if (Given(requested)) return requested;
  return Given(waylandDisplay) ? "" : "offscreen";
}

std::string QtPlatformsToTry(const std::string& chosen) {
  if (chosen.empty()) return "wayland;offscreen";
  if (NamesOffscreen(chosen)) return chosen;
  return chosen + ";offscreen";
}

bool EnsureGuiApplication() {
  if (made.load(std::memory_order_acquire)) return IsGuiApplication();
  bool result = false;
  // The main thread makes it when it next looks at its queue or waits;
  // the application belongs to the thread that lasts as long as the program.
  if (!MainThreadCalls::Run([&result] { result = MakeApplication(); })) return false;
  return result;
}

}  // namespace layer
