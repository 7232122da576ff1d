#include "qt/DisplaySetUp.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <iterator>

#include "qt/DisplayServer.h"
#include "qt/StalledDisplayWatch.h"
#include "win32/ProgramDisplay.h"

// Last: Xlib's names are macros.
#include <X11/Xlib.h>

namespace layer {
namespace {

constexpr int kFaults[] = {SIGSEGV, SIGBUS};
struct sigaction before[std::size(kFaults)];
sigjmp_buf setUpFault;
volatile sig_atomic_t settingUp = 0;

bool OnMainThread() { return syscall(SYS_gettid) == getpid(); }

void GuardFaults(void (*handler)(int)) {
  struct sigaction fault {};
  fault.sa_handler = handler;
  sigemptyset(&fault.sa_mask);
  for (std::size_t i = 0; i < std::size(kFaults); ++i) sigaction(kFaults[i], &fault, &before[i]);
}

void RestoreFaultHandlers() {
  for (std::size_t i = 0; i < std::size(kFaults); ++i) sigaction(kFaults[i], &before[i], nullptr);
}

// A program that handles or ignores the broken pipe itself keeps doing so.
void GuardWrites(void (*handler)(int)) {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction broken {};
  broken.sa_handler = handler;
  sigemptyset(&broken.sa_mask);
  broken.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &broken, nullptr);
}

// Qt's X11 plug-in opens its connection through Xlib, and gives Xlib its own
// handler of a broken connection only once it is open: a server that goes
// while Xlib opens it would end the program in Xlib's words.
XIOErrorHandler xlibsOwn = nullptr;

int ConnectionBroken(Display* display) {
  if (OnMainThread() && ProgramDisplay::Starting()) ProgramDisplay::EndUnreached();
  return xlibsOwn ? xlibsOwn(display) : 0;
}

}  // namespace

void DisplaySetUp::Fault(int) {
  if (OnMainThread() && ProgramDisplay::Starting() && !DisplayServer::Answers()) {
    if (settingUp) siglongjmp(setUpFault, 1);
    // Qt faulted reading an answer that never came, on this thread and in
    // none of the C runtime's own work: the program ends as it would have
    // ended where the set-up broke off.
    ProgramDisplay::EndUnreached();
  }
  // Not the display's going: the fault happens again as it would have unguarded.
  RestoreFaultHandlers();
}

void DisplaySetUp::BrokenPipe(int) {
  if (!DisplayServer::Answers()) return;
  // Another pipe: the signal ends the program as it would have unguarded,
  // once this handler returns.
  signal(SIGPIPE, SIG_DFL);
  raise(SIGPIPE);
}

void DisplaySetUp::Run(const std::function<void()>& setUp) {
  DisplayServer::Locate();
  GuardFaults(&DisplaySetUp::Fault);
  GuardWrites(&DisplaySetUp::BrokenPipe);
  xlibsOwn = XSetIOErrorHandler(&ConnectionBroken);
  const StalledDisplayWatch watch;
  settingUp = 1;
  if (sigsetjmp(setUpFault, 1) == 0) {
    setUp();
    settingUp = 0;
    return;
  }
  settingUp = 0;
  ProgramDisplay::EndUnreached();
}

}  // namespace layer
