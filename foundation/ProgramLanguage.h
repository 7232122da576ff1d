// The program language that a catalogue names by its own code ("D", "GB")
// also decides the language of the texts that the platform shows on the
// program's behalf, such as the refusal of a character the system cannot
// write: a German program says it in German whatever the desktop speaks.
#pragma once

#include "win32/Locale.h"

// The language of a program-language code: German for "D" and the usual
// codes of German ("DE", "DEU", "GER", any case), English for every other.
LANGID ProgramLanguageId(const char* code);
// Whether a program-language code speaks German (else the program speaks English).
bool IsGermanProgramLanguage(const char* code);
// Makes the calling thread's platform texts follow the program language.
void FollowProgramLanguage(const char* code);
