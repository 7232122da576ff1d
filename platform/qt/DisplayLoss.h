// The X server goes away under a running program (its session ended, it was
// killed): Qt's xcb plug-in says so and ends the program where it stands,
// as its handler of Xlib's broken connection does. The layer takes Qt's
// word first: the windows go on in memory only, and the session's end runs
// for them (win32/SessionEnd.h), so that what can be written without a
// screen (an order, the settings) is written before the program ends. The
// program says in its own words, in its language, that its display cannot
// be reached, instead of Qt's. A program that is still starting
// (ProgramDisplay.h) ends as one that could not reach its display: it has
// nothing to keep yet.
#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace layer {

class DisplayLoss {
 public:
  // Listens to what Qt says, from before the application is made; what it
  // says goes on to where it went before.
  static void Watch();
  // While the application is made, what Qt says is held back: a program
  // that cannot reach its display says so in its own words, not in Qt's.
  static void Hold();
  // Passes on what was held, and what Qt says from now on.
  static void Release();
  // Forgets what was held.
  static void Drop();

 private:
  static void Hear(QtMsgType type, const QMessageLogContext& context, const QString& text);
};

}  // namespace layer
