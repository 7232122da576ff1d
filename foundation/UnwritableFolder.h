// A program of this system cannot start in a folder whose name holds a
// character that Windows-1252 lacks: its texts could not name the folder,
// nor the files in it. The person is told which folder, which character and
// what to do, in a box and on standard error, in the program's language as
// far as the program knows it before it starts: the language its options or
// its settings name, else the desktop's.
#pragma once

#include <string>

#include "mfc/CString.h"

class UnwritableFolder {
 public:
  struct Program {
    const char* name;     // as the texts name it
    const char* command;  // as its file is named: the box's caption, the start of the line on standard error
    // The program language ("D", "GB") that the program's options (in its
    // arguments as it reads them; null when they cannot be read) or its
    // settings name; empty when they name none. Asked only when the program
    // does not start.
    CString (*language)(const char* arguments) = nullptr;
  };

  // Whether the program's file lies in a folder whose name the system can
  // write (the file itself, not a link it was started by); otherwise the
  // person is told, and the program must end.
  static bool ProgramMayStart(const Program& program, int argc, char** argv);
  // Tells that the program cannot start in the folder (host text), whose
  // name holds a character the system cannot write; in the language named
  // (empty: the desktop's).
  static void Tell(const Program& program, const std::string& hostFolder, const CString& language);
};
