// A command line for the order-list and where-used programs, put together
// from the operands of a catalogue's command. Texts of the command stand as
// the catalogue wrote them; a value (a variable's, a dictionary text) is
// written so that the programs' readers take it back whole, wherever the
// texts around it put it.
#pragma once

#include "mfc/CString.h"

class CommandLineWriter {
 public:
  void AppendText(const CString& text);
  void AppendValue(const CString& value);
  const CString& Line() const { return m_line; }

 private:
  void AppendOutsideQuotes(const CString& value, bool closed);

  CString m_line;
  bool m_afterValue = false;  // the last operand was a value
};
