// A program that starts the layer's window system as the system's programs
// do, then tells which platform Qt runs on and how the C runtime converts
// numbers from then on:
//
//   layer_gui_start_probe [main|thread]
//
// "thread" starts the window system in a second thread, as a library may
// that a program loads, and converts in the first.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <QGuiApplication>

#include "qt/GuiApplication.h"

int main(int argc, char** argv) {
  std::string where = argc > 1 ? argv[1] : "main";
  bool started = false;
  if (where == "thread") std::thread([&] { started = layer::EnsureGuiApplication(); }).join();
  else started = layer::EnsureGuiApplication();
  if (!started) return 2;
  char written[64];
  std::snprintf(written, sizeof written, "%g %f", 1.5, 2.75);
  std::printf("%s\n%s\n%g %g\n", QGuiApplication::platformName().toUtf8().constData(), written, std::strtod("1.5", nullptr),
              std::atof("2.75"));
  return 0;
}
