#include "qt/DisplayLoss.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "qt/X11Desktop.h"
#include "win32/ProgramDisplay.h"
#include "win32/SessionEnd.h"
#include "win32/WindowHost.h"

namespace layer {
namespace {

QtMessageHandler previous = nullptr;

struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

std::mutex heldMutex;
bool holding = false;
std::vector<HeldMessage> held;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previous) previous(type, context, text);
}

// Qt's English word of the break, which the program's own line replaces.
bool TellsOfTheBreak(const QString& text) { return text.startsWith(QLatin1String("The X11 connection broke")); }

}  // namespace

void DisplayLoss::Watch() {
  static const bool installed = [] {
    previous = qInstallMessageHandler(&DisplayLoss::Hear);
    return true;
  }();
  (void)installed;
}

void DisplayLoss::Hold() {
  std::lock_guard<std::mutex> lock(heldMutex);
  holding = true;
}

void DisplayLoss::Release() {
  std::vector<HeldMessage> messages;
  {
    std::lock_guard<std::mutex> lock(heldMutex);
    holding = false;
    messages.swap(held);
  }
  for (const HeldMessage& message : messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    PassOn(message.type, context, message.text);
  }
}

void DisplayLoss::Drop() {
  std::lock_guard<std::mutex> lock(heldMutex);
  holding = false;
  held.clear();
}

void DisplayLoss::Hear(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  {
    std::unique_lock<std::mutex> lock(heldMutex);
    // Qt's X11 plug-in hands Xlib its own handler of a broken connection as
    // soon as the connection is open, before the application that could be
    // asked about it is made: its word of the break is all there is.
    if (holding && TellsOfTheBreak(text) && ProgramDisplay::Starting()) {
      held.clear();
      lock.unlock();
      ProgramDisplay::EndUnreached();
    }
    if (holding && type != QtFatalMsg) {
      held.push_back(HeldMessage{type, context.category ? context.category : "", text});
      return;
    }
    // Qt's fatal message is its last: what led to it comes first.
    if (holding) {
      lock.unlock();
      Release();
    }
  }
  // Qt tells of the broken connection as a warning and ends the program
  // right after, on its own thread, where the windows live. Nothing of Qt
  // runs from here on: a call that reached the server would end the
  // program before its windows heard of the end.
  const bool guiThread = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
  if (type == QtDebugMsg || type == QtInfoMsg || !guiThread || !DisplayConnectionBroken()) {
    PassOn(type, context, text);
    return;
  }
  InstallWindowHost(nullptr);
  if (ProgramDisplay::Starting()) ProgramDisplay::EndUnreached();
  if (!TellsOfTheBreak(text)) PassOn(type, context, text);
  std::fprintf(stderr, "%s\n", ProgramDisplay::UnreachedText().c_str());
  std::fflush(stderr);
  SessionEnd::End(static_cast<LPARAM>(ENDSESSION_CRITICAL | ENDSESSION_LOGOFF));
}

}  // namespace layer
