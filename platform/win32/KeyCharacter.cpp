#include "win32/KeyCharacter.h"

#include <cstring>

#include "win32/UserTypes.h"

namespace layer {
namespace {

bool IsLetter(int key) { return key >= 'A' && key <= 'Z'; }
bool IsDigit(int key) { return key >= '0' && key <= '9'; }
bool OnNumberPad(int key) { return key >= VK_NUMPAD0 && key <= VK_DIVIDE; }
// The keys of punctuation and of a language's own letters (the OEM keys).
bool IsPunctuation(int key) { return (key >= 0xBA && key <= 0xC0) || (key >= 0xDB && key <= 0xDF) || key == 0xE2; }

// Backspace, Tab, Return, Escape and the space bar type the same on every keyboard.
bool HasFixedCharacter(int key) {
  return key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE;
}

// Delete, Insert, the arrows, the function keys and the like type nothing.
bool TypesCharacters(int key) {
  return IsLetter(key) || IsDigit(key) || OnNumberPad(key) || IsPunctuation(key) || HasFixedCharacter(key);
}

// With Ctrl alone Backspace gives DEL and Return a line feed, and Tab
// nothing; with Ctrl and another modifier none of them types.
std::optional<int> FixedCharacter(int key, const HeldKeys& held) {
  if (held.control && (held.shift || held.alt)) return std::nullopt;
  switch (key) {
    case VK_BACK: return held.control ? 0x7F : 0x08;
    case VK_TAB: return held.control ? std::nullopt : std::optional<int>('\t');
    case VK_RETURN: return held.control ? '\n' : '\r';
    case VK_ESCAPE: return 0x1B;
    default: return ' ';
  }
}

// Ctrl makes control characters of the letters and of the keys that show
// @ [ \ ] ^ _ (0x00, 0x1B to 0x1F); digits, the number pad and the other
// punctuation keys type nothing with it.
std::optional<int> ControlCharacter(int key, int noted) {
  if (IsLetter(key)) return key - 'A' + 1;
  if (OnNumberPad(key) || noted <= 0) return std::nullopt;
  if (std::strchr("@[\\]^_", noted) == nullptr) return std::nullopt;
  return noted & 0x1F;
}

// What a key types when the keyboard noted nothing for it.
std::optional<int> BuiltInCharacter(int key, const HeldKeys& held) {
  if (IsLetter(key)) return held.shift != held.capsLock ? key : key + 32;
  if (IsDigit(key)) return held.shift ? std::nullopt : std::optional<int>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return '0' + key - VK_NUMPAD0;
  switch (key) {
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    default: return std::nullopt;
  }
}

bool Printable(int character) { return character < 0 || (character >= 0x20 && character != 0x7F); }

}  // namespace

std::optional<int> KeyCharacter(int virtualKey, int noted, const HeldKeys& held) {
  if (!TypesCharacters(virtualKey)) return std::nullopt;
  if (HasFixedCharacter(virtualKey)) return FixedCharacter(virtualKey, held);
  if (held.control && !held.alt) return ControlCharacter(virtualKey, noted);
  if (noted != 0 && Printable(noted)) return noted;
  if (held.control) return std::nullopt;  // AltGr gives only the characters the keyboard has for it
  return BuiltInCharacter(virtualKey, held);
}

}  // namespace layer
