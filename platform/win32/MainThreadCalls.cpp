#include "win32/MainThreadCalls.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "win32/OwnIds.h"

namespace layer {
namespace {

// How long the main thread waits in a wait of the layer before it looks
// for work asked of it.
constexpr int kSliceMs = 50;

struct Call {
  enum class State { kWaiting, kRunning, kDone, kGivenUp };
  explicit Call(const std::function<void()>& work) : work(work) {}
  const std::function<void()>& work;  // the caller's: run only while the caller waits
  std::mutex mutex;
  std::condition_variable changed;
  State state = State::kWaiting;
};

std::mutex callsMutex;
std::deque<std::shared_ptr<Call>>& Calls() {
  static auto* calls = new std::deque<std::shared_ptr<Call>>;  // outlives every static user
  return *calls;
}

void RunCall(Call& call) {
  {
    std::lock_guard<std::mutex> lock(call.mutex);
    if (call.state != Call::State::kWaiting) return;
    call.state = Call::State::kRunning;
  }
  call.work();
  std::lock_guard<std::mutex> lock(call.mutex);
  call.state = Call::State::kDone;
  call.changed.notify_all();
}

}  // namespace

bool MainThreadCalls::OnMainThread() { return OwnIds::OnMainThread(); }

bool MainThreadCalls::Run(const std::function<void()>& work, std::chrono::milliseconds limit) {
  if (OnMainThread()) {
    work();
    return true;
  }
  auto call = std::make_shared<Call>(work);
  {
    std::lock_guard<std::mutex> lock(callsMutex);
    Calls().push_back(call);
  }
  std::unique_lock<std::mutex> lock(call->mutex);
  const auto done = [&] { return call->state == Call::State::kDone; };
  if (call->changed.wait_for(lock, limit, done)) return true;
  if (call->state == Call::State::kWaiting) {
    call->state = Call::State::kGivenUp;
    return false;
  }
  call->changed.wait(lock, done);  // begun: it ends
  return true;
}

void MainThreadCalls::Answer() {
  if (!OnMainThread()) return;
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::lock_guard<std::mutex> lock(callsMutex);
      if (Calls().empty()) return;
      call = Calls().front();
      Calls().pop_front();
    }
    RunCall(*call);
  }
}

int MainThreadCalls::WaitingTime(int milliseconds) {
  if (!OnMainThread()) return milliseconds;
  return milliseconds < 0 ? kSliceMs : std::min(milliseconds, kSliceMs);
}

}  // namespace layer
