// A view of a page: a table view or a picture view of one of its frames.
// The pointer and the keyboard share the views of a page, and the input of
// every one of them passes here, where KeyboardChoice's rule is kept once
// for all: while what the keyboard chose holds, a view hears nothing of a
// resting pointer reported again (neither its move nor its hit test); a
// press in a view is the pointer choosing that place, which the view hears
// before the press itself, and what the keyboard chose yields to it; a view
// that takes the keyboard again while the keyboard's choice holds shows
// that choice again.
#pragma once

#include "mfc/CScrollView.h"

class CPageView : public CScrollView {
  DECLARE_DYNAMIC(CPageView)

 protected:
  // The keyboard chose in this view (a row, the view itself).
  static void KeyboardChose();
  static bool KeyboardChoiceHolds();

  // A press chose a place of the view (client coordinates): a view whose
  // keyboard keeps a choice of its own (a table's current row) makes it the
  // place pressed.
  virtual void OnPointerChose(CPoint /*point*/) {}
  // Shows what the keyboard chose in the view as chosen (a table's current
  // row lit), where the view keeps such a choice.
  virtual void ShowKeyboardChoice() {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // What a resting pointer's report does in any view: the hit test's answer
  // and nothing more.
  LRESULT PassOverResting(UINT message, WPARAM wParam, LPARAM lParam);
};
