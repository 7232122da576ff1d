#include "qt/GuiApplication.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string_view>

#include "qt/DisplayLoss.h"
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

// Whether one of the plug-ins of a QT_QPA_PLATFORM list is Qt's Wayland one.
bool NamesWayland(std::string_view platforms) {
  while (!platforms.empty()) {
    std::string_view name = platforms.substr(0, platforms.find(';'));
    if (name.substr(0, name.find(':')).starts_with("wayland")) return true;
    platforms.remove_prefix(std::min(platforms.size(), name.size() + 1));
  }
  return false;
}

}  // namespace

std::string QtPlatformFor(const char* requested, const char* xDisplay, const char* waylandDisplay) {
  if (Given(requested) && !NamesWayland(requested)) return requested;
  if (Given(xDisplay)) return Given(waylandDisplay) ? "xcb;wayland" : "xcb";
  if (Given(requested)) return requested;
  return Given(waylandDisplay) ? "" : "offscreen";
}

bool EnsureGuiApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  std::string platform = QtPlatformFor(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  static int argc = 1;
  static char name[] = "varno";
  static char* argv[] = {name, nullptr};
  // Lives until the program ends; windows and fonts may be used to the last moment.
  new LayerApplication(argc, argv);
  DisplayLoss::Watch();
  // Qt gives the C runtime the desktop's locale; the system's texts, files and
  // expressions write numbers with a decimal point whatever the desktop says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  return true;
}

}  // namespace layer
