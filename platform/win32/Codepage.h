// The system's texts are Windows-1252 bytes; the host speaks UTF-8. These
// conversions are used only at the layer's edges, and one rule holds at
// every edge (file names and paths, command lines, arguments and the
// environment of started programs, the desktop's dialogs, the clipboard,
// window titles, typed keys, printed files' names, mail):
// - from the system to the host a text converts whole: every byte has its
//   character;
// - from the host to the system a text converts whole or not at all: a
//   character that Windows-1252 lacks is never replaced by another one (a
//   "?" would name another file, or none). What the person typed is refused
//   where it was typed, with a message that names the character
//   (TellRefusedCharacter); any other host text that does not convert makes
//   the call that would hand it over fail (ERROR_NO_UNICODE_TRANSLATION),
//   and a listing leaves out what the system could not name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace layer {

std::string Cp1252ToUtf8(std::string_view text);
// The character a byte stands for; every one lies in the Basic Multilingual Plane.
char32_t Cp1252CodePoint(unsigned char c);
// The host text in Windows-1252; nothing when it holds a character that
// Windows-1252 lacks or bytes that are no UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view text);
// The first character of a host text that Windows-1252 lacks (U+FFFD for
// bytes that are no UTF-8); 0 when the whole text converts.
char32_t LackingCharacter(std::string_view text);
// A character as a person can look it up: "U+0141".
std::string CharacterCode(char32_t character);
// What a person looks up of the first part of a host text that Windows-1252
// cannot hold: a character it lacks by its code ("U+0141"), or a byte that
// is no UTF-8 (a name written in another character set) by its value, as a
// backslash, "x" and two hex digits; nothing when the whole text converts.
struct LackingPart {
  std::string code;
  bool strayByte = false;
};
std::optional<LackingPart> FirstLackingPart(std::string_view text);
// A host text as system text for telling a person about it: each character
// that Windows-1252 lacks stands as its code, each byte that is no UTF-8 as
// its value (the folder "Łódź" as "[U+0141]\xF3d[U+017A]", where \xF3 is the
// letter; a folder named in Latin-1 "caf" and the byte E9 as "caf" and the
// four characters "\xE9"). Never a name to open or compare: the codes are
// not the characters.
std::string Cp1252NamingLacking(std::string_view text);
// A host text for a person's terminal: as it is, but each byte that is no
// UTF-8 as its value, as in Cp1252NamingLacking.
std::string HostTextNamingStrayBytes(std::string_view text);

// Case mapping of Windows-1252: ASCII letters, the accented letters
// 0xC0-0xDE / 0xE0-0xFE (but for the signs 0xD7 and 0xF7) and the pairs
// 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0x9F/0xFF. 0xDF and 0xB5 have no upper case.
unsigned char Cp1252ToLower(unsigned char c);
unsigned char Cp1252ToUpper(unsigned char c);

}  // namespace layer
