// A program for the session tests: a shown window ("Vorn"), a hidden one
// ("Verborgen") and a shown one below them ("Daneben"), which the
// desktop's activation goes to as the first one goes, that write what they
// hear of the session's end into a file,
// a line a message ("Vorn query 0 40000000", "Verborgen end 1 40000000"),
// and their end ("Vorn destroyed"); "exit" when the program's exit runs.
// A global object holds the shown window, as a program's global objects
// hold theirs, and destroys it as the exit destroys the object: it writes
// "held window destroyed", or "held window gone" when the window went
// before. "ready" says that the test may end the session now. Arguments:
// the file, then what the program does:
//   wait    waits for messages (a signal or the X server's end ends it)
//   refuse  the same, but the shown window objects to the end
//   loop    waits in a loop of its own that looks at its queue now and then,
//           writing "tick" each time round
//   quit    Qt's Quit reaches the application, as the session manager's
//           word that the program is to end gives it
//   modal   a modal dialog ("Dialog") over the shown window, which it
//           disables, waits in the dialog's loop; "ready" comes from that
//           loop, "owner enabled" in its place if the shown window is not
//           disabled
//   save    the desktop's save dialog ("Ablage"), asked from the shown
//           window, waits for the person; after "ready" the program writes
//           "saved" or "cancelled" as the dialog ends, then waits for
//           messages
//   savequit  the same, and Qt's Quit reaches the application, as the
//           session manager's word gives it, once the dialog shows and the
//           file of the next argument is there (the test makes it when it
//           has seen the dialog on the desktop)
//   keep    the shown window keeps what it keeps as the session ends, a
//           while: it writes "keeping", looks at its queue until the X
//           server has gone and the session's end was asked for (a signal
//           or the X server's end, whichever came second), shows the wait
//           cursor and looks at its queue some more, then writes "kept"
//   menu    a pop-up menu of the shown window waits in the menu's loop,
//           from which "ready" comes
//   box     a message box of the shown window waits in the box's loop
//           (on a desktop a person sees: elsewhere a box is no window),
//           from which "ready" comes
//   starter starts this program again in "wait" mode (its file the next
//           argument but one) and waits until it is ready, then starts a
//           program that never comes to a message loop ("sleep"), writes
//           the ids of both into the file of the next argument, says
//           "ready" and waits for the sleeper's loop, which the session's
//           end cuts short; then it writes what the wait, the system's
//           metrics and a start asked for after it said ("wait ffffffff
//           1115", "shutting down 1", "start 0 1115") and waits for
//           messages, as "wait" does
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "user/CommonDialogs.h"
#include "user/Dialogs.h"
#include "user/Menus.h"
#include "qt/X11Desktop.h"
#include "win32/SessionEnd.h"
#include "win32/Clock.h"
#include "win32/CrossProcess.h"
#include "win32/Errors.h"
#include "win32/MessageBox.h"
#include "win32/Process.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

std::string logFile;
std::string mode;

void Write(const std::string& line) { std::ofstream(logFile, std::ios::app | std::ios::binary) << line << '\n'; }

// Made before the program's windows and toolkit, so destroyed after them.
struct HeldWindow {
  HWND window = nullptr;
  ~HeldWindow() {
    if (window) Write(DestroyWindow(window) ? "held window destroyed" : "held window gone");
  }
} held;

std::string NameOf(HWND window) {
  char title[64] = {};
  GetWindowText(window, title, sizeof title);
  return title;
}

bool IsSessionMessage(UINT message) { return message == WM_QUERYENDSESSION || message == WM_ENDSESSION; }

void WriteHeard(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  char line[96];
  std::snprintf(line, sizeof line, "%s %s %lu %lx", NameOf(window).c_str(),
                message == WM_QUERYENDSESSION ? "query" : "end", static_cast<unsigned long>(wParam),
                static_cast<unsigned long>(lParam));
  Write(line);
}

// Looks at the queue, as a window that waits for something while it keeps
// what it keeps does, until both ends of the session have come.
void KeepAWhile() {
  Write("keeping");
  MSG msg;
  auto look = [&msg] {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    Sleep(5);
  };
  while (!layer::DisplayConnectionBroken() || !layer::SessionEnd::Asked()) look();
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  for (int round = 0; round < 20; ++round) look();
  Write("kept");
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsSessionMessage(message)) {
    WriteHeard(window, message, wParam, lParam);
    if (message == WM_ENDSESSION && mode == "keep" && NameOf(window) == "Vorn") KeepAWhile();
    if (message == WM_QUERYENDSESSION && mode == "refuse" && NameOf(window) == "Vorn") return FALSE;
  }
  if (message == WM_DESTROY) Write(NameOf(window) + " destroyed");
  // The menu's loop runs once it has opened; a message posted now comes from there.
  if (message == WM_INITMENUPOPUP) PostMessage(window, WM_APP, 0, 0);
  if (message == WM_APP) Write("ready");
  return DefWindowProc(window, message, wParam, lParam);
}

// The box's loop runs once it shows; the timer's first tick comes from there.
void CALLBACK SayReadyFromTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  Write("ready");
}

// The owner is disabled once the dialog's loop runs, not yet at WM_INITDIALOG.
INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) PostMessage(dialog, WM_APP, 0, 0);
  if (message == WM_APP) Write(IsWindowEnabled(GetWindow(dialog, GW_OWNER)) ? "owner enabled" : "ready");
  if (IsSessionMessage(message)) WriteHeard(dialog, message, wParam, lParam);
  if (message == WM_DESTROY) Write("Dialog destroyed");
  return message == WM_INITDIALOG;
}

// A dialog without items, titled "Dialog".
std::vector<WORD> DialogTemplate() {
  const DLGTEMPLATE header{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 20, 20, 120, 60};
  std::vector<WORD> words(sizeof header / sizeof(WORD));
  std::memcpy(words.data(), &header, sizeof header);
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  for (char letter : std::string("Dialog")) words.push_back(static_cast<WORD>(letter));
  words.push_back(0);
  return words;
}

// The session manager's word comes while the desktop's save dialog shows,
// once the file that asks for it is there.
void QuitOnceTheDialogShows(const std::string& asked) {
  auto* look = new QTimer(QCoreApplication::instance());
  QObject::connect(look, &QTimer::timeout, [look, asked] {
    QWindow* dialog = QGuiApplication::modalWindow();
    if (!dialog || !dialog->isExposed() || !std::filesystem::exists(asked)) return;
    look->stop();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  });
  look->start(20);
}

// Asks where to save, from the shown window; quitAsked: the file of the
// "savequit" mode.
void AskWhereToSave(HWND shown, const std::string& quitAsked) {
  char file[260] = "Ablage.txt";
  OPENFILENAME dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = shown;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrTitle = "Ablage";
  Write("ready");
  if (mode == "savequit") QuitOnceTheDialogShows(quitAsked);
  Write(GetSaveFileName(&dialog) ? "saved" : "cancelled");
}

// The wait that lasts until the session's end: longer than any test waits.
constexpr DWORD kLongerThanATest = 600000;

DWORD Start(std::string commandLine) {
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 0;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return process.dwProcessId;
}

// False when what it starts first does not start or come to its loop.
bool StartAndWaitForTheSessionsEnd(const std::string& self, const std::string& startedFile,
                                   const std::string& childFile) {
  const DWORD child = Start("\"" + self + "\" \"" + childFile + "\" wait");
  HANDLE childProcess = child ? OpenProcess(SYNCHRONIZE, FALSE, child) : nullptr;
  if (!childProcess || WaitForInputIdle(childProcess, kLongerThanATest) != 0) return false;
  CloseHandle(childProcess);
  const DWORD sleeper = Start("sleep 600");
  HANDLE sleeperProcess = sleeper ? OpenProcess(SYNCHRONIZE, FALSE, sleeper) : nullptr;
  if (!sleeperProcess) return false;
  std::ofstream(startedFile, std::ios::binary) << child << ' ' << sleeper << '\n';
  Write("ready");
  const DWORD waited = WaitForInputIdle(sleeperProcess, kLongerThanATest);
  const DWORD waitError = GetLastError();
  CloseHandle(sleeperProcess);
  char line[64];
  std::snprintf(line, sizeof line, "wait %lx %lu", static_cast<unsigned long>(waited),
                static_cast<unsigned long>(waitError));
  Write(line);
  Write("shutting down " + std::to_string(GetSystemMetrics(SM_SHUTTINGDOWN)));
  const DWORD refused = Start("sleep 600");
  Write("start " + std::to_string(refused) + " " + std::to_string(GetLastError()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  logFile = argv[1];
  mode = argv[2];
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = "SessionChild";
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClass(&windowClass);
  auto make = [](const char* title, DWORD style, int place) {
    return CreateWindowEx(0, "SessionChild", title, WS_OVERLAPPEDWINDOW | style, place, place, 200, 100, nullptr,
                          nullptr, nullptr, nullptr);
  };
  // Made in turn, each above the one before.
  if (!make("Daneben", WS_VISIBLE, 70) || !make("Verborgen", 0, 10)) return 3;
  HWND shown = make("Vorn", WS_VISIBLE, 40);
  if (!shown) return 3;
  held.window = shown;
  std::atexit([] { Write("exit"); });
  layer::SessionEnd::Watch();
  if (mode == "modal") {
    const std::vector<WORD> dialog = DialogTemplate();
    DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(dialog.data()), shown, DialogProcedure, 0);
    Write("dialog ended");
    return 4;
  }
  if (mode == "menu") {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "Eintrag");
    TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, shown, nullptr);
    Write("menu ended");
    return 4;
  }
  if (mode == "box") {
    SetTimer(nullptr, 0, 10, SayReadyFromTheBox);
    MessageBox(shown, "Text", "Box", MB_OK);
    Write("box ended");
    return 4;
  }
  MSG msg;
  if (mode == "starter") {
    if (argc < 5 || !StartAndWaitForTheSessionsEnd(argv[0], argv[3], argv[4])) return 5;
  } else if (mode == "save") {
    AskWhereToSave(shown, "");
  } else if (mode == "savequit") {
    if (argc < 4) return 5;
    AskWhereToSave(shown, argv[3]);
  } else {
    Write("ready");
  }
  if (mode == "quit") {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  }
  if (mode == "loop") {
    for (;;) {
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      Write("tick");
      Sleep(20);
    }
  }
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  Write("loop ended");
  return 4;
}
