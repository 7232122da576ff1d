/*
 * Binds window handles to their CWnd objects and routes each window's messages through them. A
 * shared permanent map holds the objects that own their windows; a per-thread temporary map holds
 * short-lived wrappers for handles no object owns, and FromHandle hands out one or the other.
 * CreateEx installs a creation hook that binds the object before the window's first message and
 * puts AfxWndProc in front of the class's procedure. AfxWndProc finds the object, pushes the
 * message on a per-thread frame stack that Default() reads, and dispatches it through WindowProc,
 * OnWndMsg and the message map. On WM_NCDESTROY it detaches the object, and ends the loop if that
 * was the thread's main window.
 */
#include "mfc/CWnd.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "mfc/CCmdUI.h"
#include "mfc/CWinApp.h"
#include "mfc/CWinThread.h"
#include "mfc/TemporaryMap.h"
#include "win32/CrossProcess.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_QUERYENDSESSION()
  ON_WM_ENDSESSION()
END_MESSAGE_MAP()

namespace {

// Guards Permanent(); readers take it only when their thread's cached answer is stale.
std::mutex permanentMutex;
// Counts the changes of the map below, so that a thread's last answer is
// known to hold while it has not moved.
std::atomic<unsigned> permanentChanges{0};
// Made once on the heap and never destroyed, so windows that go while static objects are torn down
// still find a map.
std::map<HWND, CWnd*>& Permanent() {
  static auto* permanent = new std::map<HWND, CWnd*>;
  return *permanent;
}

// One map per thread. The callback empties a wrapper's handle; with m_hWnd null, ~CWnd neither
// destroys nor detaches a window the wrapper never owned.
TemporaryMap<HWND, CWnd>& Temporary() {
  static thread_local TemporaryMap<HWND, CWnd> temporary([](CWnd& wrapper) { wrapper.m_hWnd = nullptr; });
  return temporary;
}

// The object whose window is being created on this thread; the creation
// hook binds it to the new window before the window's first message.
thread_local CWnd* creating = nullptr;

// The messages being handled on this thread, each in the frame of its
// window procedure, innermost first; Default() answers the innermost.
struct MessageFrame {
  // The message as AfxWndProc got it; only hwnd, message, wParam and lParam are filled, time and
  // pt stay zero.
  MSG message;
  // The frame of the message whose handling sent this one; null at the outermost.
  const MessageFrame* outer;
};
// Read and written for every message: in the thread's static block, with
// the other values every message reads. Every program that loads plug-ins
// links the class library, so it is loaded at the program's start and never
// first by a plug-in, which would find no room for them.
[[gnu::tls_model("initial-exec")]] thread_local const MessageFrame* current = nullptr;

}  // namespace

// Only the bound object destroys its window; a wrapper, or an object whose handle was since bound
// to another, only lets go. Destroying sends WM_NCDESTROY, where AfxWndProc already detaches, so
// the second test then finds m_hWnd null.
CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
  if (m_hWnd) Detach();
}

// Example: the count is 5 and this thread last found A at count 5, so asking for A again takes no
// lock; Attach of B makes it 6, and the next lookup of A takes the lock and searches. The first
// lookup on a thread always searches, since changes starts at ~0u.
CWnd* CWnd::FromHandlePermanent(HWND window) {
  // Every message a window gets asks for its object: a thread's last answer
  // is kept while no window was bound or let go since.
  struct Answer {
    HWND window = nullptr;
    CWnd* object = nullptr;
    unsigned changes = ~0u;
  };
  [[gnu::tls_model("initial-exec")]] thread_local Answer last;
  // Acquire pairs with the release increments in Attach and Detach.
  const unsigned changes = permanentChanges.load(std::memory_order_acquire);
  if (last.window == window && last.changes == changes) return last.object;
  std::lock_guard<std::mutex> lock(permanentMutex);
  auto found = Permanent().find(window);
  CWnd* object = found == Permanent().end() ? nullptr : found->second;
  // Read under the lock, where every change is made, so the stored count belongs to exactly the
  // map state just searched.
  last = Answer{window, object, permanentChanges.load(std::memory_order_relaxed)};
  return object;
}

// Null for null. A handle with no bound object gets a wrapper from this thread's temporary map,
// the same one on each call until DeleteTempMap, which CWinThread runs at idle and at thread end;
// a caller must not keep it longer.
CWnd* CWnd::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(window)) return permanent;
  return Temporary().Find(window, [window] {
    auto* wrapper = new CWnd;
    wrapper->m_hWnd = window;
    return wrapper;
  });
}

void CWnd::DeleteTempMap() {
  Temporary().Clear();
}

// Binding a handle already bound replaces the entry; the earlier object keeps its m_hWnd. The
// count change makes every thread's cached answer stale.
BOOL CWnd::Attach(HWND window) {
  if (!window) return FALSE;
  m_hWnd = window;
  std::lock_guard<std::mutex> lock(permanentMutex);
  Permanent()[window] = this;
  permanentChanges.fetch_add(1, std::memory_order_release);
  return TRUE;
}

// Erases the entry only if it still names this object, so a later binding of the same handle
// survives. Returns the handle that was held, or null.
HWND CWnd::Detach() {
  HWND window = m_hWnd;
  if (window) {
    std::lock_guard<std::mutex> lock(permanentMutex);
    auto found = Permanent().find(window);
    if (found != Permanent().end() && found->second == this) Permanent().erase(found);
    permanentChanges.fetch_add(1, std::memory_order_release);
  }
  m_hWnd = nullptr;
  return window;
}

// The creation hook: binds the object being created to its new window and
// takes the window's messages over, keeping the class's procedure for the
// default handling.
void CWnd::BindCreatedWindow(HWND window) {
  // Taking creating and clearing it means only the first window made under the hook is bound;
  // windows created while that one handles its creation messages are not bound to the same object.
  CWnd* object = creating;
  if (!object) return;
  creating = nullptr;
  object->Attach(window);
  WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
  // A class registered with AfxWndProc already lands here; m_pfnSuper stays as it was and default
  // handling goes to ::DefWindowProc.
  if (proc == AfxWndProc) return;
  object->m_pfnSuper = proc;
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
}

// Binds an existing window. If its procedure already was AfxWndProc, m_pfnSuper is left alone:
// pointing it at AfxWndProc would make DefWindowProc call back into AfxWndProc without end.
BOOL CWnd::SubclassWindow(HWND window) {
  if (!::IsWindow(window) || !Attach(window)) return FALSE;
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (old != AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

// The class name is made from the four values, so equal arguments share one class, registered
// once. Example: style 0x3, cursor 0x20, brush 0x6, no icon give "Afx:3:20:6:0".
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::map<std::string, std::string> names;
  static std::mutex mutex;
  // The longest name, prefix, four hex numbers, three colons and terminator, needs 64 bytes.
  char name[96];
  std::snprintf(name, sizeof name, "Afx:%x:%lx:%lx:%lx", classStyle, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(cursor)),
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(background)),
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(icon)));
  std::lock_guard<std::mutex> lock(mutex);
  auto found = names.find(name);
  if (found != names.end()) return found->second.c_str();
  WNDCLASSA windowClass{};
  windowClass.style = classStyle;
  windowClass.lpfnWndProc = AfxWndProc;
  windowClass.hCursor = cursor;
  windowClass.hbrBackground = background;
  windowClass.hIcon = icon;
  windowClass.lpszClassName = name;
  RegisterClass(&windowClass);
  // Returns the map's copy: name is a local buffer, while a std::map element keeps its place, so
  // the pointer lasts as long as the program.
  return names.emplace(name, name).first->second.c_str();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& create) {
  if (!create.lpszClass)
    create.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, LPVOID param) {
  // CREATESTRUCT lists its fields in reverse of CreateWindowEx's arguments; hInstance stays null.
  CREATESTRUCT create{param, nullptr, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                      className, exStyle};
  if (!PreCreateWindow(create)) return FALSE;
  // Saved and put back so a CreateEx reached before an enclosing creation's hook has run leaves
  // that creation's object waiting.
  CWnd* outer = creating;
  creating = this;
  // The hook is installed for this one call; the previous hook is restored after, whether or not
  // the window was made.
  layer::CreationHook previous = layer::SetCreationHook(&CWnd::BindCreatedWindow);
  HWND window = ::CreateWindowEx(create.dwExStyle, create.lpszClass, create.lpszName, static_cast<DWORD>(create.style),
                                 create.x, create.y, create.cx, create.cy, create.hwndParent, create.hMenu,
                                 create.hInstance, create.lpCreateParams);
  layer::SetCreationHook(previous);
  creating = outer;
  return window != nullptr;
}

// For a creation the caller makes itself: BeginBinding before, EndBinding after. EndBinding clears
// creating rather than restoring it, so the pair does not nest.
layer::CreationHook CWnd::BeginBinding(CWnd* object) {
  creating = object;
  return layer::SetCreationHook(&CWnd::BindCreatedWindow);
}

void CWnd::EndBinding(layer::CreationHook previous) {
  creating = nullptr;
  layer::SetCreationHook(previous);
}

// Always a child window; the id goes in as the menu argument. Example: rect {10,20,110,70} gives x
// 10, y 20, width 100, height 50.
BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = CWnd::FromHandlePermanent(window);
  // A window with no bound object, such as one already detached, gets only the default handling.
  if (!object) return ::DefWindowProc(window, message, wParam, lParam);
  MessageFrame frame{};
  frame.message.hwnd = window;
  frame.message.message = message;
  frame.message.wParam = wParam;
  frame.message.lParam = lParam;
  // The frame lives on this call's stack; a message sent while this one is handled pushes its own
  // frame, and restoring outer afterwards makes Default() answer this one again.
  frame.outer = current;
  current = &frame;
  LRESULT result = object->WindowProc(message, wParam, lParam);
  current = frame.outer;
  // Checked after WindowProc, so the handlers still saw the bound window. Nothing here touches
  // object after PostNcDestroy.
  if (message == WM_NCDESTROY) {
    // The window is gone: the object lets go of it, and a program whose
    // main window it was comes to its end.
    object->Detach();
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == object) {
      thread->m_pMainWnd = nullptr;
      // GetMessage then returns zero, PumpMessage returns FALSE and Run returns ExitInstance's
      // result, taken from the quit message's wParam, 0.
      PostQuitMessage(0);
    }
    object->PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// A handled WM_COMMAND answers 1. Other messages are looked up in the message map by message
// alone, with zero code and id; the entry's function gets the raw wParam and lParam and its return
// is the result.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  const AFX_MSGMAP_ENTRY* entry = FindEntry(message, 0, 0);
  if (!entry) return FALSE;
  *result = entry->pfn(this, wParam, lParam);
  return TRUE;
}

// lParam 0 means no control sent it: a menu entry (code 0) or an accelerator (code 1), both made
// CN_COMMAND. A disabled command returns TRUE, as handled, so it does not reach the default
// handling either. A control's notification keeps its own code.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  if (lParam == 0) {
    // A menu entry or an accelerator (code 1) is one command; one whose
    // update handler disables it is not carried out, whatever sent it.
    if (!CCmdUI::IsCommandEnabled(this, id)) return TRUE;
    code = CN_COMMAND;
  }
  return OnCmdMsg(id, code, wParam, lParam, nullptr);
}

// Notifications are routed by the sender's id with code -1; a null header is left unhandled.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  return OnCmdMsg(static_cast<UINT>(header->idFrom), -1, wParam, lParam, result);
}

// Chains to the procedure AfxWndProc replaced, if any, so a subclassed control keeps its
// behaviour.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Forwards the innermost message on this thread, the one whose handler is calling; outside any
// message it does nothing and returns 0.
LRESULT CWnd::Default() {
  if (!current) return 0;
  const MSG& msg = current->message;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// These may return a temporary wrapper: it is valid only until the next idle time.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
BOOL CWnd::IsChild(const CWnd* window) const { return window && ::IsChild(m_hWnd, window->m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

namespace {

// Example: style 0x0F, remove 0x03, add 0x10 gives 0x1C. An unchanged style returns FALSE without
// any repositioning; nonzero flags (a frame change, say) apply through SetWindowPos without
// moving, sizing, reordering or activating.
BOOL ModifyStyleBits(HWND window, int index, DWORD remove, DWORD add, UINT flags) {
  DWORD style = static_cast<DWORD>(GetWindowLong(window, index)), changed = (style & ~remove) | add;
  if (style == changed) return FALSE;
  SetWindowLong(window, index, static_cast<LONG>(changed));
  if (flags) ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyStyleBits(m_hWnd, GWL_STYLE, remove, add, flags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR text, int size) const { return ::GetWindowText(m_hWnd, text, size); }
void CWnd::GetWindowText(CString& text) const {
  int length = ::GetWindowTextLength(m_hWnd);
  // Zero-filled with room for the terminator, so a window with no text yields an empty string.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  ::GetWindowText(m_hWnd, buffer.data(), length + 1);
  text = buffer.data();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}
BOOL CWnd::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const { return ::GetWindowPlacement(m_hWnd, placement); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) { return ::SetWindowPlacement(m_hWnd, placement); }
void CWnd::ScrollWindow(int dx, int dy, LPCRECT scroll, LPCRECT clip) { ::ScrollWindow(m_hWnd, dx, dy, scroll, clip); }

// Unbound children are skipped when permanentOnly is set. A child's children are visited only if
// it still is a window after its message, which its handler may have destroyed; an unbound child
// is walked through a temporary wrapper.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL permanentOnly) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CWnd* object = FromHandlePermanent(child);
    if (object || !permanentOnly) ::SendMessage(child, message, wParam, lParam);
    if (deep && ::GetWindow(child, GW_CHILD) && ::IsWindow(child)) {
      CWnd* wrapper = object ? object : FromHandle(child);
      wrapper->SendMessageToDescendants(message, wParam, lParam, deep, permanentOnly);
    }
  }
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// A RECT is two POINTs, left-top then right-bottom, so each corner converts in place.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

// Walks up from the given parent, else the main window, to a non-child window. root is the top of
// its parent chain; the loop stops if a window is its own parent. With no parent given, the owner
// becomes its last active popup. A root other than the owner that was enabled is disabled and
// reported through top, for the caller to enable again.
HWND CWnd::GetSafeOwner_(HWND parent, HWND* top) {
  HWND owner = parent;
  if (!owner) {
    CWnd* main = AfxGetMainWnd();
    owner = main ? main->m_hWnd : nullptr;
  }
  while (owner && (::GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
  HWND root = owner;
  for (HWND up = ::GetParent(owner); up && up != owner; up = ::GetParent(up)) root = up;
  if (!parent && owner) owner = ::GetLastActivePopup(owner);
  if (top) {
    *top = nullptr;
    if (root && root != owner && ::IsWindowEnabled(root)) {
      ::EnableWindow(root, FALSE);
      *top = root;
    }
  }
  return owner;
}
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int min, int max, BOOL redraw) { ::SetScrollRange(m_hWnd, bar, min, max, redraw); }
void CWnd::GetScrollRange(int bar, LPINT min, LPINT max) const { ::GetScrollRange(m_hWnd, bar, min, max); }
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
  if (!info) return FALSE;
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  return TRUE;
}
// fMask tells the system which fields to fill, so it is set before asking.
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
  if (!info) return FALSE;
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
BOOL CWnd::EnableScrollBar(int bar, UINT arrows) { return ::EnableScrollBar(m_hWnd, static_cast<UINT>(bar), arrows); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  // The CDC lets go of the handle once it is released, so it no longer names a freed device
  // context.
  int released = ::ReleaseDC(m_hWnd, dc->m_hDC);
  dc->Detach();
  return released;
}
CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint) { return CDC::FromHandle(::BeginPaint(m_hWnd, paint)); }
void CWnd::EndPaint(LPPAINTSTRUCT paint) {
  // Looked up while the paint's handle is still live, and let go of after EndPaint.
  CDC* dc = CDC::FromHandle(paint->hdc);
  ::EndPaint(m_hWnd, paint);
  if (dc) dc->Detach();
}
void CWnd::SetFont(CFont* font, BOOL redraw) {
  // A null font sends a null handle.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// The default handlers pass the message on to the default handling.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
// Agrees to the session's end without asking the default handling.
BOOL CWnd::OnQueryEndSession() { return TRUE; }

void CWnd::OnEndSession(BOOL ending) {
  CWinApp* app = AfxGetApp();
  // Only the application's main window acts, and only when the session really ends.
  if (!ending || !app || app->m_pMainWnd != this) return;
  app->CloseAllDocuments(TRUE);
  // A main window that no document took with it goes as at a normal end,
  // before the exit: what its end keeps (its place, say) is there to be
  // saved. Gone with its window, the object is touched no more.
  if (app->m_pMainWnd == this) DestroyWindow();
  app->ExitInstance();
}
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
// The default hit-test answer is returned unchanged.
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnChildActivate() { Default(); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
