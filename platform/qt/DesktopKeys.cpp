#include "qt/DesktopKeys.h"

#include <optional>
#include <string>

#include "win32/Codepage.h"
#include "win32/UserWindows.h"

namespace layer {
namespace {

unsigned HeldOf(Qt::KeyboardModifiers modifiers) {
  return kHeldKnown | (modifiers & Qt::ShiftModifier ? kHeldShift : 0u) | (modifiers & Qt::ControlModifier ? kHeldControl : 0u) |
         (modifiers & Qt::AltModifier ? kHeldAlt : 0u);
}

// The desktop's code of the key, in the scan code's bits of the key's flags:
// a key that no window of the program takes is handed on by it.
LPARAM ScanCodeFlags(const QKeyEvent& event) {
  const quint32 code = event.nativeScanCode();
  return code <= 0xFF ? static_cast<LPARAM>(code) << 16 : 0;
}

int VirtualKey(const QKeyEvent& event) {
  int key = event.key();
  bool keypad = event.modifiers() & Qt::KeypadModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Plus: return keypad ? VK_ADD : 0xBB;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0xBD;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : 0xBF;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : 0xBE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // The keys of the German keyboard the system was made for.
    case Qt::Key_Udiaeresis: return 0xBA;
    case Qt::Key_Odiaeresis: return 0xC0;
    case Qt::Key_ssharp: return 0xDB;
    case Qt::Key_Adiaeresis: return 0xDE;
    default: return event.text().isEmpty() ? 0 : 0xDF;  // another key that types a character
  }
}

// The desktop gives Ctrl's control character (0x1B for Ctrl+[ and for
// Ctrl+3 alike) or nothing; the layer makes its own from the character
// the key shows, which for a key of Latin-1 is Qt's code of the key.
QString TypedWithoutControl(const QKeyEvent& event) {
  const QString text = event.text();
  const bool control = (event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & Qt::AltModifier);
  const bool controlCharacter = text.isEmpty() || (text.size() == 1 && (text[0].unicode() < 0x20 || text[0].unicode() == 0x7F));
  if (!control || !controlCharacter || event.key() < 0x20 || event.key() > 0xFF) return text;
  return QString(QChar(event.key()));
}

// The character the key gave on the user's keyboard, in Windows-1252; one
// that Windows-1252 lacks is noted as refused.
void NoteCharacter(int key, const QKeyEvent& event) {
  const std::string text = TypedWithoutControl(event).toUtf8().toStdString();
  std::optional<std::string> bytes = Utf8ToCp1252(text);
  if (!bytes) NoteRefusedKeyCharacter(key, LackingCharacter(text));
  else NoteKeyCharacter(key, bytes->size() == 1 ? static_cast<unsigned char>((*bytes)[0]) : 0);
}

}  // namespace

// The key state is noted as the program takes the key, from what was held with it.
bool GiveKeyToLayer(const QKeyEvent& event, HWND receiver) {
  const bool down = event.type() == QEvent::KeyPress;
  int key = VirtualKey(event);
  if (!key) return false;
  // Alt makes a system key, but not with Ctrl: Ctrl and Alt together are
  // the AltGr of the platform's keyboards, whose characters are typed text.
  bool system = (event.modifiers() & Qt::AltModifier) && !(event.modifiers() & Qt::ControlModifier);
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM flags = 1 | ScanCodeFlags(event) | (event.isAutoRepeat() ? (1 << 30) : 0) | (down ? 0 : (3u << 30)) |
                 (system ? (1 << 29) : 0);
  if (down) NoteCharacter(key, event);
  return KeyInput(message, key, flags, HeldOf(event.modifiers()), receiver);
}

}  // namespace layer
