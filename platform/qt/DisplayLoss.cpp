#include "qt/DisplayLoss.h"

#include <QCoreApplication>
#include <QThread>

#include "qt/X11Desktop.h"
#include "win32/SessionEnd.h"
#include "win32/WindowHost.h"

namespace layer {
namespace {
QtMessageHandler previous = nullptr;
}  // namespace

void DisplayLoss::Watch() {
  static const bool installed = [] {
    previous = qInstallMessageHandler(&DisplayLoss::Hear);
    return true;
  }();
  (void)installed;
}

void DisplayLoss::Hear(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previous) previous(type, context, text);
  // Qt tells of the broken connection as a warning and ends the program
  // right after, on its own thread, where the windows live. Nothing of Qt
  // runs from here on: a call that reached the server would end the
  // program before its windows heard of the end.
  const bool guiThread = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
  if (type == QtDebugMsg || type == QtInfoMsg || !guiThread || !DisplayConnectionBroken()) return;
  InstallWindowHost(nullptr);
  SessionEnd::End(static_cast<LPARAM>(ENDSESSION_CRITICAL | ENDSESSION_LOGOFF));
}

}  // namespace layer
