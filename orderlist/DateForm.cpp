/*
 * Reads a date pattern such as "DD.MM.YYYY" into three parts, each with its digit count, joined by
 * one shared separator, and writes dates in that pattern. Format and LocaleOrder give empty text
 * unless the constructor matched the whole pattern.
 */
#include "orderlist/DateForm.h"

#include <cctype>

namespace {

// Case does not matter, and "T" and "J" count as day and year. Any other character gives -1 and
// may serve as a separator.
int PartOf(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'D':
    case 'T': return 0;
    case 'M': return 1;
    case 'Y':
    case 'J': return 2;
    default: return -1;
  }
}

}  // namespace

DateForm::DateForm(const CString& text) : m_text(text) {
  const int length = text.GetLength();
  int pos = 0;
  bool seen[3] = {};
  for (int index = 0; index < 3; ++index) {
    if (index > 0) {
      // The first separator found fixes the separator. A later one must be the same character.
      if (pos >= length || PartOf(text[pos]) >= 0) return;
      if (index == 1) m_separator = text[pos];
      else if (text[pos] != m_separator) return;
      ++pos;
    }
    const int part = pos < length ? PartOf(text[pos]) : -1;
    // A part may occur only once, so "DD.DD.YY" is rejected.
    if (part < 0 || seen[part]) return;
    seen[part] = true;
    int digits = 0;
    while (pos < length && PartOf(text[pos]) == part) ++pos, ++digits;
    m_parts[index] = static_cast<Part>(part);
    m_digits[index] = digits;
  }
  m_valid = pos == length && m_separator != '%';
}

CString DateForm::LocaleOrder() const {
  if (!m_valid) return CString();
  // Month first gives "0", day first gives "1", year then month gives "2". Any other order gives
  // empty text.
  if (m_parts[0] == kMonth && m_parts[1] == kDay) return "0";
  if (m_parts[0] == kDay && m_parts[1] == kMonth) return "1";
  if (m_parts[0] == kYear && m_parts[1] == kMonth) return "2";
  return CString();
}

CString DateForm::Format(int day, int month, int year) const {
  if (!m_valid) return CString();
  CString date;
  for (int index = 0; index < 3; ++index) {
    int value = m_parts[index] == kDay ? day : m_parts[index] == kMonth ? month : year;
    // With "YY", 2024 becomes 24. Each value is zero-padded to its digit count, so day 5 under
    // "DD" gives "05".
    if (m_parts[index] == kYear && m_digits[index] < 4) value %= 100;
    CString part;
    part.Format("%0*d", m_digits[index], value);
    if (index > 0) date += m_separator;
    date += part;
  }
  return date;
}
