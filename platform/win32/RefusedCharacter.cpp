#include "win32/RefusedCharacter.h"

#include <cstdio>

#include "win32/Codepage.h"
#include "win32/Errors.h"
#include "win32/Locale.h"
#include "win32/MessageBox.h"
#include "win32/UserMessages.h"

namespace layer {
namespace {

thread_local char32_t lastRefused = 0;

bool German() { return PRIMARYLANGID(GetUserDefaultLangID()) == LANG_GERMAN; }

std::string CodeOf(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

}  // namespace

void RefuseHostText(std::string_view hostText) {
  lastRefused = LackingCharacter(hostText);
  SetLastError(ERROR_NO_UNICODE_TRANSLATION);
}

char32_t LastRefusedCharacter() { return lastRefused; }

std::string RefusedCharacterText(char32_t character) {
  if (German())
    return "Das Zeichen " + CodeOf(character) +
           " gibt es im Zeichensatz Windows-1252 nicht.\nEs kann hier nicht verwendet werden.";
  return "The character " + CodeOf(character) + " is not in the Windows-1252 character set.\nIt cannot be used here.";
}

std::string RefusedCharacterCaption() { return German() ? "Ung\xFCltiges Zeichen" : "Invalid character"; }

void TellRefusedCharacter(HWND owner, char32_t character) {
  MessageBox(owner, RefusedCharacterText(character).c_str(), RefusedCharacterCaption().c_str(),
             MB_OK | MB_ICONEXCLAMATION);
}

UINT RefusedCharacterMessage() {
  static const UINT message = RegisterWindowMessage("VARNO_LAYER_REFUSED_CHARACTER");
  return message;
}

}  // namespace layer
