// Making dialogs from templates, the default dialog procedure and the modal
// loop.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "user/ControlClasses.h"
#include "user/ControlSupport.h"
#include "user/DialogInternal.h"
#include "user/Menus.h"
#include "win32/DialogTemplate.h"
#include "win32/Errors.h"
#include "win32/Gdi.h"
#include "win32/MessageBox.h"
#include "win32/Monitors.h"
#include "win32/Resources.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif

namespace layer::dialogs {
namespace {

// A template in memory whose size nobody told: the reader stops where the
// template says it ends, as the platform's does.
constexpr std::size_t kUntoldSize = 1u << 20;

// Guards the map of dialog records; DataOf, CreateFromTemplate and the WM_NCDESTROY handler lock
// it while they touch the map.
std::mutex dataMutex;
std::map<HWND, DialogData>& Dialogs() {
  // Made on the heap and never deleted, so the map stays usable while other static objects are
  // being destroyed.
  static auto* dialogs = new std::map<HWND, DialogData>;
  return *dialogs;
}

ModalHook& CurrentModalHook() {
  // Each thread keeps its own hook, so SetModalHook on one thread never changes the hook of a
  // modal loop on another.
  thread_local ModalHook hook;
  return hook;
}

// The result is in pixels: cx is the average letter width and cy the font's full height, the units
// that ToPixels and MapDialogRect scale by.
SIZE BaseUnitsOf(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SIZE letters{};
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32(dc, alphabet, 52, &letters);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The platform's rule: the average of the 52 letters, rounded.
  return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

HFONT TemplateFont(const DialogTemplateInfo& info, bool& owned) {
  owned = false;
  // Without a font in the template, the stock system font is used; it is never owned, so it is
  // never deleted.
  if (!info.hasFont) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  LOGFONTA log{};
  // Points become pixels at 96 per inch, and a negative height asks for the character height. For
  // example, 8 points gives MulDiv(8, 96, 72), about 10.67, rounded to 11, so lfHeight is -11.
  log.lfHeight = -MulDiv(info.pointSize, 96, 72);
  log.lfWeight = info.weight ? info.weight : FW_NORMAL;
  log.lfItalic = info.italic;
  log.lfCharSet = info.charset;
  std::strncpy(log.lfFaceName, info.face.c_str(), sizeof log.lfFaceName - 1);
  HFONT font = CreateFontIndirect(&log);
  owned = font != nullptr;
  // If the font cannot be made, owned stays false and the stock font is used instead, so
  // DeleteObject is never called on it.
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

RECT ToPixels(SIZE base, short x, short y, short cx, short cy) {
  // Horizontal dialog units are quarters of base.cx and vertical ones are eighths of base.cy. The
  // right and bottom edges scale x+cx and y+cy, so neighbouring controls meet without rounding
  // gaps. For example, with base {7,16}, x 10 gives MulDiv(10, 7, 4), which is 17.5 rounded to 18.
  return RECT{MulDiv(x, base.cx, 4), MulDiv(y, base.cy, 8), MulDiv(x + cx, base.cx, 4), MulDiv(y + cy, base.cy, 8)};
}

HWND TopLevelOf(HWND window) {
  while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  return window;
}

// Where a dialog goes (the top left of its client area): centred on its
// owner (or the screen it belongs to, layer::CentringArea) with DS_CENTER, else at its template place from the
// owner's client area (from the screen's with DS_ABSALIGN or without owner).
POINT PlaceOf(const DialogTemplateInfo& info, HWND owner, POINT place, SIZE client) {
  // A child dialog keeps its template place, which is already relative to its parent's client
  // area.
  if (info.style & WS_CHILD) return place;
  if (info.style & DS_CENTER) {
    const RECT area = layer::CentringArea(owner);
    // Centres the client size in the area, so a dialog larger than the area gets a negative offset
    // from its left or top.
    return POINT{area.left + (area.right - area.left - client.cx) / 2, area.top + (area.bottom - area.top - client.cy) / 2};
  }
  if (owner && !(info.style & DS_ABSALIGN)) ClientToScreen(owner, &place);
  return place;
}

// A top-level dialog opens wholly on its owner's screen, where its template
// place from the owner's corner or its centre on the owner would put it on
// another screen or on none.
void KeepOnItsScreen(HWND dialog, HWND owner) {
  RECT place{};
  // A window whose rectangle cannot be read is left where it is.
  if (!GetWindowRect(dialog, &place)) return;
  const POINT kept = layer::KeptOnItsScreen(place, owner);
  // Skips SetWindowPos when the place is already on the screen, so no extra move messages are
  // sent.
  if (kept.x == place.left && kept.y == place.top) return;
  SetWindowPos(dialog, nullptr, kept.x, kept.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows a new window so that its client area has the size the template asked for.
void FitClient(HWND dialog, const RECT& client) {
  RECT now;
  GetClientRect(dialog, &now);
  // CreateWindowEx was given the client size as the window size, so the frame, caption and menu
  // make the client area smaller. The difference is added back to the window's size. For example,
  // asking for 300×200 and getting 294×177 grows the window by 6×23.
  int dx = (client.right - client.left) - (now.right - now.left);
  int dy = (client.bottom - client.top) - (now.bottom - now.top);
  if (dx == 0 && dy == 0) return;
  RECT window;
  GetWindowRect(dialog, &window);
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MakeControls(HWND dialog, HINSTANCE module, const DialogTemplateInfo& info, HFONT font, SIZE base) {
  std::vector<HWND> order, groupBoxes;
  for (const DialogItemTemplate& item : info.items) {
    RECT rect = ToPixels(base, item.x, item.y, item.cx, item.cy);
    // A numeric label becomes "#n", as in "#12", or empty when the number is 0.
    std::string text = item.text.isNumber ? (item.text.number ? "#" + std::to_string(item.text.number) : "") : item.text.text;
    LPVOID data = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    HWND control = CreateWindowEx(item.exStyle, item.className.c_str(), text.c_str(), item.style | WS_CHILD, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id & 0xFFFF)), module, data);
    if (!control) {
      // With DS_NOFAILCREATE, a control that fails is left out and also left out of the order.
      // Otherwise the caller destroys the whole dialog.
      if (info.style & DS_NOFAILCREATE) continue;
      return false;
    }
    // The control takes the dialog's font; FALSE means it is not redrawn now, since the dialog is
    // still hidden.
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    order.push_back(control);
    if (controls::CompareNoCase(item.className, WC_BUTTON) == 0 && (item.style & BS_TYPEMASK) == BS_GROUPBOX)
      groupBoxes.push_back(control);
  }
  // The template order is stored for the keyboard: Tab and the group arrows follow it rather than
  // the window list.
  if (DialogData* data = DataOf(dialog)) data->order = order;
  // A group box frames the controls it groups: it goes below them, so they show through it.
  for (HWND box : groupBoxes) SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

LRESULT DefaultColours(UINT message, HDC dc) {
  // Edit fields and list boxes take the window colours; every other kind takes the button face
  // colours.
  bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

void RestoreFocus(HWND dialog, DialogData& data) {
  // While WM_INITDIALOG runs, focus is left to the dialog procedure (see
  // DialogData::initialising).
  if (data.initialising) return;
  // The saved focus is used only while it is still a live child of the dialog; otherwise the first
  // usable tab stop gets the focus.
  HWND focus = data.savedFocus && IsWindow(data.savedFocus) && IsChild(dialog, data.savedFocus) ? data.savedFocus
                                                                                                   : GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (focus) SetDialogFocus(dialog, focus);
}

bool ReturnsDirectly(UINT message) {
  // For these messages, DefDlgProc returns the dialog procedure's own return value rather than
  // DWLP_MSGRESULT.
  return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == 0x0037;
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogData* data = DataOf(dialog);
  // A window without a record, such as one still inside CreateWindowEx, gets plain DefWindowProc
  // handling.
  if (!data) return DefWindowProc(dialog, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // WM_CTLCOLORDLG is sent so that a dialog procedure can supply the brush; a null answer
      // falls back to the button face brush.
      auto brush = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return DefaultColours(message, reinterpret_cast<HDC>(wParam));
    case WM_SETFONT:
      // Only the handle is stored here; ownsFont is not changed.
      data->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(data->font);
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // A disabled Cancel button makes the close box do nothing. The command is posted, so it runs
      // after this message returns.
      if (!cancel || IsWindowEnabled(cancel))
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID: {
      int id = DefaultId(dialog);
      // The high word DC_HASDEFID tells callers that a default id exists; 0 means there is none.
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      data->defaultId = static_cast<int>(wParam);
      // Marks the new default button at once, unless a push button holds the focus, since that
      // button stays the default.
      UpdateDefaultButton(dialog, GetFocus());
      return TRUE;
    case WM_NEXTDLGCTL: {
      // A nonzero lParam means wParam is the control's handle. Otherwise a nonzero wParam steps
      // back through the tab stops from the focused control.
      HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                           : GetNextDlgTabItem(dialog, DialogChildOf(dialog, GetFocus()), wParam != 0);
      if (target) SetDialogFocus(dialog, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // On deactivation, the focused child is remembered so that activation can give it back.
        if (focus && IsChild(dialog, focus)) data->savedFocus = focus;
      } else {
        RestoreFocus(dialog, *data);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, *data); return 0;
    case WM_NCDESTROY: {
      // Holds the lock while the record is erased; any pointer from DataOf for this dialog is
      // invalid after this point.
      std::lock_guard<std::mutex> lock(dataMutex);
      auto found = Dialogs().find(dialog);
      if (found != Dialogs().end()) {
        // Only a font that CreateFromTemplate made is deleted; stock fonts are left alone.
        if (found->second.ownsFont) DeleteObject(found->second.font);
        Dialogs().erase(found);
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

LRESULT CALLBACK DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message of the dialog class goes through DefDlgProc, so the dialog procedure sees each
  // one first.
  return DefDlgProc(dialog, message, wParam, lParam);
}

// A template's bytes: a resource of the module, whose size is known.
const BYTE* TemplateBytes(HINSTANCE module, LPCSTR name, std::size_t& size) {
  DWORD found = 0;
  // Gives null when the module has no such dialog resource; the callers then fail.
  const BYTE* bytes = ResourceBytes(module, name, RT_DIALOG, &found);
  size = found;
  return bytes;
}

struct Registration {
  Registration() {
    // Runs once, from RegisterStandardControls, so the control classes exist before any template
    // names them.
    controls::RegisterButtonClass();
    controls::RegisterStaticClass();
    controls::RegisterEditClass();
    controls::RegisterListBoxClasses();
    controls::RegisterComboBoxClass();
    WNDCLASSA dialogClass{};
    dialogClass.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    dialogClass.lpfnWndProc = DialogClassProc;
    // DLGWINDOWEXTRA reserves the window slots that DWLP_DLGPROC and DWLP_MSGRESULT use.
    dialogClass.cbWndExtra = DLGWINDOWEXTRA;
    dialogClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    dialogClass.lpszClassName = WC_DIALOG;
    RegisterClass(&dialogClass);
  }
};

// The window a dialog that is no child belongs to.
HWND OwnerOf(HWND dialog) { return GetWindowLong(dialog, GWL_STYLE) & WS_CHILD ? nullptr : GetParent(dialog); }

}  // namespace

DialogData* DataOf(HWND dialog) {
  std::lock_guard<std::mutex> lock(dataMutex);
  // The pointer stays valid after the lock is released until WM_NCDESTROY erases the entry,
  // because std::map nodes do not move.
  auto found = Dialogs().find(dialog);
  return found == Dialogs().end() ? nullptr : &found->second;
}

HWND CreateFromTemplate(HINSTANCE module, const void* bytes, std::size_t size, HWND parent, DLGPROC proc, LPARAM param,
                        bool modal) {
  // Registration comes first, so the dialog class and control classes can be found by name.
  RegisterStandardControls();
  DialogTemplateInfo info;
  std::string error;
  if (!ReadDialogTemplate(bytes, size, info, &error)) {
    std::fprintf(stderr, "dialog template refused: %s\n", error.c_str());
    // A template that cannot be read fails with ERROR_INVALID_DATA, and its error text goes to
    // stderr.
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  bool ownsFont = false;
  HFONT font = TemplateFont(info, ownsFont);
  SIZE base = BaseUnitsOf(font);
  // A child dialog's owner is its parent itself; a top-level dialog is owned by the parent's
  // top-level window.
  HWND owner = (info.style & WS_CHILD) ? parent : TopLevelOf(parent);
  // Measured from 0,0, so right and bottom are the client width and height in pixels.
  RECT client = ToPixels(base, 0, 0, info.cx, info.cy);
  RECT place = ToPixels(base, info.x, info.y, 0, 0);
  POINT origin = PlaceOf(info, owner, POINT{place.left, place.top}, SIZE{client.right, client.bottom});
  HMENU menu = info.menu.IsEmpty() ? nullptr
                                   : LoadMenu(module, info.menu.isNumber ? MAKEINTRESOURCE(info.menu.number) : info.menu.text.c_str());
  // A class given by number is not used; the dialog class is used instead.
  std::string className = info.windowClass.isNumber ? std::string() : info.windowClass.text;
  DWORD exStyle = info.exStyle | WS_EX_CONTROLPARENT | ((info.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  HWND dialog = CreateWindowEx(exStyle, className.empty() ? WC_DIALOG : className.c_str(), info.title.c_str(),
                               info.style & ~static_cast<DWORD>(WS_VISIBLE), origin.x, origin.y, client.right, client.bottom,
                               owner, menu, module, reinterpret_cast<LPVOID>(param));
  if (!dialog) {
    // Nothing else owns the font yet, so it is freed here.
    if (ownsFont) DeleteObject(font);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(dataMutex);
    // The record is made only after CreateWindowEx. The messages sent during creation find no
    // record and no dialog procedure, so they get DefWindowProc.
    DialogData& data = Dialogs()[dialog];
    data.font = font;
    data.ownsFont = ownsFont;
    data.baseUnits = base;
    data.modal = modal;
  }
  // The dialog procedure sees messages only from here on; the first of them are the resize and
  // WM_SETFONT.
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  FitClient(dialog, client);
  // Runs after FitClient, so the screen check uses the final window size.
  if (!(info.style & WS_CHILD)) KeepOnItsScreen(dialog, owner);
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!MakeControls(dialog, module, info, font, base)) {
    // Destroying the window reaches WM_NCDESTROY, which frees the record and an owned font.
    DestroyWindow(dialog);
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  HWND focusBefore = GetFocus();
  if (DialogData* data = DataOf(dialog)) data->initialising = true;
  // The first tab stop is passed as wParam. A nonzero answer asks for the focus to go to it.
  LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The dialog procedure may destroy the dialog during WM_INITDIALOG; then null is returned.
  if (!IsWindow(dialog)) return nullptr;
  if (DialogData* data = DataOf(dialog)) {
    data->initialising = false;
    HWND focus = GetFocus();
    // A focus change into the dialog made by the procedure is kept. Otherwise a nonzero answer
    // saves the first tab stop, which is focused on activation.
    if (focus != focusBefore && focus && IsChild(dialog, focus)) data->savedFocus = focus;
    else if (focusFirst && first) data->savedFocus = first;
    // A dialog that became active while it initialised (it moved or sized
    // itself, say) hears of no activation later: its focus goes in now.
    if (GetActiveWindow() == dialog && !IsChild(dialog, GetFocus())) RestoreFocus(dialog, *data);
  }
  // With no focus given, only an id set by DM_SETDEFID can change which button is marked.
  UpdateDefaultButton(dialog, nullptr);
  // Modal dialogs are shown by RunModalLoop instead, after their owner is disabled.
  if ((info.style & WS_VISIBLE) && !modal) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

INT_PTR RunModalLoop(HWND dialog, const std::function<bool(MSG&)>& preTranslate) {
  DialogData* data = DataOf(dialog);
  if (!data) return -1;
  // Set here as well, so a dialog made modeless can be run modally.
  data->modal = true;
  HWND owner = OwnerOf(dialog);
  // Only an owner that was enabled is disabled and remembered, so only that owner is enabled
  // again.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    data->disabledOwner = owner;
  }
  // A dialog ended during WM_INITDIALOG is never shown.
  if (!data->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    RunModalHook(dialog);
  }
  MSG msg;
  for (;;) {
    // The record is looked up again on each pass, since a dispatched message may have destroyed
    // the dialog.
    data = DataOf(dialog);
    if (!data || data->ended) break;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // WM_QUIT is posted again so that the program's outer loop also sees it and ends.
      PostQuitMessage(static_cast<int>(msg.wParam));  // the loop outside ends too
      break;
    }
    if (preTranslate && preTranslate(msg)) continue;
    // IsDialogMessage here dispatches every message it is given, so the fallback runs only when it
    // refuses one, such as a message for an unrelated window.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  data = DataOf(dialog);
  // A dialog destroyed during the loop gives -1.
  if (!data) return -1;
  if (data->disabledOwner) {
    EnableWindow(data->disabledOwner, TRUE);
    data->disabledOwner = nullptr;
  }
  // Leaving by WM_QUIT without EndDialog also gives -1.
  return data->ended ? data->result : -1;
}

}  // namespace layer::dialogs

namespace layer {

void RegisterStandardControls() { static dialogs::Registration registration; }

// Returns the hook it replaces, so the caller can put it back later.
ModalHook SetModalHook(ModalHook hook) { return std::exchange(dialogs::CurrentModalHook(), std::move(hook)); }

void RunModalHook(HWND window) {
  // A copy is called, so the hook may replace itself through SetModalHook while it runs.
  ModalHook hook = dialogs::CurrentModalHook();
  if (hook) hook(window);
}

SIZE DialogBaseUnits(HWND dialog) {
  dialogs::DialogData* data = dialogs::DataOf(dialog);
  // A null handle or a window that is not a dialog gets the system font's units.
  return data ? data->baseUnits : dialogs::BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

}  // namespace layer

using layer::dialogs::DataOf;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
  if (proc) {
    // Cleared first, so a value left from an earlier message is not returned.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    if (handled || !IsWindow(dialog))
      return layer::dialogs::ReturnsDirectly(message) || !IsWindow(dialog) ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
  }
  // A zero answer from the procedure, or no procedure at all, leads to the default handling.
  return layer::dialogs::DefaultHandling(dialog, message, wParam, lParam);
}

HWND CreateDialogParam(HINSTANCE module, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  std::size_t size = 0;
  const BYTE* bytes = layer::dialogs::TemplateBytes(module, name, size);
  if (!bytes) return nullptr;
  return layer::dialogs::CreateFromTemplate(module, bytes, size, parent, proc, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE module, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc, LPARAM param) {
  // Memory templates give no size, so the reader relies on the template's own end.
  return layer::dialogs::CreateFromTemplate(module, dialogTemplate, layer::dialogs::kUntoldSize, parent, proc, param, false);
}

namespace {

INT_PTR RunDialogBox(HWND dialog) {
  // Creation failure gives -1, the dialog boxes' error value.
  if (!dialog) return -1;
  INT_PTR result = layer::dialogs::RunModalLoop(dialog, nullptr);
  // The dialog survives its loop; it is destroyed only here, after the result is read.
  DestroyWindow(dialog);
  return result;
}

}  // namespace

INT_PTR DialogBoxParam(HINSTANCE module, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  std::size_t size = 0;
  const BYTE* bytes = layer::dialogs::TemplateBytes(module, name, size);
  // A missing resource gives -1 without creating anything.
  if (!bytes) return -1;
  return RunDialogBox(layer::dialogs::CreateFromTemplate(module, bytes, size, parent, proc, param, true));
}

INT_PTR DialogBoxIndirectParam(HINSTANCE module, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc, LPARAM param) {
  return RunDialogBox(layer::dialogs::CreateFromTemplate(module, dialogTemplate, layer::dialogs::kUntoldSize, parent, proc,
                                                         param, true));
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  layer::dialogs::DialogData* data = DataOf(dialog);
  if (!data) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // EndDialog only records the result; the modal loop sees ended when it next checks at the top of
  // its loop and stops.
  data->ended = true;
  data->result = result;
  // The owner comes back before the dialog goes, so that it is the one
  // activated. An owner that the dialog's caller disabled before it began
  // (and enables once it returns) stays disabled, and is activated all the
  // same: the program must not be left without an active window.
  HWND owner = layer::dialogs::OwnerOf(dialog);
  if (data->disabledOwner) {
    EnableWindow(data->disabledOwner, TRUE);
    data->disabledOwner = nullptr;
  }
  bool wasActive = GetActiveWindow() == dialog;
  // The dialog is hidden, not destroyed; a modal dialog is destroyed by RunDialogBox, and a
  // modeless one by its own code.
  ShowWindow(dialog, SW_HIDE);
  if (wasActive && owner) SetActiveWindow(owner);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  SIZE base = layer::DialogBaseUnits(nullptr);
  // Packs cx in the low word and cy in the high word.
  return MAKELONG(base.cx, base.cy);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  layer::dialogs::DialogData* data = DataOf(dialog);
  // A window that is not a dialog, or a null rect, gives FALSE and leaves the rect unchanged.
  if (!data || !rect) return FALSE;
  SIZE base = data->baseUnits;
  *rect = RECT{MulDiv(rect->left, base.cx, 4), MulDiv(rect->top, base.cy, 8), MulDiv(rect->right, base.cx, 4),
               MulDiv(rect->bottom, base.cy, 8)};
  return TRUE;
}
