/*
 * Runs the viewer's start and end and routes its messages: InitInstance runs StartEngine,
 * StartServices and StartWindows in turn, and ExitInstance ends the services and frees the button
 * lists. Messages posted to the thread without a window reach the message map through
 * PreTranslateMessage.
 */
#include "Main/varno4.h"

#include "Main/CAboutDlg.h"
#include "Main/CErrorDlg.h"
#include "Main/CStartDlg.h"
#include "Main/KeyCommand.h"
#include "mfc/AfxCommandIds.h"
#include "win32/Process.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {
// Registered when the program is loaded, so that both ids are known before
// the first message can arrive.
const UINT exitMessage = ExitMessageId();
[[maybe_unused]] const UINT keyCommandMessage = KeyCommandMessageId();
}  // namespace

BEGIN_MESSAGE_MAP(CViewerApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_REGISTERED_MESSAGE(exitMessage, OnExitMessage)
END_MESSAGE_MAP()

CViewerApp::CViewerApp() = default;

CViewerApp::~CViewerApp() { CloseStartDialog(); }

BOOL CViewerApp::InitInstance() {
  // Each step runs only when the one before succeeded.
  if (!StartEngine() || !StartServices()) return FALSE;
  return StartWindows();
}

int CViewerApp::ExitInstance() {
  EndServices();
  m_buttons_frm.RemoveAll();
  m_buttons_pop.RemoveAll();
  const int code = CWinApp::ExitInstance();
  // A failed start overrides the base class's code with 1.
  return m_start_failed ? 1 : code;
}

BOOL CViewerApp::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd == nullptr) {
    // A thread message has no window to be dispatched through, so its map entry is called directly
    // and the message counts as handled.
    if (const AFX_MSGMAP_ENTRY* entry = FindEntry(msg->message, 0, 0)) {
      entry->pfn(this, msg->wParam, msg->lParam);
      return TRUE;
    }
  }
  return CWinApp::PreTranslateMessage(msg);
}

void CViewerApp::OnAppAbout() {
  CAboutDlg about(CWnd::FromHandle(m_hMainWnd));
  about.DoModal();
}

LRESULT CViewerApp::OnExitMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // With no main window to close, the process ends at once with code -1.
  if (m_hMainWnd == nullptr || !IsWindow(m_hMainWnd)) ExitProcess(static_cast<UINT>(-1));
  PostMessage(m_hMainWnd, WM_CLOSE, 0, 0);
  return 0;
}

void CViewerApp::PumpWaitingMessages() {
  // Stops when PumpOneMessage finds no waiting message.
  while (PumpOneMessage()) {
  }
}

void CViewerApp::CloseStartDialog() {
  if (m_pStartDlg == nullptr) return;
  m_pStartDlg->Close();
  delete m_pStartDlg;
  m_pStartDlg = nullptr;
}
