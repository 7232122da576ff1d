// How the order-list and where-used programs read their command lines, for
// them and for the viewer, which writes values there that must come back
// whole. An option is a dash and a name up to a blank or tab. A name that
// takes a value is followed by it: after blanks and tabs, a word whose parts
// between single quotes keep their blanks and tabs; inside quotes two single
// quotes stand for one of the value, elsewhere quotes are dropped. A word
// that begins with a dash is the next option instead. Whatever else stands
// between options is passed over up to the next dash, quotes included.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class OptionLineReader {
 public:
  struct Option {
    std::string name;
    // Only for a name that takes a value, and only when one followed it.
    std::optional<std::string> value;
  };

  // Where the text read so far ends, as a writer of a value sees it.
  enum class Position {
    kPassedOver,    // between options, or in what follows a name without a value
    kName,          // in an option's name
    kValueStart,    // after a name that takes a value, before its value
    kValue,         // in a value, outside quotes
    kQuoted,        // in a value, inside quotes
    kClosingQuote,  // in a value, after a quote that ends the quotes unless another one follows
  };

  explicit OptionLineReader(std::function<bool(std::string_view name)> takesValue);

  // The options of a whole command line (null reads as empty).
  static std::vector<Option> ReadLine(const char* line, std::function<bool(std::string_view name)> takesValue);

  // Reads on where the text before stopped.
  void Read(std::string_view text);
  Position Where() const;
  // Each name, in the order of the text; a name or a value that the end of
  // the text ends counts.
  std::vector<Option> Options() const;

 private:
  enum class State { kBetween, kSkipping, kName, kValueStart, kValue };

  void Take(char c);
  void TakeInValue(char c);

  std::function<bool(std::string_view)> m_takesValue;
  State m_state = State::kBetween;
  std::string m_name;
  std::string m_value;
  bool m_quoted = false;
  bool m_closing = false;  // a quote inside quotes, undecided until the next character
  std::vector<Option> m_options;
};
