// Values reach the order-list and where-used programs whole: written into a
// command line by the external-program list's command or joined from the
// words a shell split, then taken apart by each program's own reader.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Main/tests/EngineFixture.h"
#include "foundation/OptionLineReader.h"
#include "orderlist/ProtocolCommandLine.h"
#include "testing/FolderNames.h"
#include "whereused/WhereUsedCommandLine.h"
#include "win32/Codepage.h"
#include "win32/Process.h"

using varno::testing::Buf;

namespace {

// A program's reader with two of its options: the one that carries the
// value, and one given after it, which must keep its own.
struct Reader {
  const char* program;
  const char* option;
  const char* next;
  // The values of the two options in a command line (unset reads empty).
  std::function<std::pair<std::string, std::string>(const std::string& line)> read;
  // Reads every name as one that takes a value: a program the list starts
  // besides the two, with options neither of them knows.
  bool knowsEveryOption = false;
};

const Reader kReaders[] = {
    {"where-used", "D", "S",
     [](const std::string& line) {
       WhereUsedCommandLine options;
       options.Parse(line.c_str());
       return std::pair<std::string, std::string>(options.data, options.section);
     }},
    {"order list", "DN", "DL",
     [](const std::string& line) {
       const ProtocolCommandLine options = ProtocolCommandLine::Parse(line.c_str());
       return std::pair<std::string, std::string>(options.textsByNumber.value_or(""),
                                                  options.dataLanguage.value_or(""));
     }},
    {"another program", "T", "U",
     [](const std::string& line) {
       std::pair<std::string, std::string> values;
       for (const OptionLineReader::Option& option :
            OptionLineReader::ReadLine(line.c_str(), [](std::string_view) { return true; })) {
         if (option.name == "T") values.first = option.value.value_or("");
         if (option.name == "U") values.second = option.value.value_or("");
       }
       return values;
     },
     true},
};

// The catalogue's command around the value X: "O" stands for the option that
// takes it, "N" for the one after it, whose value is n.
struct Form {
  const char* name;
  const char* command;
  std::function<std::string(const std::string& x)> expected;
  // The command's own quotes stand where only the two programs pass them over.
  bool quotesOnlyTheProgramsPassOver = false;
  // A value stands before, in the value of an option that only another
  // program knows: the two programs may take its dashes for their options.
  bool afterAValueForAnotherProgram = false;
};

const Form kForms[] = {
    {"alone", "\"-O \"+X+\" -N n\"", [](const std::string& x) { return x; }},
    {"at the end", "\"-N n -O \"+X", [](const std::string& x) { return x; }},
    {"between quotes", "\"-O '\"+X+\"' -N n\"", [](const std::string& x) { return x; }},
    {"before quoted text", "\"-O \"+X+\"'a b' -N n\"", [](const std::string& x) { return x + "a b"; }},
    {"after quoted text", "\"-O 'a b'\"+X+\" -N n\"", [](const std::string& x) { return "a b" + x; }},
    {"between quoted texts", "\"-O 'a'\"+X+\"'b' -N n\"", [](const std::string& x) { return "a" + x + "b"; }},
    {"between quote characters", "\"-O \"+'''+X+'''+\" -N n\"", [](const std::string& x) { return x; }},
    {"inside a word", "\"-O pre\"+X+\"post -N n\"", [](const std::string& x) { return "pre" + x + "post"; }},
    {"twice side by side", "\"-O \"+X+X+\" -N n\"", [](const std::string& x) { return x + x; }},
    {"twice between quotes", "\"-O '\"+X+X+\"' -N n\"", [](const std::string& x) { return x + x; }},
    {"twice between quotes around a text", "\"-O '\"+X+\"a\"+X+\"' -N n\"",
     [](const std::string& x) { return x + "a" + x; }},
    {"twice, between quotes and after them", "\"-O '\"+X+\"'\"+X+\" -N n\"",
     [](const std::string& x) { return x + x; }},
    {"after itself as another option's value", "\"-Q '\"+X+\"' -O \"+X+\" -N n\"",
     [](const std::string& x) { return x; }, false, true},
    {"after a quote before the options", "\"x' -O \"+X+\" -N n\"", [](const std::string& x) { return x; }},
    {"after a quote in an option's name", "\"-Q'x -O \"+X+\" -N n\"", [](const std::string& x) { return x; }},
    {"after a quote in an unknown option's value", "\"-Q a'b -O \"+X+\" -N n\"",
     [](const std::string& x) { return x; }, true},
    {"before a word of its own", "\"-O \"+X+\" x -N n\"", [](const std::string& x) { return x; }},
    {"before a dash", "\"-O \"+X+\"-x -N n\"", [](const std::string& x) { return x + "-x"; }},
    {"after a value with a dash", "\"-O \"+DASHED+X+\" -N n\"",
     [](const std::string& x) { return "C:\\my-dir\\" + x; }},
};

std::string Command(const Form& form, const Reader& reader) {
  std::string command = form.command;
  for (auto [from, to] : {std::pair{"-O ", reader.option}, std::pair{"-N ", reader.next}})
    command.replace(command.find(from) + 1, 1, to);
  return command;
}

// Words a shell split around the value X, as the readers' options: O and N as above.
struct Words {
  const char* name;
  std::vector<std::string> words;
};

const Words kShellWords[] = {
    {"alone", {"-O", "X", "-N", "n"}},
    {"at the end", {"-N", "n", "-O", "X"}},
    {"after an option without a value", {"-GK", "-O", "X", "-N", "n"}},
    {"after an unknown option's value", {"-Q", "-q", "-O", "X", "-N", "n"}},
};

struct Value {
  const char* name;
  std::string text;
};
void PrintTo(const Value& value, std::ostream* os) { *os << value.name; }

class CommandLineRoundTrip : public varno::testing::EngineFixture, public ::testing::WithParamInterface<Value> {
 protected:
  // The list's command evaluated for the value, read by both programs.
  void ThroughTheListsCommand(const std::string& value) {
    for (const std::string& mismatch : MismatchesThroughTheListsCommand(value)) ADD_FAILURE() << mismatch;
  }

  // What the readers took otherwise than the command meant, one line for
  // each form and reader.
  std::vector<std::string> MismatchesThroughTheListsCommand(const std::string& value) {
    vars().SetVar("X", VarValue::Text(value.c_str()), VAR_CHAR);
    vars().SetVar("DASHED", VarValue::Text("C:\\my-dir\\"), VAR_CHAR);
    std::vector<std::string> mismatches;
    for (const Reader& reader : kReaders) {
      for (const Form& form : kForms) {
        if (reader.knowsEveryOption ? form.quotesOnlyTheProgramsPassOver : form.afterAValueForAnotherProgram) continue;
        const std::string command = Command(form, reader);
        CString line;
        if (!db().EvalCommandLine(Buf(command), line)) {
          mismatches.push_back("not evaluated: " + command);
          continue;
        }
        const auto [taken, next] = reader.read(std::string(line));
        if (taken != form.expected(value) || next != "n")
          mismatches.push_back(std::string(reader.program) + ", " + form.name + ": " + std::string(line) + " gave [" +
                               taken + "] and [" + next + "] for [" + value + "]");
      }
    }
    return mismatches;
  }

  // The words joined as for a program started from a shell, read by both.
  static void ThroughAShellsWords(const std::string& value) {
    for (const Reader& reader : kReaders) {
      if (reader.knowsEveryOption) continue;  // the words name options the two programs know, or none
      for (const Words& words : kShellWords) {
        std::vector<std::string> host{"program"};
        for (const std::string& word : words.words)
          host.push_back(word == "-O" ? std::string("-") + reader.option
                         : word == "-N" ? std::string("-") + reader.next
                         : word == "X"  ? layer::Cp1252ToUtf8(value)
                                        : word);
        std::vector<const char*> argv;
        for (const std::string& word : host) argv.push_back(word.c_str());
        char32_t refused = 0;
        const std::optional<std::string> line =
            layer::EntryArguments(static_cast<int>(argv.size()), argv.data(), refused);
        ASSERT_TRUE(line) << words.name;
        const auto [taken, next] = reader.read(*line);
        EXPECT_EQ(taken, value) << reader.program << ", " << words.name << ": " << *line;
        EXPECT_EQ(next, "n") << reader.program << ", " << words.name << ": " << *line;
      }
    }
  }
};

TEST_P(CommandLineRoundTrip, ThroughTheListsCommand) { ThroughTheListsCommand(GetParam().text); }

TEST_P(CommandLineRoundTrip, ThroughAShellsWords) { ThroughAShellsWords(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Values, CommandLineRoundTrip,
    ::testing::Values(Value{"Plain", "vnw.bin"}, Value{"Empty", ""}, Value{"Blank", "a b"}, Value{"Tab", "a\tb"},
                      Value{"BlankFirst", " a"}, Value{"BlankLast", "a "}, Value{"OnlyBlanks", "  "},
                      Value{"QuoteFirst", "'a"}, Value{"QuoteLast", "a'"}, Value{"OnlyAQuote", "'"},
                      Value{"DoubledQuote", "it''s"}, Value{"TwoQuotes", "''"}, Value{"QuotedBlank", "' '"},
                      Value{"QuotedWord", "'a b'"}, Value{"Apostrophes", "/x/O'Brien's Kataloge"},
                      Value{"DashFirst", "-x"}, Value{"OnlyADash", "-"}, Value{"DashAndBlank", "- x"},
                      Value{"QuotedDash", "'-x'"}, Value{"AnOptionInside", "a -S b -DL c"},
                      Value{"AnOptionAndAQuoteLast", "-D y'"},
                      Value{"ShellCharacters", "\" % & # $ ` ;"},
                      Value{"Backslashes", "C:\\a b\\\"x\"\\"}, Value{"Everything", "-a' \t''\"%&#$`; -b'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pieces that make values hard to carry: dashes that may start options
// (the programs' own, one without a value, one of another program), quotes,
// blanks and tabs, and ordinary characters.
const char* const kPieces[] = {"-", "-D", "-S", "-DL", "-DN", "-GK", "-T", "'", "''", " ", "\t", "a", "y", "\"", "\\"};

// Every value of up to three pieces, then longer ones drawn at random (the
// same on every run), through every form and reader.
TEST_F(CommandLineRoundTrip, ValuesOfDashesQuotesBlanksAndOptionsComeBackWhole) {
  std::vector<std::string> values{""};
  for (size_t length = 1, from = 0; length <= 3; ++length) {
    const size_t to = values.size();
    for (size_t i = from; i < to; ++i)
      for (const char* piece : kPieces) values.push_back(values[i] + piece);
    from = to;
  }
  std::mt19937 draw(4711);
  std::uniform_int_distribution<size_t> pieceCount(4, 8), anyPiece(0, std::size(kPieces) - 1);
  for (int i = 0; i < 500; ++i) {
    std::string value;
    for (size_t n = pieceCount(draw); n > 0; --n) value += kPieces[anyPiece(draw)];
    values.push_back(value);
  }
  int failed = 0;
  for (const std::string& value : values) {
    const std::vector<std::string> mismatches = MismatchesThroughTheListsCommand(value);
    if (mismatches.empty()) continue;
    if (++failed <= 10) ADD_FAILURE() << mismatches.front() << " (and " << mismatches.size() - 1 << " more)";
  }
  EXPECT_EQ(failed, 0) << "of " << values.size() << " values";
}

// The folders people name, as values of their own.
TEST_F(CommandLineRoundTrip, FolderNamesComeBackWhole) {
  for (const char* name : layer::testing::kAwkwardFolderNames) {
    SCOPED_TRACE(name);
    ThroughTheListsCommand(std::string("/x/") + name);
    ThroughAShellsWords(std::string("/x/") + name);
  }
}

}  // namespace
