#include "qt/GuiCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace layer {
namespace {

// Longer than Qt's thread is ever busy without looking at its events; a wait
// beyond it would be a wait for ever.
constexpr auto kLongestWait = std::chrono::seconds(10);

struct Call {
  enum class State { kWaiting, kRunning, kDone, kGivenUp };
  std::mutex mutex;
  std::condition_variable changed;
  State state = State::kWaiting;
};

// The work goes to an object of its own, so that Answer runs it alone and
// not the windows' updates that wait for Qt's thread too.
QObject* Receiver() {
  static QObject* receiver = [] {
    auto* object = new QObject;  // kept as long as the program runs, as the application is
    object->moveToThread(QCoreApplication::instance()->thread());
    return object;
  }();
  return receiver;
}

bool OnQtThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

}  // namespace

bool GuiCalls::Run(const std::function<void()>& work) {
  if (!QCoreApplication::instance()) return false;
  if (OnQtThread()) {
    work();
    return true;
  }
  auto call = std::make_shared<Call>();
  // The work is the caller's, on its stack: it runs only while the caller still waits.
  QMetaObject::invokeMethod(
      Receiver(),
      [call, &work] {
        {
          std::lock_guard<std::mutex> lock(call->mutex);
          if (call->state != Call::State::kWaiting) return;
          call->state = Call::State::kRunning;
        }
        work();
        std::lock_guard<std::mutex> lock(call->mutex);
        call->state = Call::State::kDone;
        call->changed.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(call->mutex);
  const auto done = [&] { return call->state == Call::State::kDone; };
  if (call->changed.wait_for(lock, kLongestWait, done)) return true;
  if (call->state == Call::State::kWaiting) {
    call->state = Call::State::kGivenUp;
    return false;
  }
  call->changed.wait(lock, done);  // begun: it ends
  return true;
}

void GuiCalls::Answer() {
  if (QCoreApplication::instance() && OnQtThread()) QCoreApplication::sendPostedEvents(Receiver(), QEvent::MetaCall);
}

}  // namespace layer
