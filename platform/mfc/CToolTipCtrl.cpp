/*
 * Wraps the common tool-tip control: each member builds a TOOLINFO or puts its values in a TTM_
 * message to the control's window. ToolInfoOf names a tool either by a whole window (id 0) or by a
 * window and an id, and every per-tool call keys on that record. From construction to destruction,
 * every object, created or not, sits in a process-wide list guarded by a mutex. PopThreadTips uses
 * that list to find the visible tips of the calling thread and hide them.
 */
#include "mfc/CToolTipCtrl.h"

#include <mutex>
#include <vector>

#include "mfc/CWinApp.h"
#include "win32/CrossProcess.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// Every control, so that a key or a press anywhere in a thread can end the tips it shows.
struct Controls {
  std::mutex mutex;
  std::vector<CToolTipCtrl*> all;
};

Controls& TheControls() {
  // Allocated once and never freed, so the list outlives any control destroyed while the program
  // exits.
  static auto* controls = new Controls;
  return *controls;
}

}  // namespace

CToolTipCtrl::CToolTipCtrl() {
  Controls& controls = TheControls();
  std::lock_guard<std::mutex> lock(controls.mutex);
  controls.all.push_back(this);
}

CToolTipCtrl::~CToolTipCtrl() {
  Controls& controls = TheControls();
  std::lock_guard<std::mutex> lock(controls.mutex);
  // Removes every entry equal to this, so a destroyed control is never visited.
  std::erase(controls.all, this);
}

void CToolTipCtrl::PopThreadTips() {
  std::vector<HWND> shown;
  {
    Controls& controls = TheControls();
    std::lock_guard<std::mutex> lock(controls.mutex);
    // Gathers only visible windows that belong to the calling thread; the handles are copied so
    // the lock is released before any message is sent.
    for (const CToolTipCtrl* control : controls.all)
      if (control->m_hWnd && ::IsWindowVisible(control->m_hWnd) &&
          ::GetWindowThreadProcessId(control->m_hWnd, nullptr) == ::GetCurrentThreadId())
        shown.push_back(control->m_hWnd);
  }
  // Outside the lock: the owners hear TTN_POP and may make or end controls.
  for (HWND tip : shown) ::SendMessage(tip, TTM_POP, 0, 0);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // Registers the common control classes before the tool-tip class is used.
  InitCommonControls();
  // A topmost popup with no size; the control places and sizes itself when it shows a tip.
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0,
                  parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

TOOLINFO CToolTipCtrl::ToolInfoOf(CWnd* window, UINT_PTR id) {
  TOOLINFO info{};
  info.cbSize = sizeof info;
  HWND handle = window ? window->GetSafeHwnd() : nullptr;
  // Id 0: the tool is the window itself, so the record names the window's parent as owner and
  // carries the window's handle as the id, flagged TTF_IDISHWND.
  if (id == 0) {
    info.hwnd = ::GetParent(handle);
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(handle);
  } else {
    // Otherwise the window owns the tool and the id picks out which one.
    info.hwnd = handle;
    info.uId = id;
  }
  return info;
}

void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id) {
  if (!window) return FALSE;
  TOOLINFO info = ToolInfoOf(window, id);
  // Without a rectangle, the record's rectangle stays zeroed.
  if (rect) info.rect = *rect;
  // The default LPSTR_TEXTCALLBACK makes the control ask for the text with TTN_NEEDTEXT when it
  // shows the tip.
  info.lpszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* window, UINT textId, LPCRECT rect, UINT_PTR id) {
  if (!window) return FALSE;
  TOOLINFO info = ToolInfoOf(window, id);
  if (rect) info.rect = *rect;
  // The text is a string resource: the resource module together with the MAKEINTRESOURCE id lets
  // the control load it itself.
  info.hinst = AfxGetResourceHandle();
  info.lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(textId));
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id) {
  TOOLINFO info = ToolInfoOf(window, id);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& info, CWnd* window, UINT_PTR id) const {
  // The record is rebuilt from window and id, so the control looks the tool up by them and writes
  // the tool's details back into info.
  info = ToolInfoOf(window, id);
  return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFO info) { SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(info)); }

void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR id, LPCRECT rect) {
  TOOLINFO info = ToolInfoOf(window, id);
  if (rect) info.rect = *rect;
  SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR id) {
  TOOLINFO info = ToolInfoOf(window, id);
  info.lpszText = const_cast<LPSTR>(text);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR id) const {
  char buffer[80] = {};
  TOOLINFO info = ToolInfoOf(window, id);
  info.lpszText = buffer;
  // The control copies the tool's text into the local buffer, which is then taken into text.
  SendMessage(TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&info));
  text = buffer;
}

BOOL CToolTipCtrl::HitTest(CWnd* window, CPoint point, LPTOOLINFO info) const {
  // With no window or no output record, nothing is tested.
  if (!window || !info) return FALSE;
  TTHITTESTINFO hit{};
  hit.hwnd = window->GetSafeHwnd();
  hit.pt = point;
  hit.ti.cbSize = sizeof(TOOLINFO);
  if (!SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))) return FALSE;
  *info = hit.ti;
  return TRUE;
}

void CToolTipCtrl::RelayEvent(LPMSG message) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message)); }

// For TTDT_AUTOMATIC the whole delay goes in lParam.
void CToolTipCtrl::SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(delay)); }

void CToolTipCtrl::SetDelayTime(DWORD which, int time) {
  // Only the low 16 bits of time are sent, in the low word of lParam.
  SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(static_cast<WORD>(time), 0));
}

int CToolTipCtrl::GetDelayTime(DWORD which) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, which)); }
int CToolTipCtrl::SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(SendMessage(TTM_GETMAXTIPWIDTH)); }
void CToolTipCtrl::SetTipBkColor(COLORREF color) { SendMessage(TTM_SETTIPBKCOLOR, color); }
void CToolTipCtrl::SetTipTextColor(COLORREF color) { SendMessage(TTM_SETTIPTEXTCOLOR, color); }
COLORREF CToolTipCtrl::GetTipBkColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPBKCOLOR)); }
COLORREF CToolTipCtrl::GetTipTextColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPTEXTCOLOR)); }
// Hides the tip this control is showing, if any.
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
void CToolTipCtrl::Update() { SendMessage(TTM_UPDATE); }
