// The form in which a date is typed and printed in a program language, as
// that language's text names it: the day, the month and the year by their
// letters, in their order, with the separator between them ("TT.MM.JJJJ",
// "DD/MM/YYYY", "YYYY-MM-DD"). D and T stand for the day, M for the month,
// Y and J for the year; the count of letters is the count of digits printed.
#pragma once

#include "mfc/CString.h"

class DateForm {
 public:
  explicit DateForm(const CString& text);

  // Whether the text names a day, a month and a year, each once.
  bool Valid() const { return m_valid; }
  const CString& Text() const { return m_text; }
  // The order as the locale's date-order settings give it: "0" month first,
  // "1" day first, "2" year first; empty for another order or no form.
  CString LocaleOrder() const;
  // A date in this form; empty for no form.
  CString Format(int day, int month, int year) const;

 private:
  enum Part { kDay, kMonth, kYear };

  CString m_text;
  bool m_valid = false;
  Part m_parts[3] = {kDay, kMonth, kYear};
  int m_digits[3] = {2, 2, 4};
  char m_separator = '.';
};
