#include "mfc/CWinApp.h"

#include <optional>
#include <string>

#include "ipc/CrossProcessWindows.h"
#include "win32/Process.h"
#include "win32/ProgramDisplay.h"
#include "win32/RefusedCharacter.h"
#include "win32/ScreenBackend.h"
#include "win32/SessionEnd.h"
#include "win32/UserWindows.h"
#include "mfc/CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
CWinApp* application = nullptr;
}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
  application = this;
  // The program's object is its main thread's.
  m_nThreadID = GetCurrentThreadId();
  AfxSetThread(this);
  if (appName) {
    m_appName = appName;
    m_pszAppName = m_appName;
  }
}

CWinApp::~CWinApp() {
  DeleteTemplates();
  if (application == this) application = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

HCURSOR CWinApp::LoadStandardCursor(LPCSTR id) const { return LoadCursor(nullptr, id); }

CWinApp* AfxGetApp() { return application; }
HINSTANCE AfxGetInstanceHandle() { return application ? application->m_hInstance : nullptr; }
CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = instance;
  app->m_commandLine = commandLine ? commandLine : "";
  app->m_lpCmdLine = const_cast<LPSTR>(static_cast<LPCSTR>(app->m_commandLine));
  app->m_nCmdShow = show;
  if (!app->m_pszAppName) app->m_pszAppName = app->m_pszExeName;
  // The desktop's session end reaches the program's windows, which end it
  // as at a normal end, instead of ending it where it stands: from before it
  // joins the window table, which an end where it stands would leave behind.
  layer::SessionEnd::Watch();
  // Its windows are for a person to see: where it cannot reach a display it says so and ends.
  layer::ProgramDisplay::Claim();
  // The user's other programs find and drive this one's windows from its
  // first window on; without a listener it still runs, unseen by them.
  layer::ipc::StartCrossProcessWindows();
  // The toolkit loads while the program takes its first steps, which need no
  // window yet. Started after the listener: a thread made while the loader
  // is at work waits for it.
  layer::LoadScreenBackendAhead();
  int result = 0;
  if (!app->InitApplication() || !app->InitInstance()) {
    // A program that does not start still gets to clean up; a window it left
    // behind must not keep a loop running.
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    result = app->ExitInstance();
  } else {
    layer::ProgramDisplay::StartIsOver();
    result = app->Run();
  }
  // A program that does its work in its start and ends (a dialog that hands
  // the keyboard back to the program that started it) ends right after its
  // last window closed: keys typed meanwhile go where its keyboard went.
  layer::HandOnKeysAsTheProgramEnds();
  // What the program left open goes while the toolkit lives: its global
  // objects, destroyed after the toolkit's own, find their windows gone.
  layer::DestroyWindowsAsTheProgramEnds();
  return result;
}

int AfxRunProgram(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  std::string name = argc > 0 ? argv[0] : "";
  auto slash = name.find_last_of('/');
  app->m_exeName = (slash == std::string::npos ? name : name.substr(slash + 1)).c_str();
  app->m_pszExeName = app->m_exeName;
  char32_t refused = 0;
  std::optional<std::string> line = layer::EntryArguments(argc, argv, refused);
  if (!line) {
    // The person who typed the argument is told; the program does not start on a changed one.
    layer::TellRefusedCharacter(nullptr, refused);
    return 1;
  }
  return AfxWinMain(reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x400000)), nullptr, line->data(), SW_SHOWNORMAL);
}
