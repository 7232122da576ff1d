// Which keys type a character, and which: the platform's keyboard rules that
// TranslateMessage follows. The desktop reports text for keys that type
// nothing on the platform (Delete gives 0x7F, Ctrl with a digit a control
// character); the rules take from it only the character the key shows.
#pragma once

#include <optional>

namespace layer {

// The modifier keys held with a key (Ctrl with Alt is the AltGr of the
// platform's keyboards), and whether Caps Lock is on.
struct HeldKeys {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool capsLock = false;
};

// The character a key types with these keys held; none for a key that
// types nothing so. noted is what the keyboard gave for the key as typed
// without Ctrl, in Windows-1252 (0: nothing noted; negative: a character
// Windows-1252 lacks, which is passed on as it is).
std::optional<int> KeyCharacter(int virtualKey, int noted, const HeldKeys& held);

}  // namespace layer
