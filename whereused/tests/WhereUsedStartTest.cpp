// The program started by a person from a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/ProgramToItsEnd.h"
#include "testing/TempFolder.h"

namespace {

// Installed in a folder whose name holds letters that the system's texts
// lack and started by its full path, the program does not start: it names
// the folder and the letter and says what to do, in the language of its
// message file, and ends with a failure.
TEST(WhereUsedStart, InAFolderTheSystemCannotNameItSaysWhichAndWhy) {
  layer::testing::TempFolder root;
  const std::filesystem::path folder = std::filesystem::path(root.Path()) / "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(V4VNW_PROGRAM, folder / "V4VNW");
  const layer::testing::ProgramEnd end = layer::testing::RunToItsEnd(
      {(folder / "V4VNW").string(), "-D", "vnw.bin", "-P", "vnw.ini", "-S", "VNW", "-L", "GB"});
  EXPECT_EQ(end.exitCode, 1);
  // The box (on standard error, as nobody could see it).
  EXPECT_NE(end.errors.find("V4VNW cannot start in this folder:\n" + root.Path() + "/[U+0141]\xC3\xB3" "d[U+017A]\n"),
            std::string::npos)
      << end.errors;
  EXPECT_NE(end.errors.find("V4VNW: cannot start in the folder " + folder.string() + ": its name holds the character "
                            "U+0141, which Windows-1252 lacks"),
            std::string::npos)
      << end.errors;
}

}  // namespace
