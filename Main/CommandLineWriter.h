// A command line for the order-list and where-used programs, put together
// from the operands of a catalogue's command. Texts of the command stand as
// the catalogue wrote them; a value (a variable's, a dictionary text) is
// written so that the programs' readers take it back whole, wherever the
// texts around it put it.
#pragma once

#include <string_view>

#include "mfc/CString.h"

class CommandLineWriter {
 public:
  void AppendText(const CString& text);
  void AppendValue(const CString& value);
  const CString& Line() const { return m_line; }

 private:
  void AppendOutsideQuotes(const CString& value, bool closed);
  void AppendInsideQuotes(char c);
  // Adds a text of the command, or a quote the writer sets, as it stands.
  void Add(const CString& text);
  // Adds a character of a value that stands in an option's value.
  void AddOfValue(char c);
  void DropLast();

  CString m_line;
  // The line as the writer reads where it stands: a dash of a value that
  // stands in an option's value is another character here, so that no value
  // written earlier starts a name to a reader it was not written for.
  CString m_shape;
  // How the line was read where the last operand, a value, was written; null
  // when the last operand was a text.
  bool (*m_valueReading)(std::string_view name) = nullptr;
};
