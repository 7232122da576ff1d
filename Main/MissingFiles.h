// Files of the installation that the viewer could not open: each is named
// to the person once a run, when the main window stands, so that pages
// without texts or a viewer without menus are not left unexplained.
#pragma once

#include "mfc/CString.h"

class MissingFiles {
 public:
  enum Kind {
    kMessages,   // the program's message file: no menus, no messages
    kDataTexts,  // a text file of the catalogue: pages without their texts
    kMenu,       // the menu file: no menu bar
  };

  // Notes a file that did not open (an empty path is no file).
  static void Note(const CString& path, Kind kind);
  // The notice of each noted file not named yet, in a box.
  static void NameNew();
  // The notice of a file as the person reads it; empty when the message
  // file that would word it is missing too (its own notice says enough).
  static CString Notice(const CString& path, Kind kind);
};
