/*
 * Builds a dialog from a dialog template in the module's resources and ties the window to its
 * CDialog object while it is created, so that AfxDlgProc can find the object with
 * FromHandlePermanent on WM_INITDIALOG and call OnInitDialog. DoModal makes the window modal and
 * runs a loop that passes each message through the thread's PreTranslateMessage, while Create
 * makes it beside a parent. Data goes into the controls in OnInitDialog (UpdateData(FALSE)) and
 * comes back out in OnOK (UpdateData(TRUE)). The IDOK and IDCANCEL commands reach OnOK and
 * OnCancel through the message map.
 */
#include "mfc/CDialog.h"

#include "mfc/CException.h"
#include "mfc/CWinApp.h"
#include "mfc/CWinThread.h"
#include "user/DialogInternal.h"
#include "win32/ProgramDisplay.h"
#include "win32/Resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

INT_PTR CALLBACK AfxDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  // Every other message returns FALSE, which leaves it to the default dialog handling.
  if (message != WM_INITDIALOG) return FALSE;
  auto* object = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
  // A window with no CDialog returns TRUE, so the system still sets the first focus; otherwise
  // OnInitDialog's result decides it.
  return object ? object->OnInitDialog() : TRUE;
}

HWND CDialog::MakeWindow(HWND owner, bool modal) {
  if (!m_lpszTemplateName) return nullptr;
  HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  DWORD size = 0;
  const BYTE* bytes = layer::ResourceBytes(module, m_lpszTemplateName, RT_DIALOG, &size);
  if (!bytes) return nullptr;
  // The binding has to be in place before creation, because WM_INITDIALOG arrives inside
  // CreateFromTemplate. The hook that was in place before is handed back afterwards.
  layer::CreationHook previous = BeginBinding(this);
  HWND window = layer::dialogs::CreateFromTemplate(module, bytes, size, owner, AfxDlgProc, 0, modal);
  EndBinding(previous);
  return window;
}

INT_PTR CDialog::DoModal() {
  HWND top = nullptr;
  HWND owner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &top);
  HWND window = MakeWindow(owner, true);
  INT_PTR result = -1;
  if (window) {
    // A program whose main window is a dialog lives in its loop: its start is over.
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) layer::ProgramDisplay::StartIsOver();
    // Every message goes through the windows' PreTranslateMessage, the dialog's
    // own among them, which passes the keys to the dialog manager.
    result = layer::dialogs::RunModalLoop(window, [](MSG& msg) {
      CWinThread* thread = AfxGetThread();
      return thread && thread->PreTranslateMessage(&msg);
    });
  }
  // The window reported in top is enabled again whether or not the dialog was made. A window the
  // loop left alive is destroyed here, and -1 stays the result when no window was made.
  if (top) ::EnableWindow(top, TRUE);
  if (window && ::IsWindow(window)) ::DestroyWindow(window);
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  if (parent) m_pParentWnd = parent;
  // A parent passed in is stored. Without one, the stored parent is used, then the main window,
  // and the main window is not stored.
  if (!parent) parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return MakeWindow(parent ? parent->m_hWnd : nullptr, false) != nullptr;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed exchange keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::GotoDlgCtrl(CWnd* control) {
  // lParam TRUE tells the dialog manager that wParam is the control's handle; a null control does
  // nothing.
  if (control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}
// wParam 0 moves the focus to the next control, and 1 to the previous one.
void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }
void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // Only keyboard messages go to the dialog manager, which handles Tab, Enter and Escape; the rest
  // are left to the normal dispatch.
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessage(m_hWnd, msg);
}

void CDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item) { CWnd::OnDrawItem(id, item); }
void CDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) { CWnd::OnMeasureItem(id, item); }
