/*
 * Reads a command line one character at a time as a state machine. Take moves between passing over
 * text, reading a name, waiting for a value and reading a value, and it hands each character of a
 * value to TakeInValue, which keeps track of the quotes. Finished options collect in m_options.
 * Read may be called again with more text. Options and Where report the state reached so far
 * without changing it.
 */
#include "foundation/OptionLineReader.h"

#include <cstring>
#include <utility>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

OptionLineReader::OptionLineReader(std::function<bool(std::string_view name)> takesValue)
    : m_takesValue(std::move(takesValue)) {}

std::vector<OptionLineReader::Option> OptionLineReader::ReadLine(
    const char* line, std::function<bool(std::string_view name)> takesValue) {
  OptionLineReader reader(std::move(takesValue));
  if (line != nullptr) reader.Read(std::string_view(line, std::strlen(line)));
  return reader.Options();
}

void OptionLineReader::Read(std::string_view text) {
  for (char c : text) Take(c);
}

void OptionLineReader::Take(char c) {
  switch (m_state) {
    case State::kBetween:
      if (IsBlank(c)) return;
      m_state = State::kSkipping;
      // The first character that is not blank is handled as in kSkipping, so a dash right after
      // blanks starts a name at once.
      [[fallthrough]];
    case State::kSkipping:
      if (c == '-') {
        m_name.clear();
        m_state = State::kName;
      }
      return;
    case State::kName:
      if (!IsBlank(c)) {
        m_name += c;
        return;
      }
      // The option is stored as soon as its name ends, before any value. A value found later is
      // set through back(), which is this option.
      m_options.push_back({m_name, std::nullopt});
      m_state = m_takesValue(m_name) ? State::kValueStart : State::kBetween;
      return;
    case State::kValueStart:
      if (IsBlank(c)) return;
      if (c == '-') {  // the option goes without a value
        m_name.clear();
        m_state = State::kName;
        return;
      }
      m_value.clear();
      // An opening quote is only noted; any other first character is already the first of the
      // value. For example, 'a b' keeps its blank in the value because m_quoted is set.
      m_quoted = c == '\'';
      m_closing = false;
      m_state = State::kValue;
      if (!m_quoted) TakeInValue(c);
      return;
    case State::kValue:
      TakeInValue(c);
      return;
  }
}

void OptionLineReader::TakeInValue(char c) {
  // A quote inside quotes waits for one more character. A second quote adds one quote to the
  // value; anything else ends the quoted part and is then handled as outside quotes. So 'it''s'
  // reads as it's.
  if (m_closing) {
    m_closing = false;
    if (c == '\'') {  // two quotes inside quotes: one of the value
      m_value += c;
      return;
    }
    m_quoted = false;
  }
  if (c == '\'') {
    if (m_quoted) m_closing = true;
    else m_quoted = true;
  } else if (IsBlank(c) && !m_quoted) {
    m_options.back().value = m_value;
    m_state = State::kBetween;
  } else {
    m_value += c;
  }
}

OptionLineReader::Position OptionLineReader::Where() const {
  switch (m_state) {
    case State::kBetween:
    case State::kSkipping: return Position::kPassedOver;
    case State::kName: return Position::kName;
    case State::kValueStart: return Position::kValueStart;
    case State::kValue: break;
  }
  if (m_closing) return Position::kClosingQuote;
  return m_quoted ? Position::kQuoted : Position::kValue;
}

std::vector<OptionLineReader::Option> OptionLineReader::Options() const {
  std::vector<Option> options = m_options;
  // A name the person gave last is theirs as much as one given earlier.
  if (m_state == State::kName) options.push_back({m_name, std::nullopt});
  // A value that is still open at the end counts as given, even when it is empty after a lone
  // quote. Its option is last, because it was pushed when its name ended.
  if (m_state == State::kValue) options.back().value = m_value;
  return options;
}
