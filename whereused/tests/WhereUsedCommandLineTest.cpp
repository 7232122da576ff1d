#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "testing/FolderNames.h"
#include "whereused/WhereUsedCommandLine.h"
#include "win32/Codepage.h"
#include "win32/Process.h"

namespace {

struct LineCase {
  const char* name;
  const char* line;
  std::string ini, data, section, block, language, message;
  int column;
  BOOL caseSensitive;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name << ": " << c.line; }

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, TakesEachOptionsValue) {
  const LineCase& c = GetParam();
  WhereUsedCommandLine options;
  options.Parse(c.line);
  EXPECT_STREQ(options.ini, c.ini.c_str());
  EXPECT_STREQ(options.data, c.data.c_str());
  EXPECT_STREQ(options.section, c.section.c_str());
  EXPECT_STREQ(options.block, c.block.c_str());
  EXPECT_STREQ(options.language, c.language.c_str());
  EXPECT_STREQ(options.message, c.message.c_str());
  EXPECT_EQ(options.column, c.column);
  EXPECT_EQ(options.caseSensitive, c.caseSensitive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        LineCase{"AsTheViewerStartsIt", " -D vnw.bin -P rm46.prj -S VNW -L D -M msg.dud -C 3 -MMF 71", "rm46.prj",
                 "vnw.bin", "VNW", "71", "D", "msg.dud", 3, FALSE},
        LineCase{"TabsSeparateToo", "-P\ta.ini\t-S\tX", "a.ini", "", "X", "", "", "", 0, FALSE},
        LineCase{"QuotedValueKeepsItsBlanks", "-P 'C:\\Program Files\\x.ini' -S A", "C:\\Program Files\\x.ini", "", "A",
                 "", "", "", 0, FALSE},
        LineCase{"QuotedValueEndsTheLine", "-S 'a b", "", "", "a b", "", "", "", 0, FALSE},
        LineCase{"QuoteInsideAWordOpensQuoting", "-D vnw'.bin -S x", "", "vnw.bin -S x", "", "", "", "", 0, FALSE},
        LineCase{"TwoQuotesInsideAWordAreDropped", "-D vnw''.bin -S x", "", "vnw.bin", "x", "", "", "", 0, FALSE},
        LineCase{"QuotesDoubledInsideQuotes", "-M '/x/O''Brien''s Kataloge\\m.dud' -S x", "", "", "x", "", "",
                 "/x/O'Brien's Kataloge\\m.dud", 0, FALSE},
        LineCase{"QuoteDoubledBeforeTheClosingOne", "-M 'x''' -S y", "", "", "y", "", "", "x'", 0, FALSE},
        LineCase{"QuoteBetweenQuotesOfItsOwnInAWord", "-M O''''Brien.dud -S x", "", "", "x", "", "", "O'Brien.dud", 0,
                 FALSE},
        LineCase{"EmptyQuotedValue", "-S x -S '' -L D", "", "", "", "", "D", "", 0, FALSE},
        LineCase{"QuotedPartAndMore", "-S 'a b'c -L D", "", "", "a bc", "", "D", "", 0, FALSE},
        LineCase{"CaseSensitiveBeforeOtherOptions", "-GK -S x", "", "", "x", "", "", "", 0, TRUE},
        LineCase{"CaseSensitiveAsTheLastWord", "-S x -GK", "", "", "x", "", "", "", 0, TRUE},
        LineCase{"CaseSensitiveAloneOnTheLine", "-GK", "", "", "", "", "", "", 0, TRUE},
        LineCase{"OptionNamesCountCase", "-p a.ini -mmf 7 -S x", "", "", "x", "", "", "", 0, FALSE},
        LineCase{"UnknownOptionsWordsArePassedOver", "-X one two -S x", "", "", "x", "", "", "", 0, FALSE},
        LineCase{"OptionWithoutValueKeepsNone", "-P -S x", "", "", "x", "", "", "", 0, FALSE},
        LineCase{"ColumnAsAtoiReadsIt", "-C 12abc -S x", "", "", "x", "", "", "", 12, FALSE},
        LineCase{"ColumnNotANumber", "-C abc", "", "", "", "", "", "", 0, FALSE},
        LineCase{"LaterValueWins", "-S a -S b", "", "", "b", "", "", "", 0, FALSE},
        LineCase{"OptionEndingTheLineHasNoValue", "-S x -P", "", "", "x", "", "", "", 0, FALSE},
        LineCase{"EmptyValueBeforeAWordOfItsOwn", "-D '' x -P y", "y", "", "", "", "", "", 0, FALSE},
        LineCase{"EmptyQuotedPartBeforeADash", "-D ''-x -P y", "y", "-x", "", "", "", "", 0, FALSE},
        LineCase{"EmptyLine", "", "", "", "", "", "", "", 0, FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WhereUsedCommandLine, MissingOptionsAreNamedInTheirOrder) {
  struct Case {
    const char* line;
    const char* box;
  };
  const Case cases[] = {
      {"-D d -S s -L l -M m", "V4VNW.EXE -P varno4.ini !"}, {"-P p -D d -S s -M m", "V4VNW.EXE -L lang !"},
      {"-P p -D d -S s -L l", "V4VNW.EXE -M msg !"},        {"-P p -D d -L l -M m", "V4VNW.EXE -S section !"},
      {"-P p -S s -L l -M m", "V4VNW.EXE -D vnw.bin !"},    {"-M m -L l", "V4VNW.EXE -P varno4.ini !"},
  };
  for (const Case& c : cases) {
    WhereUsedCommandLine options;
    options.Parse(c.line);
    ASSERT_NE(options.MissingOption(), nullptr) << c.line;
    EXPECT_STREQ(options.MissingOption(), c.box) << c.line;
  }
  WhereUsedCommandLine complete;
  complete.Parse("-P p -D d -S s -L l -M m");
  EXPECT_EQ(complete.MissingOption(), nullptr);
}

// Started from a shell, the program reads back whole the words the shell
// split, whatever the folders in them are called.
TEST(WhereUsedCommandLine, WordsAShellSplitComeBackWhole) {
  for (const char* name : layer::testing::kAwkwardFolderNames) {
    const std::string path = std::string("/home/") + name + "/meldungen.dud";
    const std::string word = layer::Cp1252ToUtf8(path);
    const char* argv[] = {"V4VNW", "-M", word.c_str(), "-S", "VNW", "-GK", "-C", "2"};
    char32_t refused = 0;
    const std::optional<std::string> arguments =
        layer::EntryArguments(static_cast<int>(std::size(argv)), argv, refused);
    ASSERT_TRUE(arguments) << path;
    WhereUsedCommandLine options;
    options.Parse(arguments->c_str());
    EXPECT_STREQ(options.message, path.c_str()) << *arguments;
    EXPECT_STREQ(options.section, "VNW") << *arguments;
    EXPECT_EQ(options.caseSensitive, TRUE) << *arguments;
    EXPECT_EQ(options.column, 2) << *arguments;
  }
}

}  // namespace
