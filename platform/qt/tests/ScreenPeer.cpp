// A program that the screens test starts from a window of its own, to see
// where a started program opens its windows when it gives them no place. It
// opens a window at the default place at once ("Gleich") and makes another
// there hidden ("Danach"); when that one hears WM_APP it shows it and opens
// a window centred as for no owner ("Mitte"); at WM_APP + 1 it opens one more
// at the default place ("Dazu"). It ends when a window closes.
#include "ipc/CrossProcessWindows.h"
#include "win32/Monitors.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

constexpr SIZE kCentred{200, 100};

LRESULT CALLBACK PeerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ShowWindow(window, SW_SHOW);
    const RECT area = layer::CentringArea(nullptr);
    CreateWindowEx(0, "ScreenPeer", "Mitte", WS_POPUP | WS_VISIBLE,
                   area.left + (area.right - area.left - kCentred.cx) / 2,
                   area.top + (area.bottom - area.top - kCentred.cy) / 2, kCentred.cx, kCentred.cy, nullptr, nullptr,
                   nullptr, nullptr);
    return 0;
  }
  if (message == WM_APP + 1) {
    CreateWindowEx(0, "ScreenPeer", "Dazu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0, 300, 200, nullptr,
                   nullptr, nullptr, nullptr);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main() {
  if (!layer::ipc::StartCrossProcessWindows()) return 2;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PeerProcedure;
  windowClass.lpszClassName = "ScreenPeer";
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClass(&windowClass);
  const HWND later = CreateWindowEx(0, "ScreenPeer", "Danach", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 300, 200,
                                    nullptr, nullptr, nullptr, nullptr);
  const HWND atOnce = CreateWindowEx(0, "ScreenPeer", "Gleich", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                                     300, 200, nullptr, nullptr, nullptr, nullptr);
  if (!later || !atOnce) return 3;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  return 0;
}
