// A program on a test's desktop for the dialog tests that need a window
// manager: as a program's start reports a failure while its note "please
// wait" stands, it shows a note without owner, in front, and then a modal
// dialog without owner that gives a control of its choice the focus while it
// initialises. It stays in that dialog until it is ended.
//
//   user_stacking_peer
#include "res/resource.h"
#include "user/Dialogs.h"
#include "win32/Module.h"
#include "win32/UserWindows.h"

namespace {

INT_PTR CALLBACK NoteProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

INT_PTR CALLBACK ReportProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  SetFocus(GetDlgItem(dialog, IDC_CHECK));
  return FALSE;
}

}  // namespace

int main() {
  HMODULE program = GetModuleHandle(nullptr);
  HWND note = CreateDialogParam(program, MAKEINTRESOURCE(IDD_PLAIN), nullptr, NoteProc, 0);
  if (!note) return 1;
  ShowWindow(note, SW_SHOW);
  BringWindowToTop(note);
  return DialogBoxParam(program, MAKEINTRESOURCE(IDD_ALL), nullptr, ReportProc, 0) == -1 ? 1 : 0;
}
