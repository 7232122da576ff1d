// The X server goes away under a running program (its session ended, it was
// killed): Qt's xcb plug-in says so and ends the program where it stands.
// The layer takes Qt's word first: the windows go on in memory only, and the
// session's end runs for them (win32/SessionEnd.h), so that what can be
// written without a screen (an order, the settings) is written before the
// program ends.
#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace layer {

class DisplayLoss {
 public:
  // Listens to what Qt says, once the application is made; what it says
  // goes on to where it went before.
  static void Watch();

 private:
  static void Hear(QtMsgType type, const QMessageLogContext& context, const QString& text);
};

}  // namespace layer
