#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "win32/Codepage.h"
#include "win32/Mbstring.h"

TEST(Codepage, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(layer::Utf8ToCp1252(layer::Cp1252ToUtf8(all)), all);
}

TEST(Codepage, KnownCharacters) {
  EXPECT_EQ(layer::Cp1252ToUtf8("\xE4\xF6\xFC\xDF"), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");  // äöüß
  EXPECT_EQ(layer::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");                               // euro sign
  EXPECT_EQ(layer::Utf8ToCp1252("\xE2\x82\xAC"), "\x80");
  EXPECT_EQ(layer::Utf8ToCp1252("Motor Uebersicht \xC3\xA4\xC3\xB6\xC3\x9F"), "Motor Uebersicht \xE4\xF6\xDF");
  EXPECT_EQ(layer::LackingCharacter("Bestellung M\xC3\xBCller 1 \xE2\x82\xAC"), U'\0');
}

// A host text that Windows-1252 cannot hold whole is refused whole: no "?"
// stands in for what it lacks, and the first character it lacks is named; a
// byte that is no UTF-8 is named by its value, not as U+FFFD, which it is not.
struct RefusedCase {
  const char* name;
  const char* text;
  char32_t lacking;
  const char* named;
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedHostTexts : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedHostTexts, AreRefusedWholeNamingTheCharacter) {
  EXPECT_EQ(layer::Utf8ToCp1252(GetParam().text), std::nullopt);
  EXPECT_EQ(layer::LackingCharacter(GetParam().text), GetParam().lacking);
  const std::optional<layer::LackingPart> part = layer::FirstLackingPart(GetParam().text);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->code, GetParam().named);
  EXPECT_EQ(part->strayByte, GetParam().named[0] == '\\');
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedHostTexts,
    ::testing::Values(RefusedCase{"GreekOmega", "Motor \xCE\xA9", U'\u03A9', "U+03A9"},
                      RefusedCase{"Hiragana", "\xE3\x81\x82.pdf", U'\u3042', "U+3042"},
                      RefusedCase{"FirstOfTwo", "\xE4\xB8\xAD \xCE\xA9", U'\u4E2D', "U+4E2D"},
                      RefusedCase{"OutsideTheBasicPlane", "x\xF0\x9F\x98\x80", U'\U0001F600', "U+1F600"},
                      RefusedCase{"ReplacementCharacterItself", "a\xEF\xBF\xBD", U'\uFFFD', "U+FFFD"},
                      RefusedCase{"CutSequence", "a\xC3", U'\uFFFD', "\\xC3"},
                      RefusedCase{"StrayContinuationByte", "\x80z", U'\uFFFD', "\\x80"},
                      RefusedCase{"OverlongSlash", "a\xC0\xAF", U'\uFFFD', "\\xC0"},
                      RefusedCase{"Surrogate", "\xED\xA0\x80", U'\uFFFD', "\\xED"},
                      RefusedCase{"Latin1FileName", "M\xFCller", U'\uFFFD', "\\xFC"}),
    [](const auto& info) { return std::string(info.param.name); });

// Told to a person, a host text keeps what converts; what does not stands
// as its code, in the system's texts as on a terminal.
TEST(Codepage, TextsNamingWhatDoesNotConvert) {
  const struct {
    const char* host;
    const char* system;
    const char* terminal;
  } cases[] = {
      {"/x/\xC5\x81\xC3\xB3" "d\xC5\xBA", "/x/[U+0141]\xF3" "d[U+017A]", "/x/\xC5\x81\xC3\xB3" "d\xC5\xBA"},  // Łódź
      {"/x/caf\xE9", "/x/caf\\xE9", "/x/caf\\xE9"},  // named in Latin-1
      {"/x/\xCE\xA9/\xE9\xE9", "/x/[U+03A9]/\\xE9\\xE9", "/x/\xCE\xA9/\\xE9\\xE9"},
      {"/opt/varno", "/opt/varno", "/opt/varno"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layer::Cp1252NamingLacking(c.host), c.system) << c.host;
    EXPECT_EQ(layer::HostTextNamingStrayBytes(c.host), c.terminal) << c.host;
  }
  EXPECT_FALSE(layer::FirstLackingPart("/opt/M\xC3\xBCller"));
}

namespace {
const unsigned char* U(const char* text) { return reinterpret_cast<const unsigned char*>(text); }
int Sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

TEST(Mbstring, ComparisonsFoldCaseByWindows1252) {
  struct Case {
    const char* a;
    const char* b;
    int exact;
    int folded;
  } cases[] = {
      {"Key", "Key", 0, 0},
      {"KEY", "key", -1, 0},
      {"\xC4rger", "\xE4rger", -1, 0},  // Ärger / ärger
      {"\x8A", "\x9A", -1, 0},          // Š / š
      {"\x9F", "\xFF", -1, 0},          // Ÿ / ÿ
      {"\xD7", "\xF7", -1, -1},         // × and ÷ are no letter pair
      {"\xDF", "SS", 1, 1},             // ß has no capital
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},
      {"\xE4", "a", 1, 1},  // bytes compare unsigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(Sign(_mbscmp(U(c.a), U(c.b))), c.exact);
    EXPECT_EQ(Sign(_mbsicmp(U(c.a), U(c.b))), c.folded);
  }
}

TEST(Mbstring, CountedComparisonStopsAtTheCountOrAZeroByte) {
  EXPECT_EQ(_mbsnbicmp(U("SECTIONx"), U("sectiony"), 7), 0);
  EXPECT_NE(_mbsnbicmp(U("SECTIONx"), U("sectiony"), 8), 0);
  EXPECT_EQ(_mbsnbicmp(U("ab"), U("AB"), 10), 0);
  EXPECT_LT(_mbsnbicmp(U("ab"), U("ABC"), 10), 0);
  char text[] = "stra\xDF" "e \xE4\xF6";
  EXPECT_STREQ(_strupr(text), "STRA\xDF" "E \xC4\xD6");
}
