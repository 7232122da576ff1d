/*
 * Implements the platform's class and window functions on top of the layer's window table: a
 * registry of classes keyed by upper-cased name, creation and destruction with their message
 * sequences, and the queries and setters of window state. CreateWindowEx enters the window into
 * the table before sending any message so that hooks and handlers can address it, then sends
 * WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE and checks after each one that the window still exists.
 * DestroyWindow hides the window, destroys the windows it owns, sends WM_DESTROY top-down and
 * WM_NCDESTROY bottom-up, and only then removes the records. Many queries answer for windows of
 * other programs from the facts RemoteFactsOf gives. GetSystemMetrics and GetSysColor answer from
 * fixed values, with screen sizes taken from the window host when one is installed.
 */
#include "win32/UserWindows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "win32/Codepage.h"
#include "win32/CrossProcess.h"
#include "win32/Errors.h"
#include "win32/Monitors.h"
#include "win32/SessionEnd.h"
#include "win32/UserMessages.h"
#include "win32/UserInternal.h"
#include "win32/UserWindowTable.h"
#include "win32/WindowHost.h"

#ifndef ERROR_TLW_WITH_WSCHILD
// Defined here only when the platform headers in use do not define it.
#define ERROR_TLW_WITH_WSCHILD 1406L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif

using layer::Window;
using layer::WindowOf;

namespace {

// Guards the class map; UnregisterClass takes the window table's lock while holding this one.
std::mutex classMutex;
std::map<std::string, std::shared_ptr<layer::WindowClassRecord>>& Classes() {
  // Allocated once and never freed, like the window table, so that late static users still find
  // it.
  static auto* classes = new std::map<std::string, std::shared_ptr<layer::WindowClassRecord>>;
  return *classes;
}

std::string ClassKey(LPCSTR name) {
  // An atom given in place of a name becomes "#" followed by its number, the same key at
  // registration and at lookup.
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  std::string key(name);
  // Upper-casing through code page 1252 makes lookups case-insensitive: "Button" and "BUTTON" find
  // the same class.
  for (char& c : key) c = static_cast<char>(layer::Cp1252ToUpper(static_cast<unsigned char>(c)));
  return key;
}

ATOM AtomOf(const std::string& key) {
  // Class atoms are in the range the platform uses for them.
  return static_cast<ATOM>(0xC000 + std::hash<std::string>{}(key) % 0x3FFF);
}

std::shared_ptr<layer::WindowClassRecord> FindClass(LPCSTR name) {
  if (!name) return nullptr;
  std::lock_guard<std::mutex> lock(classMutex);
  auto found = Classes().find(ClassKey(name));
  return found == Classes().end() ? nullptr : found->second;
}

layer::CreationHook& CurrentCreationHook() {
  // One hook per thread; SetCreationHook swaps it and returns the old one so that callers can
  // restore it.
  thread_local layer::CreationHook hook = nullptr;
  return hook;
}

// A text into a caller's buffer of size bytes, cut to fit; its length.
int CopyCut(std::string_view text, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // One byte is always kept for the terminator. Example: "Hello" into a buffer of 4 stores "Hel"
  // and returns 3.
  std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// What GetWindowLong answers for another program's window.
LONG_PTR RemoteWindowLong(const layer::RemoteWindowFacts& facts, int index) {
  switch (index) {
    case GWL_USERDATA: return facts.userData;
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(facts.parent);
    case GWL_STYLE:
      // Built only from the three facts known about the other program's window; every other style
      // bit reads as clear.
      return static_cast<LONG>((facts.visible ? WS_VISIBLE : 0) | (facts.enabled ? 0 : WS_DISABLED) |
                               (facts.iconic ? WS_MINIMIZE : 0));
    default:
      SetLastError(ERROR_ACCESS_DENIED);  // its memory is not this program's
      return 0;
  }
}

bool IsOverlapped(DWORD style) { return !(style & (WS_CHILD | WS_POPUP)); }

void SendDestroy(HWND handle) {
  auto window = layer::Windows().Find(handle);
  if (!window) return;
  // Set first, so that a DestroyWindow called from a handler during destruction returns at once.
  window->destroying = true;
  // Activation moves on and capture is released before WM_DESTROY, so the window no longer holds
  // them while it tears down.
  if (handle == GetActiveWindow()) layer::ActivateOtherWindow(handle);
  if (GetCapture() == handle) ReleaseCapture();
  if (!layer::IsOwnWindow(handle)) return;
  SendMessage(handle, WM_DESTROY, 0, 0);
  // The parent hears WM_DESTROY before its children. The loop walks a copy because handlers may
  // change children while it runs.
  for (HWND child : std::vector<HWND>(window->children)) SendDestroy(child);
}

void SendNcDestroy(HWND handle) {
  auto window = layer::Windows().Find(handle);
  if (!window) return;
  // Children first, so each parent hears WM_NCDESTROY last and its record goes after theirs.
  for (HWND child : std::vector<HWND>(window->children)) SendNcDestroy(child);
  SendMessage(handle, WM_NCDESTROY, 0, 0);
  layer::ForgetInputOf(handle);
  layer::ForgetWindowMessages(handle);
  if (auto* host = layer::InstalledWindowHost()) host->WindowDestroyed(handle);
  // The record leaves the table only after WM_NCDESTROY, so the window procedure can still find
  // its window while handling it.
  layer::Windows().Remove(handle);
}

// The screen a top-level window at the default place opens on: its owner's;
// without one, the opening screen once the window shows; until then the
// screen of the program's front window, else the primary one (asking the
// starting program is left to the first show, when the program that starts
// this one may not be at its loop yet).
MONITORINFO DefaultScreenOf(const Window& window, bool shownAtOnce) {
  HMONITOR monitor = window.parent ? MonitorFromWindow(window.parent, MONITOR_DEFAULTTONEAREST)
                     : shownAtOnce ? layer::OpeningMonitor()
                                   : layer::FrontWindowMonitor();
  if (!monitor) monitor = MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfo(monitor, &info);
  return info;
}

// Creation moves and sizes a window as the platform does: default places
// for CW_USEDEFAULT, and the limits of WM_GETMINMAXINFO for framed windows.
void PlaceNewWindow(Window& window, bool shownAtOnce, int& x, int& y, int& width, int& height) {
  bool child = window.IsChild();
  // Only x and width are checked for CW_USEDEFAULT; y and height follow them.
  const bool defaultPlace = x == CW_USEDEFAULT, defaultSize = width == CW_USEDEFAULT;
  if (!child && (defaultPlace || defaultSize)) {
    const MONITORINFO screen = DefaultScreenOf(window, shownAtOnce);
    if (defaultPlace) {
      const POINT corner = layer::DefaultCorner(screen.rcWork);
      x = corner.x;
      y = corner.y;
      // Only an ownerless window created hidden waits, so that the opening screen can be asked
      // when it first shows.
      window.awaitsDefaultPlace = !window.parent && !shownAtOnce;
    }
    if (defaultSize) {
      // Three quarters of the monitor; a 1920 by 1080 screen gives 1440 by 810.
      width = (screen.rcMonitor.right - screen.rcMonitor.left) * 3 / 4;
      height = (screen.rcMonitor.bottom - screen.rcMonitor.top) * 3 / 4;
    }
  }
  if (child && defaultPlace) x = y = 0;
  if (child && defaultSize) width = height = 0;
  // Only framed or overlapped windows ask WM_GETMINMAXINFO. The window is already in the table, so
  // QueryMinMaxInfo can address it by handle.
  if ((window.style & WS_THICKFRAME) || IsOverlapped(window.style)) {
    MINMAXINFO info = layer::QueryMinMaxInfo(window.handle);
    width = std::min<int>(width, info.ptMaxTrackSize.x);
    height = std::min<int>(height, info.ptMaxTrackSize.y);
    width = std::max<int>(width, info.ptMinTrackSize.x);
    height = std::max<int>(height, info.ptMinTrackSize.y);
  }
  // The clamp also turns a negative size into 0.
  width = std::clamp(width, 0, 32767);  // the platform's 16-bit coordinates
  height = std::clamp(height, 0, 32767);
}

// An active window enabled again takes back the keys that its disabling
// took (its caller disabled it before a dialog it owns, which ended before
// the caller enabled it again); else it takes them as its activation gives
// them (a frame to its view, a dialog to its control).
void GiveKeysBack(Window& window) {
  // The remembered window is cleared whatever happens next, so it is never given back twice.
  const HWND had = std::exchange(window.focusWhenDisabled, nullptr);
  // The old focus is restored only if it is still the window itself or one of its descendants.
  if (had && (had == window.handle || IsChild(window.handle, had))) SetFocus(had);
  // Without an old focus, or when SetFocus did not give it back, the window itself takes the keys.
  if (!had || GetFocus() != had) SetFocus(window.handle);
}

}  // namespace

namespace layer {

HWND TopLevelOf(HWND handle) {
  auto window = Windows().Find(handle);
  while (window && window->IsChild()) {
    auto parent = Windows().Find(window->parent);
    // A missing parent ends the walk at the last child found, which is then returned.
    if (!parent) break;
    window = parent;
  }
  return window ? window->handle : nullptr;
}

HWND RootOwnerOf(HWND handle) {
  auto window = Windows().Find(TopLevelOf(handle));
  // A chain of owners is short; the bound only guards against a loop.
  for (int step = 0; window && window->parent && step < 64; ++step) {
    auto owner = Windows().Find(window->parent);
    if (!owner) break;
    window = owner;
  }
  return window ? window->handle : nullptr;
}

bool IsOwnedBy(const Window& window, HWND owner) {
  // Children have no owner, and a null owner never matches.
  if (window.IsChild() || !owner) return false;
  auto current = Windows().Find(window.parent);
  // Starts at the direct owner and checks at most 64 links of the chain.
  for (int step = 0; current && step < 64; ++step) {
    if (current->handle == owner) return true;
    current = Windows().Find(current->parent);
  }
  return false;
}

void DestroyThreadWindows(DWORD threadId) {
  for (const auto& window : WindowsOfThread(threadId)) {
    // No messages are sent here: the thread's windows are only marked and dropped from the input,
    // message and host records, then from the table.
    window->destroying = true;
    ForgetInputOf(window->handle);
    ForgetWindowMessages(window->handle);
    if (window->IsChild()) {
      // Unlinks a child from its parent, which may itself be dropped later in the same loop.
      if (auto parent = Windows().Find(window->parent)) std::erase(parent->children, window->handle);
    }
    if (auto* host = InstalledWindowHost()) host->WindowDestroyed(window->handle);
    Windows().Remove(window->handle);
  }
}

void DestroyWindowsAsTheProgramEnds() {
  const DWORD thread = GetCurrentThreadId();
  // The topmost first: a modal box goes before the window it holds disabled.
  for (const auto& window : TopLevelWindows())
    if (window->threadId == thread && IsOwnWindow(window->handle)) DestroyWindow(window->handle);
}

void NotifyHost(HWND window) {
  if (!window) return;
  if (auto* host = InstalledWindowHost()) host->WindowChanged(window);
}

void NotifyParents(HWND child, UINT event, POINT screen) {
  HWND current = child;
  for (;;) {
    auto window = Windows().Find(current);
    // Climbs while each level is a child without WS_EX_NOPARENTNOTIFY and its parent belongs to
    // this program; the first level that fails ends the chain.
    if (!window || !window->IsChild() || (window->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    HWND parent = window->parent;
    if (!parent || !IsOwnWindow(parent)) return;
    // For creation and destruction the high word carries the id of the window at the current
    // level, and lParam always names the original child.
    WPARAM wParam = MAKEWPARAM(event, (event == WM_CREATE || event == WM_DESTROY) ? window->id : 0);
    LPARAM lParam;
    if (event == WM_CREATE || event == WM_DESTROY) {
      lParam = reinterpret_cast<LPARAM>(child);
    } else {
      POINT inParent = screen;
      // Mouse events give the point in each parent's own client coordinates as the chain climbs.
      ScreenToClient(parent, &inParent);
      lParam = MAKELPARAM(inParent.x, inParent.y);
    }
    SendMessage(parent, WM_PARENTNOTIFY, wParam, lParam);
    current = parent;
  }
}

LPARAM ClientSizeParam(const Window& window) {
  RECT client = window.ClientArea();
  return MAKELPARAM(client.right - client.left, client.bottom - client.top);
}

LPARAM ClientOriginParam(const Window& window) {
  RECT client = window.ClientArea();
  // rect is in parent-client coordinates for a child and on the screen for a top-level window, so
  // the origin is too.
  return MAKELPARAM(window.rect.left + client.left, window.rect.top + client.top);
}

WPARAM SizeKind(const Window& window) {
  if (window.minimized) return SIZE_MINIMIZED;
  // A minimized window reports SIZE_MINIMIZED even when it is also marked maximized.
  return window.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

CreationHook SetCreationHook(CreationHook hook) { return std::exchange(CurrentCreationHook(), hook); }

}  // namespace layer

ATOM RegisterClassEx(const WNDCLASSEXA* info) {
  if (!info || !info->lpszClassName || !info->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto record = std::make_shared<layer::WindowClassRecord>();
  // The name is kept as given for display by GetClassName, with atoms spelt as their "#n" key.
  record->name = IS_INTRESOURCE(info->lpszClassName) ? ClassKey(info->lpszClassName) : info->lpszClassName;
  record->style = info->style;
  record->proc = info->lpfnWndProc;
  record->instance = info->hInstance;
  record->cursor = info->hCursor;
  record->background = info->hbrBackground;
  record->icon = info->hIcon;
  record->smallIcon = info->hIconSm;
  // A negative count of extra bytes is taken as none.
  record->windowExtraBytes = std::max(info->cbWndExtra, 0);
  std::string key = ClassKey(info->lpszClassName);
  std::lock_guard<std::mutex> lock(classMutex);
  // A duplicate is found by key, so "button" collides with an existing "BUTTON".
  if (Classes().count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  Classes()[key] = record;
  return AtomOf(key);
}

ATOM RegisterClass(const WNDCLASSA* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // No small icon is passed, so ShownIcon falls back on hIcon for both sizes.
  WNDCLASSEXA extended{sizeof(WNDCLASSEXA), info->style, info->lpfnWndProc, info->cbClsExtra,
                       info->cbWndExtra, info->hInstance, info->hIcon, info->hCursor,
                       info->hbrBackground, info->lpszMenuName, info->lpszClassName, nullptr};
  return RegisterClassEx(&extended);
}

// The instance is ignored: classes are keyed by name alone.
BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  if (!className) return FALSE;
  std::string key = ClassKey(className);
  {
    std::lock_guard<std::mutex> lock(classMutex);
    auto found = Classes().find(key);
    if (found == Classes().end()) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return FALSE;
    }
    // Takes the window table's lock while classMutex is held. A class in use by a window of any
    // thread is kept.
    for (const auto& window : layer::Windows().All()) {
      if (window->windowClass == found->second) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);  // still has windows
        return FALSE;
      }
    }
    Classes().erase(found);
  }
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASSA* info) {
  auto record = FindClass(className);
  if (!record || !info) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *info = WNDCLASSA{record->style, record->proc, 0, record->windowExtraBytes, record->instance, nullptr,
                    record->cursor, record->background, nullptr, className};
  return TRUE;
}

int GetClassName(HWND handle, LPSTR name, int size) {
  // Another program's window answers from its facts before the table is consulted.
  if (auto facts = layer::RemoteFactsOf(handle)) return CopyCut(facts->className, name, size);
  auto window = WindowOf(handle);
  return window ? CopyCut(window->windowClass->name, name, size) : 0;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  auto windowClass = FindClass(className);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  std::shared_ptr<Window> parentWindow;
  if (parent) {
    parentWindow = WindowOf(parent);
    // WindowOf has already set ERROR_INVALID_WINDOW_HANDLE.
    if (!parentWindow) return nullptr;
    // A top-level window is owned by the top-level window of the one it names.
    if (!child) parent = layer::TopLevelOf(parent);
  } else if (child) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // Overlapped windows always have a caption; the state bits come from ShowWindow.
  if (IsOverlapped(style)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  // Kept aside because the bits are stripped from the stored style; ApplyInitialState sets them
  // later, like WS_VISIBLE through ShowWindow.
  DWORD initialState = style & (WS_MINIMIZE | WS_MAXIMIZE);
  auto window = std::make_shared<Window>();
  window->windowClass = windowClass;
  window->proc = windowClass->proc;
  window->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  window->exStyle = exStyle;
  // A window owned by a topmost window is topmost too, so that it is never
  // hidden behind its owner.
  if (!child && parentWindow && (layer::WindowOf(parent)->exStyle & WS_EX_TOPMOST)) window->exStyle |= WS_EX_TOPMOST;
  window->text = windowName ? windowName : "";
  window->parent = parent;
  // For a child the menu argument is its id, and it gets no menu.
  window->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
  window->menu = child ? nullptr : menu;
  window->instance = instance;
  window->threadId = GetCurrentThreadId();
  // The window's extra bytes start zeroed.
  window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtraBytes), 0);
  window->needsSize = IsOverlapped(style);
  // The window gets its handle before any message, so the creation hook, the host and
  // WM_GETMINMAXINFO can all address it.
  HWND handle = layer::Windows().Add(window);
  layer::EnsureQueue();
  if (auto* host = layer::CurrentWindowHost()) host->WindowCreated(handle);
  if (layer::CreationHook hook = CurrentCreationHook()) hook(handle);

  PlaceNewWindow(*window, (style & WS_VISIBLE) != 0, x, y, width, height);
  // Placement may send WM_GETMINMAXINFO, whose handler may destroy the window.
  if (!layer::IsOwnWindow(handle)) return nullptr;
  window->rect = RECT{x, y, x + width, y + height};
  // The client area starts as the whole window until WM_NCCALCSIZE narrows it.
  window->client = RECT{0, 0, width, height};
  window->normal = window->rect;
  window->FitCanvas();
  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    // A window refused by WM_NCCREATE hears only WM_NCDESTROY, never WM_DESTROY.
    SendNcDestroy(handle);
    return nullptr;
  }
  if (!layer::IsOwnWindow(handle)) return nullptr;
  // A child joins its parent's children (at the bottom) once WM_NCCREATE let it live.
  if (child) parentWindow->children.push_back(handle);
  RECT client = window->rect;
  SendMessage(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  if (!layer::IsOwnWindow(handle)) return nullptr;
  // WM_NCCALCSIZE works in the rect's coordinates. Example: a rect of {100,100,400,300} narrowed
  // to {104,123,396,296} gives a client area of {4,23,296,196}.
  OffsetRect(&client, -window->rect.left, -window->rect.top);
  window->client = client;
  // A WM_CREATE result of -1 takes the full destruction path, WM_DESTROY included.
  if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!layer::IsOwnWindow(handle)) return nullptr;  // destroyed while being created
  // Overlapped windows hear their size and place when they are first shown.
  if (!window->needsSize) {
    // WM_SIZE and WM_MOVE are sent now to windows that are not overlapped; overlapped ones hear
    // them when first shown.
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, layer::ClientSizeParam(*window));
    if (layer::IsOwnWindow(handle)) SendMessage(handle, WM_MOVE, 0, layer::ClientOriginParam(*window));
  }
  if (initialState) layer::ApplyInitialState(handle, (initialState & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE);
  if (child && layer::IsOwnWindow(handle)) layer::NotifyParents(handle, WM_CREATE, POINT{});
  // Only shown after the parent has heard of the child, so the window is complete when it appears.
  if ((style & WS_VISIBLE) && layer::IsOwnWindow(handle)) ShowWindow(handle, SW_SHOW);
  return layer::IsOwnWindow(handle) ? handle : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND handle) {
  auto window = WindowOf(handle);
  if (!window) return FALSE;
  // A window is destroyed only by the thread that created it.
  if (window->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);  // a window is destroyed by the thread that made it
    return FALSE;
  }
  // A repeated call during destruction succeeds without doing anything.
  if (window->destroying) return TRUE;
  bool child = window->IsChild();
  if (child) layer::NotifyParents(handle, WM_DESTROY, POINT{});
  if (!layer::IsOwnWindow(handle)) return TRUE;
  if (window->style & WS_VISIBLE) {
    if (child) ShowWindow(handle, SW_HIDE);
    else SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (!layer::IsOwnWindow(handle)) return TRUE;
  }
  // Windows owned by this one go first, as on the platform.
  if (!child) {
    // Only owned windows of the same thread are destroyed; All returns a copy, so the recursion
    // may remove windows while this loop runs.
    for (const auto& other : layer::Windows().All()) {
      if (!other->IsChild() && other->parent == handle && other->threadId == window->threadId)
        DestroyWindow(other->handle);
    }
  }
  SendDestroy(handle);
  // Taken before SendNcDestroy, which drops the window from the table.
  HWND parent = window->parent;
  SendNcDestroy(handle);
  if (child) {
    // The parent's children list is edited last, after all the messages.
    if (auto parentWindow = layer::Windows().Find(parent)) std::erase(parentWindow->children, handle);
  }
  return TRUE;
}

BOOL IsWindow(HWND handle) { return layer::IsOwnWindow(handle) || layer::RemoteFactsOf(handle); }

BOOL IsWindowVisible(HWND handle) {
  if (auto facts = layer::RemoteFactsOf(handle)) return facts->visible;
  auto window = layer::Windows().Find(handle);
  // True only when the window and each of its ancestors are visible and none is minimized.
  return window && layer::IsShownOnScreen(*window);
}

BOOL IsWindowEnabled(HWND handle) {
  if (auto facts = layer::RemoteFactsOf(handle)) return facts->enabled;
  auto window = WindowOf(handle);
  // Only the window's own bit counts; a disabled parent does not make its children report as
  // disabled.
  return window && !(window->style & WS_DISABLED);
}

BOOL IsIconic(HWND handle) {
  if (auto facts = layer::RemoteFactsOf(handle)) return facts->iconic;
  auto window = layer::Windows().Find(handle);
  return window && window->minimized;
}

BOOL IsZoomed(HWND handle) {
  auto window = layer::Windows().Find(handle);
  return window && window->maximized;
}

BOOL IsChild(HWND parent, HWND handle) {
  auto window = layer::Windows().Find(handle);
  // Follows parent links only through child windows, so owners never count and IsChild(h, h) is
  // false.
  while (window && window->IsChild()) {
    if (window->parent == parent) return TRUE;
    window = layer::Windows().Find(window->parent);
  }
  return FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  if (auto* remote = layer::RemoteWindowsFor(handle)) return remote->Enable(handle, enable);
  auto window = WindowOf(handle);
  if (!window) return FALSE;
  BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
  // When nothing changes, the call returns at once with the old state and sends no WM_ENABLE.
  if (static_cast<bool>(wasDisabled) == !enable) return wasDisabled;
  const HWND focus = GetFocus();
  const bool focusInside = focus == handle || IsChild(handle, focus);
  if (!enable) {
    window->style |= WS_DISABLED;
    // The window with focus inside the disabled one is remembered so that GiveKeysBack can return
    // it later.
    window->focusWhenDisabled = focusInside ? focus : nullptr;
    if (focusInside) SetFocus(nullptr);
    if (GetCapture() == handle) ReleaseCapture();
  } else {
    window->style &= ~static_cast<DWORD>(WS_DISABLED);
  }
  SendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  layer::NotifyHost(handle);
  // Focus is given back only when the window is the active one and focus did not already sit
  // inside it.
  if (enable && !focusInside && GetActiveWindow() == handle) GiveKeysBack(*window);
  return wasDisabled;
}


HWND GetParent(HWND handle) {
  if (auto facts = layer::RemoteFactsOf(handle)) return facts->parent;
  auto window = WindowOf(handle);
  // For a top-level window this returns its owner, since parent holds both.
  return window ? window->parent : nullptr;
}

HWND SetParent(HWND handle, HWND parent) {
  auto window = WindowOf(handle);
  if (!window) return nullptr;
  if (parent && !layer::IsOwnWindow(parent)) return nullptr;
  HWND old = window->parent;
  // Only a window with WS_CHILD is unlinked from its old parent's list. The style is never changed
  // here.
  if (window->IsChild()) {
    if (auto oldParent = layer::Windows().Find(old)) std::erase(oldParent->children, handle);
  }
  window->parent = parent;
  // The window comes to the top of its new parent's children.
  if (window->IsChild() && parent) {
    auto& siblings = layer::Windows().Find(parent)->children;
    // Inserting at the front puts the window at the top of the siblings, since children is topmost
    // first.
    siblings.insert(siblings.begin(), handle);
  }
  layer::NotifyHost(handle);
  return old;
}

HWND GetDesktopWindow() { return nullptr; }

HWND GetDlgItem(HWND dialog, int id) {
  auto window = WindowOf(dialog);
  if (!window) return nullptr;
  // Looks through direct children only, topmost first, and returns the first one whose id matches.
  for (HWND child : window->children) {
    auto found = layer::Windows().Find(child);
    if (found && found->id == static_cast<UINT_PTR>(id)) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND handle) {
  auto window = WindowOf(handle);
  return window ? static_cast<int>(window->id) : 0;
}


LONG_PTR GetWindowLongPtr(HWND handle, int index) {
  // A window of this program is found once: styles are asked all the time.
  auto window = handle ? layer::Windows().Find(handle) : nullptr;
  if (!window) {
    if (auto facts = layer::RemoteFactsOf(handle)) return RemoteWindowLong(*facts, index);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWL_USERDATA: return window->userData;
    case GWL_ID: return static_cast<LONG_PTR>(window->id);
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent);
    default: break;
  }
  // Negative indexes not handled above fail here too. Extra bytes need a whole LONG_PTR in range:
  // with 8 extra bytes and an 8-byte LONG_PTR, index 0 works and index 4 fails.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extraBytes.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR value;
  // memcpy allows offsets that are not aligned.
  std::memcpy(&value, window->extraBytes.data() + index, sizeof value);
  return value;
}

LONG_PTR SetWindowLongPtr(HWND handle, int index, LONG_PTR value) {
  auto window = WindowOf(handle);
  if (!window) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_STYLE:
      old = static_cast<LONG>(window->style);
      window->style = static_cast<DWORD>(value);
      // The host is told of style changes, but not of exStyle, id or procedure changes.
      layer::NotifyHost(handle);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(window->exStyle);
      window->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_USERDATA:
      old = window->userData;
      window->userData = value;
      // Other programs find a window by its user data: they learn it at once.
      layer::NotifyHost(handle);
      return old;
    case GWL_ID:
      old = static_cast<LONG_PTR>(window->id);
      window->id = static_cast<UINT_PTR>(value);
      return old;
    case GWL_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(window->proc);
      window->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    // GWL_HINSTANCE and GWL_HWNDPARENT cannot be set: as negative indexes they fall through to
    // ERROR_INVALID_INDEX.
    default:
      break;
  }
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extraBytes.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  std::memcpy(&old, window->extraBytes.data() + index, sizeof old);
  std::memcpy(window->extraBytes.data() + index, &value, sizeof value);
  return old;
}

LONG GetWindowLong(HWND handle, int index) {
  // The values the record keeps are GetWindowLongPtr's; only pointers do not fit.
  if (index < 0 && index != GWL_WNDPROC && index != GWL_HINSTANCE)
    return static_cast<LONG>(GetWindowLongPtr(handle, index));
  // Non-negative indexes and the two pointer indexes of another program's window reach
  // RemoteWindowLong, which refuses them.
  if (auto facts = layer::RemoteFactsOf(handle)) return static_cast<LONG>(RemoteWindowLong(*facts, index));
  auto window = WindowOf(handle);
  if (!window) return 0;
  if (index == GWL_WNDPROC || index == GWL_HINSTANCE) {
    SetLastError(ERROR_INVALID_INDEX);  // a pointer does not fit into 32 bits
    return 0;
  }
  // Only four bytes are needed here, so with 8 extra bytes index 4 works for GetWindowLong but
  // fails for GetWindowLongPtr when LONG_PTR is 8 bytes.
  if (static_cast<std::size_t>(index) + sizeof(LONG) > window->extraBytes.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG value;
  std::memcpy(&value, window->extraBytes.data() + index, sizeof value);
  return value;
}

LONG SetWindowLong(HWND handle, int index, LONG value) {
  auto window = WindowOf(handle);
  if (!window) return 0;
  if (index == GWL_WNDPROC || index == GWL_HINSTANCE) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (index >= 0) {
    if (static_cast<std::size_t>(index) + sizeof(LONG) > window->extraBytes.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG old;
    std::memcpy(&old, window->extraBytes.data() + index, sizeof old);
    std::memcpy(window->extraBytes.data() + index, &value, sizeof value);
    return old;
  }
  // Negative indexes go through SetWindowLongPtr with the value sign-extended, and its old value
  // is cut back to 32 bits.
  return static_cast<LONG>(SetWindowLongPtr(handle, index, value));
}

BOOL SetWindowText(HWND handle, LPCSTR text) {
  if (!layer::IsOwnWindow(handle)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The window procedure stores the text; the result is whatever WM_SETTEXT returns.
  return static_cast<BOOL>(SendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowText(HWND handle, LPSTR text, int size) {
  if (auto facts = layer::RemoteFactsOf(handle)) return CopyCut(facts->title, text, size);
  // A missing buffer or a size of 0 gets 0 without any message being sent.
  if (!text || size <= 0 || !layer::IsOwnWindow(handle)) return 0;
  return static_cast<int>(SendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND handle) {
  if (auto facts = layer::RemoteFactsOf(handle)) return static_cast<int>(std::strlen(facts->title));
  return layer::IsOwnWindow(handle) ? static_cast<int>(SendMessage(handle, WM_GETTEXTLENGTH, 0, 0)) : 0;
}


namespace {

// The size of the rectangle around all of the desktop's screens, which a
// window may span.
SIZE DesktopSize(layer::WindowHost* host, SIZE primary) {
  // Without a host, the desktop is just the primary screen's size.
  if (!host) return primary;
  RECT around{};
  for (const layer::ScreenArea& screen : host->Screens()) UnionRect(&around, &around, &screen.whole);
  // Two 1920 by 1080 screens side by side give a desktop 3840 by 1080; no screens at all give the
  // primary size.
  return IsRectEmpty(&around) ? primary : SIZE{around.right - around.left, around.bottom - around.top};
}

}  // namespace

int GetSystemMetrics(int index) {
  // Used when no window host is installed.
  SIZE screen{1024, 768};
  auto* host = layer::CurrentWindowHost();
  if (host) screen = host->ScreenSize();
  // The platform's classic metrics, which the system's screens were made for.
  constexpr int kCaption = 19;
  constexpr int kFrame = 4;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    case SM_CYFULLSCREEN: return screen.cy - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYCAPTION:
    case SM_CYMENU: return kCaption;
    case SM_CXSIZE:
    case SM_CYSIZE: return kCaption - 1;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return 13;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return kFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    // The maximum tracking size lets a window span every screen plus a frame allowance.
    case SM_CXMAXTRACK: return DesktopSize(host, screen).cx + 3 * kFrame;
    case SM_CYMAXTRACK: return DesktopSize(host, screen).cy + 3 * kFrame;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 24;
    case SM_CXMAXIMIZED: return screen.cx + 2 * kFrame;
    case SM_CYMAXIMIZED: return screen.cy + 2 * kFrame;
    // Asked for, the session's end comes at the program's next look at its queue.
    case SM_SHUTTINGDOWN: return layer::SessionEnd::Asked() ? 1 : 0;
    // Metrics not listed here read as 0.
    default: return 0;
  }
}

DWORD GetSysColor(int index) {
  // The platform's classic scheme, which the system's screens were made for.
  static const COLORREF colors[] = {
      RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
      RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),
      RGB(255, 255, 225)};
  // Negative indexes and indexes past the table's end give 0.
  if (index < 0 || index >= static_cast<int>(std::size(colors))) return 0;
  return colors[index];
}
