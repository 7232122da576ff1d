#include "win32/OwnIds.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace layer {
namespace {

std::atomic<DWORD> processId{0};
thread_local DWORD threadId = 0;

// Registered with the first question, before any fork that could need it.
void ForgetAtFork(void (*forget)()) {
  static const bool registered = pthread_atfork(nullptr, nullptr, forget) == 0;
  (void)registered;
}

}  // namespace

void OwnIds::ForgetInChild() {
  processId.store(0, std::memory_order_relaxed);
  threadId = 0;  // the child's one thread is the one that forked
}

DWORD OwnIds::Process() {
  DWORD id = processId.load(std::memory_order_relaxed);
  if (id == 0) {
    ForgetAtFork(&OwnIds::ForgetInChild);
    id = static_cast<DWORD>(getpid());
    processId.store(id, std::memory_order_relaxed);
  }
  return id;
}

DWORD OwnIds::Thread() {
  if (threadId == 0) {
    ForgetAtFork(&OwnIds::ForgetInChild);
    threadId = static_cast<DWORD>(syscall(SYS_gettid));
  }
  return threadId;
}

}  // namespace layer
