/*
 * Emulates the platform's thread, critical-section and interlocked calls on the C++ standard
 * library. CreateThread wraps each new thread's shared ThreadState in a ThreadObject handle. The
 * state's mutex and condition variable carry four exchanges: the start handshake, the suspend
 * flag, and the end with its exit code, passed between Run on the new thread and the waiters,
 * ResumeThread and GetExitCodeThread. Critical sections keep a heap-allocated recursive mutex in
 * LockSemaphore and track ownership and nesting in the structure's own counters, so
 * InitializeCriticalSection must come before any enter and DeleteCriticalSection last. The
 * Interlocked functions map onto sequentially consistent compiler atomics.
 */
#include "win32/Threads.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "win32/Errors.h"
#include "win32/KernelObjects.h"
#include "win32/MainThreadCalls.h"
#include "win32/UserInternal.h"
#include "win32/UserMessages.h"

namespace layer {
namespace {

// Shared by the new thread, its handle object and CreateThread; its fields are read and written
// under mutex, and changed is notified on each change of started, suspended or ended.
struct ThreadState {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;    // the new thread knows its id
  bool suspended = false;
  bool ended = false;
  DWORD id = 0;
  // Reads as STILL_ACTIVE until Run stores the start routine's return value.
  DWORD exitCode = STILL_ACTIVE;
  int priority = THREAD_PRIORITY_NORMAL;
  // The system's thread, joined by the first to see the thread ended: its
  // own clean-up (the window system's data of the thread among it) runs
  // after its function returned, and the program may end as soon as a
  // waiter hears that the thread ended.
  std::thread thread;

  // A state dropped while its thread was never joined lets the system thread run on alone, since
  // destroying a joinable std::thread would terminate the program.
  ~ThreadState() {
    if (thread.joinable()) thread.detach();
  }
  void JoinEnded() {
    // Joins only once the thread has ended, and never from that thread itself, where join would
    // throw; the join then waits just for the system thread's own clean-up after Run returned.
    if (ended && thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  }
};

class ThreadObject : public WaitableObject {
 public:
  explicit ThreadObject(std::shared_ptr<ThreadState> state) : state(std::move(state)) {}
  // The main thread answers what other threads ask of it meanwhile: the
  // thread it waits for may be waiting for it.
  DWORD Wait(DWORD milliseconds) override {
    using Clock = std::chrono::steady_clock;
    // Computed even for INFINITE, where it is never read.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock<std::mutex> lock(state->mutex);
    auto ended = [this] { return state->ended; };
    while (!ended()) {
      // Stays -1 for an INFINITE wait; for a finite one it becomes what remains of the deadline,
      // clamped to INT_MAX, e.g. 2500 after 2.5 s of a 5000 ms wait.
      int left = -1;
      if (milliseconds != INFINITE) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A timeout of 0 ends here at once when the thread has not ended.
        if (rest <= 0) return WAIT_TIMEOUT;
        left = static_cast<int>(std::min<long long>(rest, INT_MAX));
      }
      const int slice = MainThreadCalls::WaitingTime(left);
      // A negative slice waits for the end with no limit; otherwise the wait lasts at most slice
      // milliseconds, after which pending calls are answered and the time left is computed again.
      if (slice < 0) state->changed.wait(lock, ended);
      else state->changed.wait_for(lock, std::chrono::milliseconds(slice), ended);
      // The lock is dropped while answering, so Run can still take it to record the end meanwhile.
      lock.unlock();
      MainThreadCalls::Answer();
      lock.lock();
    }
    // The waiter that sees the end joins the system thread before reporting the handle signalled.
    state->JoinEnded();
    return WAIT_OBJECT_0;
  }
  std::shared_ptr<ThreadState> state;
};

// The pseudo handle of the calling thread, as the platform gives it.
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

// Body of each created thread: publishes its id, holds until resumed, runs the start routine, then
// records the end.
void Run(std::shared_ptr<ThreadState> state, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
  {
    // This lock is first granted when CreateThread waits on changed, so the id is stored only once
    // CreateThread is waiting for it.
    std::unique_lock<std::mutex> lock(state->mutex);
    state->id = GetCurrentThreadId();
    state->started = true;
    state->changed.notify_all();
    // A thread created suspended stops here until ResumeThread clears the flag; the start routine
    // never runs before that.
    state->changed.wait(lock, [&] { return !state->suspended; });
  }
  DWORD code = start(parameter);
  // The thread's windows go with it, before anyone waiting sees it ended.
  DestroyThreadWindows(GetCurrentThreadId());
  std::lock_guard<std::mutex> lock(state->mutex);
  state->exitCode = code;
  state->ended = true;
  state->changed.notify_all();
}

}  // namespace
}  // namespace layer

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The flag is set before the thread exists, so Run reads it at its first lock.
  auto state = std::make_shared<layer::ThreadState>();
  state->suspended = (flags & CREATE_SUSPENDED) != 0;
  // Locked before the thread starts, so Run's first lock waits until the wait below releases it.
  std::unique_lock<std::mutex> lock(state->mutex);
  try {
    state->thread = std::thread(layer::Run, state, start, parameter);
  } catch (const std::system_error&) {
    // std::thread reports a failure to start by throwing std::system_error; no thread then exists
    // and no handle is made.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Returning only after Run stored its id lets threadId and the handle name a started thread,
  // even one created suspended.
  state->changed.wait(lock, [&] { return state->started; });
  if (threadId) *threadId = state->id;
  lock.unlock();
  return layer::AddHandle(std::make_shared<layer::ThreadObject>(state));
}

DWORD ResumeThread(HANDLE thread) {
  auto object = layer::ObjectOf<layer::ThreadObject>(thread);
  // All bits set is the platform's failure value for a handle that is not a thread.
  if (!object) return 0xFFFFFFFFu;
  std::lock_guard<std::mutex> lock(object->state->mutex);
  // The suspend count here is only 0 or 1; resuming a running thread returns 0 and changes nothing
  // else.
  DWORD before = object->state->suspended ? 1 : 0;
  object->state->suspended = false;
  object->state->changed.notify_all();
  return before;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = layer::ObjectOf<layer::ThreadObject>(thread);
  if (!object || !exitCode) return FALSE;
  std::lock_guard<std::mutex> lock(object->state->mutex);
  // Joins an ended thread so its clean-up has finished before the exit code is reported; a running
  // thread gives STILL_ACTIVE.
  object->state->JoinEnded();
  *exitCode = object->state->exitCode;
  return TRUE;
}

HANDLE GetCurrentThread() { return layer::kCurrentThread; }

BOOL SetThreadPriority(HANDLE thread, int priority) {
  // The calling thread's pseudo handle is accepted but nothing is stored; GetThreadPriority
  // reports it as normal.
  if (thread == layer::kCurrentThread) return TRUE;
  auto object = layer::ObjectOf<layer::ThreadObject>(thread);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> lock(object->state->mutex);
  // The value is only kept for GetThreadPriority; nothing here passes it to the system thread.
  object->state->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  if (thread == layer::kCurrentThread) return THREAD_PRIORITY_NORMAL;
  auto object = layer::ObjectOf<layer::ThreadObject>(thread);
  if (!object) return 0x7FFFFFFF;  // THREAD_PRIORITY_ERROR_RETURN
  std::lock_guard<std::mutex> lock(object->state->mutex);
  return object->state->priority;
}

namespace {

std::recursive_mutex* LockOf(LPCRITICAL_SECTION section) { return static_cast<std::recursive_mutex*>(section->LockSemaphore); }

void Owned(LPCRITICAL_SECTION section) {
  // The owner is recorded only at the first, outermost entry; nested entries just raise the count.
  if (++section->RecursionCount == 1)
    section->OwningThread = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentThreadId()));
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  // LockCount starts at -1 and each entry raises it, so it reads 0 with one holder; SpinCount is
  // only stored, no spinning is done.
  if (!section) return;
  *section = CRITICAL_SECTION{nullptr, -1, 0, nullptr, new std::recursive_mutex, 0};
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  InitializeCriticalSection(section);
  if (section) section->SpinCount = spinCount;
  return section != nullptr;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  // Clearing LockSemaphore makes every later call on this section, a second delete included,
  // return at once.
  if (!section || !section->LockSemaphore) return;
  delete LockOf(section);
  section->LockSemaphore = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  if (!section || !section->LockSemaphore) return;
  // The count rises before blocking, so it also counts threads still waiting for the mutex.
  InterlockedIncrement(&section->LockCount);
  LockOf(section)->lock();
  Owned(section);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  // try_lock of a recursive mutex also succeeds for the thread already owning it, so a nested try
  // enters as EnterCriticalSection would.
  if (!section || !section->LockSemaphore || !LockOf(section)->try_lock()) return FALSE;
  InterlockedIncrement(&section->LockCount);
  Owned(section);
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (!section || !section->LockSemaphore || section->RecursionCount <= 0) return;
  // Only the owner may leave; a stray leave from another thread changes nothing.
  if (section->OwningThread != reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentThreadId()))) return;
  if (--section->RecursionCount == 0) section->OwningThread = nullptr;
  InterlockedDecrement(&section->LockCount);
  // The mutex is unlocked once per leave, matching each lock or successful try_lock.
  LockOf(section)->unlock();
}

// Both return the new value, e.g. 4 after incrementing 3.
LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(LONG volatile* target, LONG value) { return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST); }
// Returns the value before the addition.
LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) { return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST); }
LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  // On a mismatch comparand is overwritten with the target's current value; on a match it already
  // equals it, so either way the old value of the target is returned.
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;  // what the target held
}
LPVOID InterlockedExchangePointer(LPVOID volatile* target, LPVOID value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
LPVOID InterlockedCompareExchangePointer(LPVOID volatile* target, LPVOID exchange, LPVOID comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
