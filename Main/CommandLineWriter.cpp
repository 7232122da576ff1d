#include "Main/CommandLineWriter.h"

#include <string_view>

#include "foundation/OptionLineReader.h"
#include "interfaces/ProgramOptions.h"

namespace {

// How a reader takes the names of the line: whether a name takes a value.
using Reading = bool (*)(std::string_view name);

// The command does not say which program it starts: a value follows a name
// when either program reads one there.
bool TakesValueInAProgram(std::string_view name) {
  return OptionIndex(kOrderListValueOptions, name) >= 0 || OptionIndex(kWhereUsedValueOptions, name) >= 0;
}

// A program the list starts besides the two, which knows the options they do not.
bool TakesValueInAnyProgram(std::string_view) { return true; }

OptionLineReader::Position PositionAfter(const CString& line, Reading reading) {
  OptionLineReader reader(reading);
  reader.Read(std::string_view(line, static_cast<size_t>(line.GetLength())));
  return reader.Where();
}

bool InAValue(OptionLineReader::Position position) {
  return position != OptionLineReader::Position::kPassedOver && position != OptionLineReader::Position::kName;
}

// The reading for which a value at the line's end is written. What the two
// programs pass over (the value of an option they do not know, where a dash
// reads to them as the start of a name) is written as a program that knows
// the option reads it: the list starts other programs as well.
Reading ReadingForAValue(const CString& line) {
  const OptionLineReader::Position position = PositionAfter(line, TakesValueInAProgram);
  if (InAValue(position)) return TakesValueInAProgram;
  const bool known = InAValue(PositionAfter(line, TakesValueInAnyProgram));
  return position == OptionLineReader::Position::kPassedOver || known ? TakesValueInAnyProgram : TakesValueInAProgram;
}

bool NeedsQuotes(char c) { return c == ' ' || c == '\t' || c == '\''; }

// What a value's dash is in the shape of the line: a character of a value
// that starts nothing.
constexpr char kNoDash = 'x';

}  // namespace

void CommandLineWriter::Add(const CString& text) {
  m_line += text;
  m_shape += text;
}

void CommandLineWriter::AddOfValue(char c) {
  m_line += c;
  m_shape += c == '-' ? kNoDash : c;
}

void CommandLineWriter::DropLast() {
  m_line.Delete(m_line.GetLength() - 1);
  m_shape.Delete(m_shape.GetLength() - 1);
}

void CommandLineWriter::AppendInsideQuotes(char c) {
  AddOfValue(c);
  if (c == '\'') AddOfValue(c);
}

void CommandLineWriter::AppendText(const CString& text) {
  if (text.IsEmpty()) return;
  CString rest = text;
  // Side by side, a closing quote and an opening one read as a quote of the
  // value; where a value stands between them, the quotes are meant to go on.
  // The line is read as the value was written: a dash inside it may start a
  // name to another reader, whose quotes would not be the value's.
  if (m_valueReading != nullptr && rest[0] == '\'' &&
      PositionAfter(m_shape, m_valueReading) == OptionLineReader::Position::kClosingQuote) {
    DropLast();
    rest.Delete(0);
  }
  Add(rest);
  m_valueReading = nullptr;
}

// The programs' readers pass over what stands outside a value, and take the
// characters of a name as they stand; inside quotes a quote of the value is
// doubled; a value's first dash would start the next option, so an empty
// quoted part goes before it. Where an option's value starts, an empty value
// stands as an empty quoted part: without it the option would take the word
// after it, or the text right after it would not be the option's.
void CommandLineWriter::AppendValue(const CString& value) {
  m_valueReading = ReadingForAValue(m_shape);
  const OptionLineReader::Position position = PositionAfter(m_shape, m_valueReading);
  if (value.IsEmpty()) {
    if (position == OptionLineReader::Position::kValueStart) Add("''");
    return;
  }
  switch (position) {
    case OptionLineReader::Position::kPassedOver:
    case OptionLineReader::Position::kName: Add(value); return;
    case OptionLineReader::Position::kQuoted:
      for (int i = 0; i < value.GetLength(); ++i) AppendInsideQuotes(value[i]);
      return;
    case OptionLineReader::Position::kValueStart:
      if (value[0] == '-') {
        Add("''");
        AppendOutsideQuotes(value, true);
      } else {
        AppendOutsideQuotes(value, false);
      }
      return;
    case OptionLineReader::Position::kValue: AppendOutsideQuotes(value, false); return;
    case OptionLineReader::Position::kClosingQuote: AppendOutsideQuotes(value, true); return;
  }
}

// Outside quotes each run of blanks, tabs and quotes of the value stands in
// a quoted part of its own, its quotes doubled. A quoted part that was just
// closed (closed) is opened again instead: its closing quote right before
// an opening one would read as a quote of the value.
void CommandLineWriter::AppendOutsideQuotes(const CString& value, bool closed) {
  for (int i = 0; i < value.GetLength();) {
    if (!NeedsQuotes(value[i])) {
      AddOfValue(value[i++]);
      closed = false;
      continue;
    }
    if (closed) DropLast();
    else Add("'");
    for (; i < value.GetLength() && NeedsQuotes(value[i]); ++i) AppendInsideQuotes(value[i]);
    Add("'");
    closed = true;
  }
}
