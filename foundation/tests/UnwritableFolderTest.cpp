#include "foundation/UnwritableFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/Locale.h"
#include "win32/MessageBox.h"

namespace {

constexpr UnwritableFolder::Program kProgram{"V4VNW", "V4VNW"};
const char* const kLodz = "/x/\xC5\x81\xC3\xB3" "d\xC5\xBA";  // Lodz with its Polish letters, host text

class UnwritableFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = layer::SetMessageBoxPresenter([this](HWND, const char* text, const char* caption, UINT) {
      boxes.emplace_back(text);
      captions.emplace_back(caption);
      return IDOK;
    });
  }
  void TearDown() override {
    layer::SetMessageBoxPresenter(m_previous);
    SetThreadUILanguage(0);
    layer::SetUserLocale(0);
  }

  // Tells of the folder; what went to standard error.
  std::string Told(const std::string& folder, const CString& language) {
    ::testing::internal::CaptureStderr();
    UnwritableFolder::Tell(kProgram, folder, language);
    return ::testing::internal::GetCapturedStderr();
  }

  std::vector<std::string> boxes;
  std::vector<std::string> captions;

 private:
  layer::MessageBoxPresenter m_previous;
};

// Who chose the language: the program's options or settings, else the desktop.
struct Speaker {
  const char* name;
  const char* language;  // as the program's options or settings name it
  LCID desktop;
  bool german;
};
void PrintTo(const Speaker& speaker, std::ostream* os) { *os << speaker.name; }

class UnwritableFolderLanguage : public UnwritableFolderTest, public ::testing::WithParamInterface<Speaker> {};

// The box names the folder (its missing letters by their codes), the
// letter and what to do; standard error says the same with the folder as
// it is named on the host. Both speak the one language the program knows.
TEST_P(UnwritableFolderLanguage, TheBoxAndTheLineSpeakTheProgramsLanguageAlone) {
  layer::SetUserLocale(GetParam().desktop);
  const std::string said = Told(kLodz, GetParam().language);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions[0], "V4VNW");
  const std::string& box = boxes[0];
  const std::vector<std::string> german = {
      "V4VNW kann in diesem Ordner nicht starten:\n/x/[U+0141]\xF3" "d[U+017A]\n"
      "Sein Name enth\xE4lt das Zeichen U+0141",
      "Die Installation muss in einem Ordner liegen, dessen Name nur Zeichen aus Windows-1252 enth\xE4lt."};
  const std::vector<std::string> english = {
      "V4VNW cannot start in this folder:\n/x/[U+0141]\xF3" "d[U+017A]\nIts name holds the character U+0141",
      "The installation must lie in a folder whose name holds only characters of Windows-1252."};
  for (const std::string& part : GetParam().german ? german : english)
    EXPECT_NE(box.find(part), std::string::npos) << part << " in " << box;
  for (const std::string& part : GetParam().german ? english : german)
    EXPECT_EQ(box.find(part.substr(0, 20)), std::string::npos) << box;
  const std::string line =
      GetParam().german ? std::string("V4VNW: kann im Ordner ") + kLodz +
                              " nicht starten: sein Name enth\xC3\xA4lt das Zeichen U+0141"
                        : std::string("V4VNW: cannot start in the folder ") + kLodz +
                              ": its name holds the character U+0141, which Windows-1252 lacks";
  EXPECT_EQ(said.rfind(line, 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Speakers, UnwritableFolderLanguage,
    ::testing::Values(Speaker{"TheProgramsGermanOnAnEnglishDesktop", "D", 0x0409, true},
                      Speaker{"TheProgramsEnglishOnAGermanDesktop", "GB", 0x0407, false},
                      Speaker{"TheProgramsFrenchAsEnglish", "F", 0x0407, false},
                      Speaker{"AGermanDesktop", "", 0x0407, true}, Speaker{"AnEnglishDesktop", "", 0x0409, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder named in another character set than UTF-8 is named by its bytes:
// U+FFFD is no character it holds.
TEST_F(UnwritableFolderTest, AFolderNameThatIsNoUtf8IsNamedByItsBytes) {
  const std::string said = Told("/x/caf\xE9", "GB");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("folder:\n/x/caf\\xE9\nIts name holds the byte \\xE9, which is not valid UTF-8."),
            std::string::npos)
      << boxes[0];
  EXPECT_EQ(said.rfind("V4VNW: cannot start in the folder /x/caf\\xE9: its name holds the byte \\xE9, which is not "
                       "valid UTF-8",
                       0),
            0u)
      << said;
  EXPECT_EQ(boxes[0].find("FFFD"), std::string::npos) << boxes[0];
  EXPECT_EQ(said.find("FFFD"), std::string::npos) << said;
}

// The test program lies in a folder the system can write: it starts, by
// whatever path it was started (a link's folder is no folder of its own).
TEST_F(UnwritableFolderTest, AProgramInAFolderTheSystemCanWriteStarts) {
  std::string link = std::string(kLodz) + "/V4VNW";
  char* argv[] = {link.data(), nullptr};
  EXPECT_TRUE(UnwritableFolder::ProgramMayStart(kProgram, 1, argv));
  EXPECT_TRUE(UnwritableFolder::ProgramMayStart(kProgram, 0, nullptr));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
