/*
 * Maps a program-language code to a platform language id and sets the calling thread's
 * user-interface language from it; a null code or any code not known as German gives English.
 */
#include "foundation/ProgramLanguage.h"

#include <cctype>
#include <string>

LANGID ProgramLanguageId(const char* code) {
  std::string upper;
  for (const char* c = code; c != nullptr && *c != '\0'; ++c)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  // Codes are compared after upper-casing, so "de" and "Ger" count as German.
  const bool german = upper == "D" || upper == "DE" || upper == "DEU" || upper == "GER";
  return german ? MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT) : MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
}

bool IsGermanProgramLanguage(const char* code) { return PRIMARYLANGID(ProgramLanguageId(code)) == LANG_GERMAN; }

void FollowProgramLanguage(const char* code) { SetThreadUILanguage(ProgramLanguageId(code)); }
