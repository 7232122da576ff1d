// A program on a test's desktop for the dialog tests that need a window
// manager.
//
//   user_stacking_peer
// As a program's start reports a failure while its note "please wait"
// stands, it shows a note without owner, in front, and then a modal dialog
// without owner that gives a control of its choice the focus while it
// initialises. It stays in that dialog until it is ended.
//
//   user_stacking_peer notice FILE
// It shows the modal dialog, and once FILE exists a notice without owner
// beside it ("Notiz", its client area in one colour: PeerNotice.h) that takes no
// activation, shown without activation and painted; then it pauses without
// looking at its queue until it is ended, as a program pauses while its
// short notice stands.
//
//   user_stacking_peer keys FILE [dialog]
// It shows a window "Tasten" that writes FILE when F5 is pressed in it;
// with "dialog", a modal dialog owned by that window above it, which Escape
// closes.
//
//   user_stacking_peer dialog
// It shows a modal dialog without owner, which Escape closes; the program
// stays on until it is ended.
//
//   user_stacking_peer save FILE FOLDER
// It shows a window "Felder" whose field has the keys, and from it the
// desktop's save dialog "Liste speichern" for Liste.txt in FOLDER; once the
// dialog has closed, F5 writes to FILE which window it reached first: "field"
// or "window".
#include <filesystem>
#include <fstream>
#include <string>

#include "PeerNotice.h"
#include "res/resource.h"
#include "user/CommonDialogs.h"
#include "user/Dialogs.h"
#include "win32/Clock.h"
#include "win32/Gdi.h"
#include "win32/Module.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

constexpr UINT_PTR kLookForTheWord = 1;
std::string g_word;

INT_PTR CALLBACK NoteProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

INT_PTR CALLBACK ReportProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  SetFocus(GetDlgItem(dialog, IDC_CHECK));
  return FALSE;
}

LRESULT CALLBACK NoticeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(RGB(peer_notice::kRed, peer_notice::kGreen, peer_notice::kBlue));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
  return 0;
}

void ShowNoticeAndPause() {
  WNDCLASSA noticeClass{};
  noticeClass.lpfnWndProc = NoticeProc;
  noticeClass.lpszClassName = "PeerNotice";
  RegisterClass(&noticeClass);
  HWND notice = CreateWindowEx(WS_EX_NOACTIVATE, "PeerNotice", "Notiz", WS_POPUP | WS_CAPTION, peer_notice::kLeft,
                               peer_notice::kTop, peer_notice::kWidth, peer_notice::kHeight, nullptr, nullptr, nullptr,
                               nullptr);
  ShowWindow(notice, SW_SHOWNOACTIVATE);
  RedrawWindow(notice, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(INFINITE);
}

INT_PTR CALLBACK DialogBesideANotice(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) SetTimer(dialog, kLookForTheWord, 50, nullptr);
  if (message != WM_TIMER || wParam != kLookForTheWord || !std::filesystem::exists(g_word)) return FALSE;
  KillTimer(dialog, kLookForTheWord);
  ShowNoticeAndPause();
  return TRUE;
}

INT_PTR CALLBACK ClosedByEscape(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND || LOWORD(wParam) != IDCANCEL) return FALSE;
  EndDialog(dialog, IDCANCEL);
  return TRUE;
}

LRESULT CALLBACK KeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
  if (message == WM_KEYDOWN && wParam == VK_F5) std::ofstream(g_word) << "F5";
  return DefWindowProc(window, message, wParam, lParam);
}

// The first window that F5 reaches, written down.
void NoteF5In(const char* where) {
  if (!std::filesystem::exists(g_word)) std::ofstream(g_word) << where;
}

LRESULT CALLBACK FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_F5) NoteF5In("field");
  return DefWindowProc(window, message, wParam, lParam);
}

std::string g_folder;

void AskForAFile(HWND owner) {
  char file[MAX_PATH] = "Liste.txt";
  OPENFILENAME dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = "Text (*.txt)\0*.txt\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrInitialDir = g_folder.c_str();
  dialog.lpstrTitle = "Liste speichern";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  GetSaveFileName(&dialog);
}

// A window of the platform's default behaviour: its activation gives the
// keys to itself, not to its field.
LRESULT CALLBACK FieldsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && wParam == VK_F5) NoteF5In("window");
  if (message == WM_APP) AskForAFile(window);
  return DefWindowProc(window, message, wParam, lParam);
}

void RegisterPeerClass(const char* name, WNDPROC procedure, int colour) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.lpszClassName = name;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1));
  RegisterClass(&windowClass);
}

int RunUntilEnded() {
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
  return 0;
}

int ShowKeysWindow(HMODULE program, bool withDialog) {
  RegisterPeerClass("PeerKeys", KeysProc, COLOR_WINDOW);
  HWND window = CreateWindowEx(0, "PeerKeys", "Tasten", WS_OVERLAPPEDWINDOW, 100, 100, 500, 400, nullptr, nullptr,
                               program, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);
  if (withDialog && DialogBoxParam(program, MAKEINTRESOURCE(IDD_ALL), window, ClosedByEscape, 0) == -1) return 1;
  return RunUntilEnded();
}

// The window with its field, which has the keys as the window asks for a file.
int ShowFieldsAndAsk(HMODULE program) {
  RegisterPeerClass("PeerFields", FieldsProc, COLOR_WINDOW);
  RegisterPeerClass("PeerField", FieldProc, COLOR_BTNFACE);
  HWND window = CreateWindowEx(0, "PeerFields", "Felder", WS_OVERLAPPEDWINDOW, 100, 100, 500, 400, nullptr, nullptr,
                               program, nullptr);
  if (!window) return 1;
  HWND field = CreateWindowEx(0, "PeerField", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 20, 200, 24, window, nullptr,
                              program, nullptr);
  ShowWindow(window, SW_SHOW);
  SetFocus(field);
  PostMessage(window, WM_APP, 0, 0);
  return RunUntilEnded();
}

}  // namespace

int main(int argc, char** argv) {
  HMODULE program = GetModuleHandle(nullptr);
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "keys") {
    g_word = argv[2];
    return ShowKeysWindow(program, argc == 4 && std::string(argv[3]) == "dialog");
  }
  if (argc == 4 && std::string(argv[1]) == "save") {
    g_word = argv[2];
    g_folder = argv[3];
    return ShowFieldsAndAsk(program);
  }
  if (argc == 2 && std::string(argv[1]) == "dialog") {
    if (DialogBoxParam(program, MAKEINTRESOURCE(IDD_ALL), nullptr, ClosedByEscape, 0) == -1) return 1;
    return RunUntilEnded();
  }
  if (argc == 3 && std::string(argv[1]) == "notice") {
    g_word = argv[2];
    return DialogBoxParam(program, MAKEINTRESOURCE(IDD_ALL), nullptr, DialogBesideANotice, 0) == -1 ? 1 : 0;
  }
  HWND note = CreateDialogParam(program, MAKEINTRESOURCE(IDD_PLAIN), nullptr, NoteProc, 0);
  if (!note) return 1;
  ShowWindow(note, SW_SHOW);
  BringWindowToTop(note);
  return DialogBoxParam(program, MAKEINTRESOURCE(IDD_ALL), nullptr, ReportProc, 0) == -1 ? 1 : 0;
}
