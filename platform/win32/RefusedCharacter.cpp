#include "win32/RefusedCharacter.h"

#include "win32/Codepage.h"
#include "win32/Errors.h"
#include "win32/Locale.h"
#include "win32/MessageBox.h"
#include "win32/UserMessages.h"

namespace layer {
namespace {

thread_local char32_t lastRefused = 0;
thread_local std::string lastRefusedText;

}  // namespace

void RefuseHostText(std::string_view hostText) {
  lastRefused = LackingCharacter(hostText);
  lastRefusedText = hostText;
  SetLastError(ERROR_NO_UNICODE_TRANSLATION);
}

char32_t LastRefusedCharacter() { return lastRefused; }

const std::string& LastRefusedHostText() { return lastRefusedText; }

std::string RefusedCharacterText(char32_t character) {
  if (SpeaksGerman())
    return "Das Zeichen " + CharacterCode(character) +
           " gibt es im Zeichensatz Windows-1252 nicht.\nEs kann hier nicht verwendet werden.";
  return "The character " + CharacterCode(character) + " is not in the Windows-1252 character set.\nIt cannot be used here.";
}

std::string RefusedCharacterCaption() { return SpeaksGerman() ? "Ung\xFCltiges Zeichen" : "Invalid character"; }

void TellRefusedCharacter(HWND owner, char32_t character) {
  MessageBox(owner, RefusedCharacterText(character).c_str(), RefusedCharacterCaption().c_str(),
             MB_OK | MB_ICONEXCLAMATION);
}

UINT RefusedCharacterMessage() {
  static const UINT message = RegisterWindowMessage("VARNO_LAYER_REFUSED_CHARACTER");
  return message;
}

}  // namespace layer
