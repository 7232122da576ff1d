// A program of this system cannot start in a folder whose name holds a
// character that Windows-1252 lacks: its texts could not name the folder,
// nor the files in it. The person is told which folder, which character and
// what to do, in a box and on standard error, in both languages, as the
// program's own language is not known yet.
#pragma once

#include <string>

class UnwritableFolder {
 public:
  struct Program {
    const char* name;     // as the texts name it
    const char* command;  // as its file is named: the box's caption, the start of the line on standard error
  };

  // Whether the program's file lies in a folder whose name the system can
  // write, and the path it was started by (startedAs, host text) too;
  // otherwise the person is told, and the program must end.
  static bool ProgramMayStart(const Program& program, const char* startedAs);
  // Tells that the program cannot start in the folder (host text), whose
  // name holds the character.
  static void Tell(const Program& program, const std::string& hostFolder, char32_t character);
};
