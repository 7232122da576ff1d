// A program that starts the layer's window system as the system's programs
// do, then tells which platform Qt runs on and how the C runtime converts
// numbers from then on:
//
//   layer_gui_start_probe [main|thread]
//
// "thread" starts the window system in a second thread, as a library may
// that a program loads, while the first looks at its queue; and converts in
// the first.
//
//   layer_gui_start_probe threads
//
// Several threads start the window system at once while the first looks at
// its queue, then end; tells whose the application is ("the first thread's")
// and shows a window of the first thread.
//
//   layer_gui_start_probe program [stays|started|fault|later-fault|pipe|broken|broken-open|german|english]
//
// Starts as a program of the class library does, which needs its display
// and ends as the session does on its signals: tells the platform, then
// "shown" once its window shows (what it says on standard error goes to
// its output). "stays" looks at its queue then
// until its display goes; "started" ends its start before and stays too;
// "fault" faults while Qt sets up; "later-fault" once Qt is set up, while
// the program still starts; "pipe" then writes to a pipe that nobody reads,
// and says "the write failed" where it goes on. "broken" loses its Xlib
// connection to the X server of DISPLAY while Qt sets up, as when the
// server goes while Xlib opens the connection; "broken-open" once the
// connection is open and Xlib tells Qt of its break, as Qt's X11 plug-in
// has it told. "german" and "english" start as the program does without a
// mode, in that language whatever the desktop's, as a program told its
// language by an option speaks.
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include "qt/DisplayLoss.h"
#include "qt/DisplaySetUp.h"
#include "qt/GuiApplication.h"
#include "win32/Locale.h"
#include "win32/ProgramDisplay.h"
#include "win32/SessionEnd.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

// Last: Xlib's names are macros.
#include <X11/Xlib.h>

// Xlib's own handler of a broken connection, which Qt's ends with; its
// header's types clash with the layer's.
extern "C" int _XDefaultIOError(Display* display);

namespace {

// Looks at the queue, as a program's loop does, until done.
template <class Done>
void LookAtQueueUntil(Done done) {
  MSG msg;
  while (!done()) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int TellNumbers() {
  char written[64];
  std::snprintf(written, sizeof written, "%g %f", 1.5, 2.75);
  std::printf("%s\n%s\n%g %g\n", QGuiApplication::platformName().toUtf8().constData(), written,
              std::strtod("1.5", nullptr), std::atof("2.75"));
  return 0;
}

HWND ShowAWindow() {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = "GuiStartProbe";
  RegisterClass(&windowClass);
  HWND window = CreateWindowEx(0, "GuiStartProbe", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  return window;
}

int StartInThreads() {
  constexpr int kThreads = 4;
  std::atomic<int> started{0}, ended{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      started += layer::EnsureGuiApplication() ? 1 : 0;
      ++ended;
    });
  LookAtQueueUntil([&] { return ended.load() == kThreads; });
  for (std::thread& thread : threads) thread.join();
  if (started != kThreads) return 2;
  const bool first = QCoreApplication::instance()->thread() == QThread::currentThread();
  std::printf("%s\n", first ? "the first thread's" : "another thread's");
  std::fflush(stdout);
  // Qt's events of a window reach the thread whose the application is.
  return ShowAWindow() ? 0 : 3;
}

int WriteToAPipeNobodyReads() {
  int ends[2];
  if (pipe(ends) != 0) return 5;
  close(ends[0]);
  const char byte = 0;
  if (write(ends[1], &byte, 1) < 0 && errno == EPIPE) std::printf("the write failed\n");
  return 0;
}

// Qt's X11 plug-in's own handler of a broken Xlib connection: its word,
// then Xlib's end of the program.
int TellAsQtDoes(Display* display) {
  qWarning("The X11 connection broke: I/O error (code 1)");
  return _XDefaultIOError(display);
}

int StartAsProgram(std::string how) {
  dup2(STDOUT_FILENO, STDERR_FILENO);
  if (how == "german" || how == "english") {
    SetThreadUILanguage(MAKELANGID(how == "german" ? LANG_GERMAN : LANG_ENGLISH, SUBLANG_DEFAULT));
    how.clear();
  }
  // As the desktop starts a program: a broken pipe's signal would end it
  // (a test runner may have passed it on ignored).
  signal(SIGPIPE, SIG_DFL);
  layer::SessionEnd::Watch();
  layer::ProgramDisplay::Claim();
  if (how == "started") layer::ProgramDisplay::StartIsOver();
  if (how == "fault") {
    // Memory that may not be read, as a reply that Qt takes for one it got.
    void* closed = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    layer::DisplaySetUp::Run([closed] { std::printf("%d\n", *static_cast<volatile int*>(closed)); });
    return 4;
  }
  if (how == "later-fault" || how == "pipe") {
    layer::DisplaySetUp::Run([] {});
    if (how == "pipe") return WriteToAPipeNobodyReads();
    void* closed = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::printf("%d\n", *static_cast<volatile int*>(closed));
    return 4;
  }
  if (how == "broken" || how == "broken-open") {
    layer::DisplayLoss::Watch();
    layer::DisplayLoss::Hold();
    const bool toldAsQt = how == "broken-open";
    layer::DisplaySetUp::Run([toldAsQt] {
      Display* display = XOpenDisplay(nullptr);
      if (!display) return;
      if (toldAsQt) XSetIOErrorHandler(&TellAsQtDoes);
      shutdown(ConnectionNumber(display), SHUT_RDWR);
      XSync(display, 0);
    });
    return 4;
  }
  if (!layer::EnsureGuiApplication()) return 2;
  std::printf("%s\n", QGuiApplication::platformName().toUtf8().constData());
  if (!ShowAWindow()) return 3;
  std::printf("shown\n");
  std::fflush(stdout);
  if (how.empty()) return 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  LookAtQueueUntil([&] { return std::chrono::steady_clock::now() > until; });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string where = argc > 1 ? argv[1] : "main";
  if (where == "threads") return StartInThreads();
  if (where == "program") return StartAsProgram(argc > 2 ? argv[2] : "");
  bool started = false;
  if (where == "thread") {
    std::atomic<bool> done{false};
    std::thread starting([&] {
      started = layer::EnsureGuiApplication();
      done = true;
    });
    LookAtQueueUntil([&] { return done.load(); });
    starting.join();
  } else {
    started = layer::EnsureGuiApplication();
  }
  if (!started) return 2;
  return TellNumbers();
}
