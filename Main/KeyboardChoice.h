// The keyboard and the pointer share the views of a page. What the keyboard
// chose (a table's current row, the view that has the keyboard) holds while
// the pointer rests: the desktop tells the windows again where a resting
// pointer is when a menu closes over it or a window comes to the front under
// it, and a pointer that has not moved must not take the keyboard's row or
// the keyboard itself to the view below it. A pointer that moves has its say
// again, and a press chooses its place over what the keyboard chose.
// CPageView keeps this for the input of every view of a page.
#pragma once

#include "win32/Types.h"

class KeyboardChoice {
 public:
  // The keyboard chose: the pointer's place now is where it rests.
  static void Made();
  // Whether a report of the pointer at a screen point comes from a pointer
  // that has rested there since the keyboard chose. A report of any other
  // point, or one with a mouse button held (a press), gives the pointer back
  // its say.
  static bool PointerResting(POINT screen);
  // A press: the pointer chose, and what the keyboard chose yields to it.
  static void PointerChose();
  // Whether what the keyboard chose holds: it chose, and the pointer has
  // rested since.
  static bool Holds();
};
