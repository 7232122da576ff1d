// A host text that holds a character Windows-1252 lacks is refused, never
// changed (the rule in Codepage.h). Here: how a call fails for such a text,
// and what the person is told where they typed one. The system's texts are
// Windows-1252, so the message names the character by its code.
#pragma once

#include <string>
#include <string_view>

#include "win32/Types.h"

namespace layer {

// What a call does that fails for a host text that does not convert: sets
// ERROR_NO_UNICODE_TRANSLATION and notes the character (LastRefusedCharacter).
void RefuseHostText(std::string_view hostText);
// The character of the calling thread's last refusal; 0 when there was none.
char32_t LastRefusedCharacter();
// The host text of that refusal (UTF-8); empty when there was none.
const std::string& LastRefusedHostText();

// "Das Zeichen U+03A9 ..." in the thread's language (GetThreadUILanguage), as system text.
std::string RefusedCharacterText(char32_t character);
// The caption of the box that tells it.
std::string RefusedCharacterCaption();
// Tells the person in a message box owned by the window they typed in.
void TellRefusedCharacter(HWND owner, char32_t character);

// The message by which a window learns that a key typed a character
// Windows-1252 lacks (wParam: the character); DefWindowProc tells the
// person. TranslateMessage posts it in place of WM_CHAR.
UINT RefusedCharacterMessage();

}  // namespace layer
