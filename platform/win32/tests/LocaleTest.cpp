/*
 * Checks how the layer derives the user's language from LC_ALL, LC_MESSAGES and LANG, and how a
 * thread's chosen UI language picks the layer's own message texts. The fixture saves and unsets
 * those three variables around each test so that no case leaks into another. The first test writes
 * each combination and expects GetUserDefaultLangID and GetUserDefaultLCID to agree on the primary
 * language. The second sets the user locale to English, then switches and resets one thread's UI
 * language.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "win32/Locale.h"
#include "win32/RefusedCharacter.h"

#include <thread>

namespace {

class LocaleVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown indexes m_saved by position with the same names in the same order, so both lists
    // must stay aligned.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      // nullopt records an unset variable, so TearDown unsets it again rather than setting it to
      // an empty string.
      m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (size_t i = 0; i < 3; ++i) {
      if (m_saved[i])
        setenv(names[i], m_saved[i]->c_str(), 1);
      else
        unsetenv(names[i]);
    }
  }
  std::vector<std::optional<std::string>> m_saved;
};

}  // namespace

TEST_F(LocaleVariables, GermanOnlyWhenTheFirstSetVariableNamesGerman) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    WORD primary;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", LANG_GERMAN},
      {nullptr, nullptr, "de_AT", LANG_GERMAN},
      {nullptr, nullptr, "en_US.UTF-8", LANG_ENGLISH},
      {nullptr, nullptr, nullptr, LANG_ENGLISH},
      {nullptr, "en_GB", "de_DE", LANG_ENGLISH},
      {"de_CH", "en_GB", "en_US", LANG_GERMAN},
      {"", nullptr, "de_DE", LANG_GERMAN},  // an empty variable does not count
  };
  for (const Case& c : cases) {
    // All three variables are written for every case, with null ones unset, so no value from the
    // previous case lingers.
    for (auto [name, value] : {std::pair{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}}) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    // The LANG value is streamed with the failure to show which case failed.
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), c.primary) << (c.lang ? c.lang : "-");
    EXPECT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())), c.primary);
  }
}

// The layer's own texts speak the language the program chose for its
// thread; a thread that chose none, and one that goes back, speak the
// user's.
TEST(ThreadLanguage, TheProgramsLanguageDecidesTheLayersOwnTexts) {
  layer::SetUserLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
  EXPECT_EQ(PRIMARYLANGID(GetThreadUILanguage()), LANG_ENGLISH);
  EXPECT_EQ(layer::RefusedCharacterCaption(), "Invalid character");

  EXPECT_EQ(PRIMARYLANGID(SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT))), LANG_GERMAN);
  EXPECT_EQ(layer::RefusedCharacterText(U'\u03A9').rfind("Das Zeichen U+03A9", 0), 0u);
  EXPECT_EQ(layer::RefusedCharacterCaption(), "Ung\xFCltiges Zeichen");
  WORD otherThread = 0;
  // A fresh thread has made no choice of its own, so it reports the user's English even while this
  // thread uses German.
  std::thread([&otherThread] { otherThread = PRIMARYLANGID(GetThreadUILanguage()); }).join();
  EXPECT_EQ(otherThread, LANG_ENGLISH);

  // Passing 0 drops the thread's choice, and the reported language falls back to the user locale
  // set at the start.
  EXPECT_EQ(PRIMARYLANGID(SetThreadUILanguage(0)), LANG_ENGLISH);
  EXPECT_EQ(layer::RefusedCharacterText(U'\u03A9').rfind("The character U+03A9", 0), 0u);
  layer::SetUserLocale(0);
}
