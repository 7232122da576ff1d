/*
 * Checks ProtocolCommandLine::Parse against whole command lines, each case giving a line and the
 * five values expected, with "<unset>" standing for a member left empty. The first test covers
 * option order, runs of spaces and tabs, the case of option names, an option with no value,
 * options it does not know, and a null line. The second covers how single quotes inside a value
 * are read. The third joins shell-split words through layer::EntryArguments and checks that Parse
 * gives each path back whole.
 */
#include "orderlist/ProtocolCommandLine.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "testing/FolderNames.h"
#include "win32/Codepage.h"
#include "win32/Process.h"

namespace {

// Turns an optional value into a std::string, so an absent one compares as the text "<unset>".
std::string Shown(const std::optional<CString>& value) { return value ? std::string(*value) : "<unset>"; }

TEST(ProtocolCommandLine, OptionsAsTheViewerWritesThem) {
  // Each field holds the expected text of one parsed member, in the order they are checked below.
  struct Case {
    const char* line;
    const char* data;
    const char* program;
    const char* byNumber;
    const char* byKey;
    const char* master;
  } cases[] = {
      {"-DL D -PL E -MMF 12", "D", "E", "<unset>", "<unset>", "<unset>"},
      {"-DL D -PL GB -DN 'C:\\Program Files\\x.dud' -DC 'C:\\k.dch' -TS 'C:\\Daten\\teile.ddm'", "D", "GB",
       "C:\\Program Files\\x.dud", "C:\\k.dch", "C:\\Daten\\teile.ddm"},
      {"  -PL\tF\t-DL  I  ", "I", "F", "<unset>", "<unset>", "<unset>"},
      {"-dl D -PL E", "<unset>", "E", "<unset>", "<unset>", "<unset>"},  // names with case
      {"-DL -PL E", "<unset>", "E", "<unset>", "<unset>", "<unset>"},    // an option without its value
      {"-MMF 'a b' -DL D", "D", "<unset>", "<unset>", "<unset>", "<unset>"},  // skipped up to the next dash
      {"-DN C:\\x' y'z -DL D", "D", "<unset>", "C:\\x yz", "<unset>", "<unset>"},
      {"-DL", "<unset>", "<unset>", "<unset>", "<unset>", "<unset>"},
      {"-TS 'C:\\a b\\teile.ddm", "<unset>", "<unset>", "<unset>", "<unset>", "C:\\a b\\teile.ddm"},
      {"garbage DL D", "<unset>", "<unset>", "<unset>", "<unset>", "<unset>"},
      {"", "<unset>", "<unset>", "<unset>", "<unset>", "<unset>"},
  };
  // Every case checks all five members, and streams the line into each failure message so that a
  // failing case is named.
  for (const auto& c : cases) {
    ProtocolCommandLine line = ProtocolCommandLine::Parse(c.line);
    EXPECT_EQ(Shown(line.dataLanguage), c.data) << c.line;
    EXPECT_EQ(Shown(line.programLanguage), c.program) << c.line;
    EXPECT_EQ(Shown(line.textsByNumber), c.byNumber) << c.line;
    EXPECT_EQ(Shown(line.textsByKey), c.byKey) << c.line;
    EXPECT_EQ(Shown(line.partsMaster), c.master) << c.line;
  }
  // A null line is accepted and leaves the data language unset.
  EXPECT_FALSE(ProtocolCommandLine::Parse(nullptr).dataLanguage);
}

// A quote of a value is doubled inside quotes, and outside them stands
// between quotes of its own; what earlier viewers wrote keeps its meaning.
TEST(ProtocolCommandLine, QuotesOfAValue) {
  struct Case {
    const char* name;
    const char* line;
    const char* byNumber;
  } cases[] = {
      {"doubled inside quotes", "-DN '/x/O''Brien''s Kataloge\\texte.dud' -DL D", "/x/O'Brien's Kataloge\\texte.dud"},
      {"doubled before the closing quote", "-DN 'x''' -DL D", "x'"},
      {"doubled at the end of the line", "-DN 'x''", "x'"},
      {"only a quote", "-DN '''' -DL D", "'"},
      {"between quotes of its own in a word", "-DN O''''Brien.dud -DL D", "O'Brien.dud"},
      {"an empty quoted value", "-DN '' -DL D", ""},
      {"an empty quoted value ends the line", "-DN ''", ""},
      {"a quoted part and more", "-DN 'a b'c -DL D", "a bc"},
      {"two quotes in a word are dropped", "-DN a''b -DL D", "ab"},
  };
  for (const Case& c : cases) {
    ProtocolCommandLine line = ProtocolCommandLine::Parse(c.line);
    EXPECT_EQ(Shown(line.textsByNumber), c.byNumber) << c.name << ": " << c.line;
    // Only lines holding "-DL D" also check the data language, which shows that the parse went on
    // past the quoted value to the next option.
    if (std::string(c.line).find("-DL D") != std::string::npos) EXPECT_EQ(Shown(line.dataLanguage), "D") << c.name;
  }
}

// Started from a shell, the program reads back whole the words the shell
// split, whatever the folders in them are called.
TEST(ProtocolCommandLine, WordsAShellSplitComeBackWhole) {
  // The argument vector carries the path in UTF-8, while the expected value is the code page 1252
  // text. The trip through EntryArguments and Parse must therefore give back the original bytes.
  for (const char* name : layer::testing::kAwkwardFolderNames) {
    const std::string path = std::string("/home/") + name + "/texte.dud";
    const std::string word = layer::Cp1252ToUtf8(path);
    const char* argv[] = {"protocol", "-DL", "D", "-DN", word.c_str(), "-TS", "teile.ddm"};
    // refused is an output of EntryArguments; its value is not checked here.
    char32_t refused = 0;
    const std::optional<std::string> arguments =
        layer::EntryArguments(static_cast<int>(std::size(argv)), argv, refused);
    // A failed join ends the test, since the dereference of arguments below would otherwise be
    // invalid.
    ASSERT_TRUE(arguments) << path;
    const ProtocolCommandLine line = ProtocolCommandLine::Parse(arguments->c_str());
    EXPECT_EQ(Shown(line.textsByNumber), path) << *arguments;
    EXPECT_EQ(Shown(line.dataLanguage), "D") << *arguments;
    EXPECT_EQ(Shown(line.partsMaster), "teile.ddm") << *arguments;
  }
}

}  // namespace
