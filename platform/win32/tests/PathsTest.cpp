#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/TempFolder.h"
#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/Paths.h"
#include "win32/RefusedCharacter.h"
#include "win32/SystemInfo.h"

using layer::testing::TempFolder;

TEST(Paths, BackslashesAndHostPathsPassThrough) {
  EXPECT_EQ(layer::HostPath("/tmp/x"), "/tmp/x");
  EXPECT_EQ(layer::HostPath("sub\\file.ini"), "sub/file.ini");
  EXPECT_EQ(layer::HostPath("a\\\\b"), "a/b");
}

TEST(Paths, DriveLetterMapsToItsFolder) {
  TempFolder drive;
  layer::SetDriveFolder('q', drive.Path());
  EXPECT_EQ(layer::DriveFolder('Q'), drive.Path());
  EXPECT_EQ(layer::HostPath("Q:\\IV4\\command.iv4"), drive.Path() + "/IV4/command.iv4");
  EXPECT_EQ(layer::HostPath("q:/x"), drive.Path() + "/x");
}

TEST(Paths, NamesThatDoNotExistAsWrittenAreFoundWithoutRegardToCase) {
  TempFolder root;
  root.Write("Catalog/PICS/Motor.DRF", "x");
  root.Write("Catalog/\xC3\x84nderung.txt", "y");  // "Änderung" on disk, in UTF-8
  EXPECT_EQ(layer::HostPath(root.Path() + "\\catalog\\pics\\motor.drf"), root / "Catalog/PICS/Motor.DRF");
  // A Windows-1252 name from the catalogue finds the file of the other case.
  EXPECT_EQ(layer::HostPath(root.Path() + "\\CATALOG\\\xE4nderung.TXT"), root / "Catalog/\xC3\x84nderung.txt");
  // A missing name keeps its spelling below the last part that exists.
  EXPECT_EQ(layer::HostPath(root.Path() + "\\catalog\\New\\File.ini"), root / "Catalog/New/File.ini");
}

TEST(Paths, FileFunctionsUseThePathRule) {
  TempFolder root;
  root.Write("Data/Varno4.INI", "[S]\r\n");
  std::string name = root.Path() + "\\data\\varno4.ini";
  HANDLE file = CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 5u);
  CloseHandle(file);
  EXPECT_EQ(GetFileAttributes((root.Path() + "\\DATA").c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

// File names cross both ways: a name of the system's letters is a UTF-8 name
// on disk and is listed back as the system wrote it; a file whose name the
// system could not write is left out of the listing, never shown with a "?".
TEST(Paths, FileNamesRoundTripThroughTheHost) {
  TempFolder root;
  const std::string folder = root.Path() + "\\Kataloge M\xFCller";
  ASSERT_TRUE(CreateDirectory(folder.c_str(), nullptr));
  const std::string name = folder + "\\Motor Uebersicht \xE4\xF6\xDF.pdf";
  HANDLE file = CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(root.Exists("Kataloge M\xC3\xBCller/Motor Uebersicht \xC3\xA4\xC3\xB6\xC3\x9F.pdf"));
  root.Write("Kataloge M\xC3\xBCller/Motor \xCE\xA9.pdf", "x");

  std::vector<std::string> listed;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFile((folder + "\\*.pdf").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do listed.emplace_back(found.cFileName);
  while (FindNextFile(search, &found));
  FindClose(search);
  EXPECT_EQ(listed, std::vector<std::string>{"Motor Uebersicht \xE4\xF6\xDF.pdf"});
  EXPECT_EQ(GetFileAttributes((folder + "\\" + listed.front()).c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
}

// Folders that the host names for the system: one whose name has Windows-1252's
// letters comes as their bytes; one with a letter Windows-1252 lacks makes
// the call fail and name the letter, rather than hand over another name.
TEST(Paths, HostFoldersHandedToTheSystem) {
  struct Call {
    const char* name;
    // Points the call at the folder, calls it, and puts things back.
    std::function<DWORD(const std::string& folder, char* buffer, DWORD size)> call;
    const char* end;  // what the call puts after the folder
  } calls[] = {
      {"current folder",
       [](const std::string& folder, char* buffer, DWORD size) {
         const std::filesystem::path before = std::filesystem::current_path();
         std::filesystem::current_path(folder);
         DWORD result = GetCurrentDirectory(size, buffer);
         std::filesystem::current_path(before);
         return result;
       },
       ""},
      {"temporary folder",
       [](const std::string& folder, char* buffer, DWORD size) {
         const char* before = std::getenv("TMPDIR");
         const std::string kept = before ? before : "";
         setenv("TMPDIR", folder.c_str(), 1);
         DWORD result = GetTempPath(size, buffer);
         if (before) setenv("TMPDIR", kept.c_str(), 1);
         else unsetenv("TMPDIR");
         return result;
       },
       "/"},
      {"Windows folder",
       [](const std::string& folder, char* buffer, DWORD size) {
         const char* before = std::getenv("VARNO_WINDIR");
         const std::string kept = before ? before : "";
         setenv("VARNO_WINDIR", folder.c_str(), 1);
         DWORD result = GetWindowsDirectory(buffer, size);
         if (before) setenv("VARNO_WINDIR", kept.c_str(), 1);
         else unsetenv("VARNO_WINDIR");
         return result;
       },
       ""},
  };
  TempFolder root;
  const std::string umlauts = root / "Kataloge M\xC3\xBCller";
  const std::string omega = root / "Motor \xCE\xA9";
  std::filesystem::create_directories(umlauts);
  std::filesystem::create_directories(omega);
  for (const Call& c : calls) {
    char buffer[512] = "";
    DWORD length = c.call(umlauts, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), root.Path() + "/Kataloge M\xFCller" + c.end) << c.name;
    EXPECT_EQ(length, std::string(buffer).size()) << c.name;

    SetLastError(ERROR_SUCCESS);
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(c.call(omega, buffer, sizeof buffer), 0u) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION)) << c.name;
    EXPECT_EQ(layer::LastRefusedCharacter(), U'\u03A9') << c.name;
    EXPECT_STREQ(buffer, "") << c.name;
  }
}
