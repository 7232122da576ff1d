// A class-library program for the test of a program's end: two global
// objects hold shown windows of their own ("Erster", "Zweiter"), as a
// program's global objects may, and the main window ("Haupt") closes once
// the program's loop runs: the program's normal end, with those windows
// still open. The windows write their end into the file the argument names
// ("Erster destroyed"), the objects, as the exit destroys them, whether
// their window was gone by then ("Erster let go") or still there ("Erster
// still open"), and "exit" comes when the program's exit runs.
#include <cstdlib>
#include <fstream>
#include <string>

#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "win32/UserMessages.h"

namespace {

std::string logFile;

void Write(const std::string& line) { std::ofstream(logFile, std::ios::app | std::ios::binary) << line << '\n'; }

class NamedWindow : public CWnd {
 public:
  explicit NamedWindow(std::string name) : m_name(std::move(name)) {}
  ~NamedWindow() override { Write(m_name + (m_hWnd ? " still open" : " let go")); }

  bool Open(int place) {
    return CreateEx(0, AfxRegisterWndClass(0), m_name.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, place, place, 200,
                    100, nullptr, nullptr) != FALSE;
  }

 protected:
  afx_msg void OnDestroy() {
    Write(m_name + " destroyed");
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_name;
};

BEGIN_MESSAGE_MAP(NamedWindow, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// Made before the program's windows and toolkit, so destroyed after them.
NamedWindow first("Erster");
NamedWindow second("Zweiter");

class EndingProgram : public CWinApp {
 public:
  BOOL InitInstance() override {
    std::atexit([] { Write("exit"); });
    if (!first.Open(10) || !second.Open(40) || !m_main.Open(70)) return FALSE;
    m_pMainWnd = &m_main;
    m_main.PostMessage(WM_CLOSE);
    return TRUE;
  }

 private:
  NamedWindow m_main{"Haupt"};
};

EndingProgram program;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  logFile = argv[1];
  return AfxRunProgram(1, argv);
}
