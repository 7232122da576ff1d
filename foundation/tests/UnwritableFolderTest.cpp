#include "foundation/UnwritableFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  void TearDown() override { layer::SetMessageBoxPresenter(m_previous); }

  std::vector<std::string> boxes;
  std::vector<std::string> captions;

 private:
  layer::MessageBoxPresenter m_previous;
};

// The box names the folder (its missing letters by their codes), the
// letter and what to do, in German and English; standard error says the
// same with the folder as it is named on the host.
TEST_F(UnwritableFolderTest, NamesTheFolderTheCharacterAndWhatToDo) {
  ::testing::internal::CaptureStderr();
  UnwritableFolder::Tell(kProgram, kLodz, U'\u0141');
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(captions[0], "V4VNW");
  for (const char* part : {"V4VNW kann in diesem Ordner nicht starten:\n/x/[U+0141]\xF3" "d[U+017A]\n",
                           "Zeichen U+0141", "V4VNW cannot start in this folder:\n/x/[U+0141]\xF3" "d[U+017A]\n",
                           "character U+0141", "must lie in a folder whose name holds only characters of Windows-1252"})
    EXPECT_NE(boxes[0].find(part), std::string::npos) << part << " in " << boxes[0];
  EXPECT_EQ(said.rfind(std::string("V4VNW: cannot start in the folder ") + kLodz + ": ", 0), 0u) << said;
  EXPECT_NE(said.find("U+0141"), std::string::npos) << said;
}

// The test program lies in a folder the system can write; a path it was
// started by that holds such a letter still stops the start.
TEST_F(UnwritableFolderTest, APathThatHoldsSuchALetterStopsTheStart) {
  EXPECT_TRUE(UnwritableFolder::ProgramMayStart(kProgram, "/opt/varno/V4VNW"));
  EXPECT_TRUE(UnwritableFolder::ProgramMayStart(kProgram, nullptr));
  EXPECT_TRUE(boxes.empty());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(UnwritableFolder::ProgramMayStart(kProgram, (std::string(kLodz) + "/V4VNW").c_str()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("folder:\n/x/[U+0141]\xF3" "d[U+017A]\n"), std::string::npos) << boxes[0];
  EXPECT_NE(said.find(std::string("folder ") + kLodz + ":"), std::string::npos) << said;
}

}  // namespace
