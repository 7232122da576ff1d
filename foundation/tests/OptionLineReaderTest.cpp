#include "foundation/OptionLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

bool TakesValue(std::string_view name) { return name == "D" || name == "S"; }

// A writer of a value asks where a text ends; the answer must be what the
// readers make of the character that comes next.
TEST(OptionLineReader, WhereATextEnds) {
  using Position = OptionLineReader::Position;
  struct Case {
    const char* text;
    Position where;
  } cases[] = {
      {"", Position::kPassedOver},
      {"x' ", Position::kPassedOver},           // quotes before the first option are passed over
      {"-Q 'a ", Position::kPassedOver},        // and so are those in what an unknown name is followed by
      {"-GK ", Position::kPassedOver},
      {"-D", Position::kName},
      {"-D' ", Position::kPassedOver},          // a quote is a character of a name
      {"-D ", Position::kValueStart},
      {"-D \t", Position::kValueStart},
      {"-D a", Position::kValue},
      {"-D '", Position::kQuoted},
      {"-D 'a'", Position::kClosingQuote},
      {"-D 'a''", Position::kQuoted},           // two quotes inside quotes: one of the value
      {"-D 'a'''", Position::kClosingQuote},
      {"-D ''", Position::kClosingQuote},
      {"-D a'", Position::kQuoted},             // a quote inside a word opens quotes as well
      {"-D 'a'b", Position::kValue},
      {"-D 'a b' ", Position::kPassedOver},
      {"-D -S ", Position::kValueStart},        // an option without a value
  };
  for (const Case& c : cases) {
    OptionLineReader reader(TakesValue);
    reader.Read(c.text);
    EXPECT_EQ(reader.Where(), c.where) << c.text;
  }
}

TEST(OptionLineReader, ATextReadInPiecesReadsAsAWhole) {
  const std::string line = "x -D 'a''b' -Q 'c -S 'd''e'f";
  for (size_t cut = 0; cut <= line.size(); ++cut) {
    OptionLineReader reader(TakesValue);
    reader.Read(std::string_view(line).substr(0, cut));
    reader.Read(std::string_view(line).substr(cut));
    const auto options = reader.Options();
    ASSERT_EQ(options.size(), 3u) << cut;
    EXPECT_EQ(options[0].value.value_or("<unset>"), "a'b") << cut;
    EXPECT_EQ(options[1].name, "Q") << cut;
    EXPECT_FALSE(options[1].value) << cut;
    EXPECT_EQ(options[2].value.value_or("<unset>"), "d'ef") << cut;
  }
}

// A name the line ends with is read as one a blank ends: an option that
// takes no value is given, one that takes a value is given without it.
TEST(OptionLineReader, ANameThatEndsTheLineIsRead) {
  struct Case {
    const char* line;
    const char* last;
  } cases[] = {{"-D a -GK", "GK"}, {"-GK", "GK"}, {"-D a -S", "S"}, {"-D 'a b' x -GK", "GK"}};
  for (const Case& c : cases) {
    const auto options = OptionLineReader::ReadLine(c.line, TakesValue);
    ASSERT_FALSE(options.empty()) << c.line;
    EXPECT_EQ(options.back().name, c.last) << c.line;
    EXPECT_FALSE(options.back().value) << c.line;
  }
}

}  // namespace
