// The system's programs started by a person from a shell in a folder whose
// name holds letters the system's texts lack: each says so in the one
// language it knows before it starts, and ends with a failure. Their boxes
// go to standard error, as on a screen that nobody sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/ProgramToItsEnd.h"
#include "testing/ScopedVariable.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const char* const kLodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";  // Lodz with its Polish letters
const char* const kLodzShown = "[U+0141]\xC3\xB3" "d[U+017A]";

struct Program {
  const char* file;
  const char* name;  // as the box names it
};
const Program kViewer{VARNO4_PROGRAM, "VARNO 4"};
const Program kWhereUsed{V4VNW_PROGRAM, "V4VNW"};
const Program kOrderList{PROTOCOL_PROGRAM, "Varno 4 Protocol"};

constexpr const char* kGermanDesktop = "de_DE.UTF-8";
constexpr const char* kEnglishDesktop = "C.UTF-8";

struct Start {
  const char* name;
  const Program* program;
  std::vector<std::string> arguments;
  const char* userSettings;  // the viewer's settings in the folder it starts in; null: none
  const char* desktop;
  bool german;
  // The program lies in the folder; else it starts there from its own (the viewer's current folder).
  bool liesThere = true;
};
void PrintTo(const Start& start, std::ostream* os) { *os << start.name; }

class StartInAnUnwritableFolder : public ::testing::TestWithParam<Start> {};

TEST_P(StartInAnUnwritableFolder, IsRefusedInTheProgramsLanguage) {
  const Start& start = GetParam();
  layer::testing::TempFolder root;
  const fs::path folder = fs::path(root.Path()) / kLodz;
  fs::create_directory(folder);
  const std::string command = fs::path(start.program->file).filename().string();
  std::string program = start.program->file;
  if (start.liesThere) {
    fs::copy_file(program, folder / command);
    program = (folder / command).string();
  }
  if (start.userSettings != nullptr)
    std::ofstream(folder / "varno4_user.ini", std::ios::binary) << "[SYSTEM]\r\n" << start.userSettings << "\r\n";
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), start.arguments.begin(), start.arguments.end());
  layer::testing::ScopedVariable desktop("LC_ALL", start.desktop);
  layer::testing::ScopedVariable language("LANG", start.desktop);

  const layer::testing::ProgramEnd end = layer::testing::RunToItsEnd(argv, layer::testing::kPatience, folder.string());
  EXPECT_EQ(end.exitCode, 1) << end.errors;
  const std::string shown = root.Path() + "/" + kLodzShown;
  const std::vector<std::string> german = {
      std::string(start.program->name) + " kann in diesem Ordner nicht starten:\n" + shown +
          "\nSein Name enth\xC3\xA4lt das Zeichen U+0141",
      command + ": kann im Ordner " + folder.string() + " nicht starten: sein Name enth\xC3\xA4lt das Zeichen U+0141"};
  const std::vector<std::string> english = {
      std::string(start.program->name) + " cannot start in this folder:\n" + shown +
          "\nIts name holds the character U+0141",
      command + ": cannot start in the folder " + folder.string() + ": its name holds the character U+0141"};
  for (const std::string& said : start.german ? german : english)
    EXPECT_NE(end.errors.find(said), std::string::npos) << said << "\nin\n" << end.errors;
  const char* other = start.german ? "cannot start" : "nicht starten";
  EXPECT_EQ(end.errors.find(other), std::string::npos) << end.errors;
}

INSTANTIATE_TEST_SUITE_P(
    LanguageSources, StartInAnUnwritableFolder,
    ::testing::Values(
        Start{"WhereUsedOptionsEnglishOnAGermanDesktop", &kWhereUsed, {"-P", "x.ini", "-L", "GB"}, nullptr,
              kGermanDesktop, false},
        Start{"WhereUsedOptionsGermanOnAnEnglishDesktop", &kWhereUsed, {"-L", "D", "-P", "x.ini"}, nullptr,
              kEnglishDesktop, true},
        Start{"WhereUsedGermanDesktop", &kWhereUsed, {"-P", "x.ini"}, nullptr, kGermanDesktop, true},
        Start{"OrderListOptionsEnglishOnAGermanDesktop", &kOrderList, {"-DL", "D", "-PL", "GB"}, nullptr,
              kGermanDesktop, false},
        Start{"OrderListOptionsGermanOnAnEnglishDesktop", &kOrderList, {"-PL", "D"}, nullptr, kEnglishDesktop, true},
        Start{"OrderListEnglishDesktop", &kOrderList, {"-DL", "D"}, nullptr, kEnglishDesktop, false},
        Start{"ViewerSettingsEnglishOnAGermanDesktop", &kViewer, {}, "Language=\"GB\"", kGermanDesktop, false},
        Start{"ViewerSettingsGermanOnAnEnglishDesktop", &kViewer, {}, "Language=\"D\"", kEnglishDesktop, true},
        Start{"ViewerGermanDesktop", &kViewer, {}, nullptr, kGermanDesktop, true},
        Start{"ViewerEnglishDesktop", &kViewer, {}, nullptr, kEnglishDesktop, false},
        Start{"ViewerStartedThereSettingsEnglishOnAGermanDesktop", &kViewer, {}, "Language=\"GB\"", kGermanDesktop,
              false, false},
        Start{"ViewerStartedThereEnglishDesktop", &kViewer, {}, nullptr, kEnglishDesktop, false, false},
        Start{"ViewerStartedThereGermanDesktop", &kViewer, {}, nullptr, kGermanDesktop, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class StartByAnotherPath : public ::testing::Test {
 protected:
  StartByAnotherPath() { fs::create_directory(lodz); }

  layer::testing::TempFolder root;
  const fs::path lodz = fs::path(root.Path()) / kLodz;
  layer::testing::ScopedVariable desktop{"LC_ALL", kEnglishDesktop};
};

// Through a link in such a folder, a program that lies elsewhere starts:
// the link's folder is not the program's.
TEST_F(StartByAnotherPath, ALinkInSuchAFolderIsNoReason) {
  fs::create_symlink(V4VNW_PROGRAM, lodz / "V4VNW");
  const layer::testing::ProgramEnd end = layer::testing::RunToItsEnd({(lodz / "V4VNW").string(), "-P", "x.ini"});
  EXPECT_NE(end.errors.find("V4VNW.EXE -L lang !"), std::string::npos) << "it did not come to its options:\n"
                                                                         << end.errors;
  EXPECT_EQ(end.errors.find("Windows-1252"), std::string::npos) << end.errors;
}

// A program that lies in such a folder names that folder, not the one of
// the link it was started by.
TEST_F(StartByAnotherPath, AProgramInSuchAFolderNamesItThroughALink) {
  fs::copy_file(V4VNW_PROGRAM, lodz / "V4VNW");
  fs::create_symlink(lodz / "V4VNW", fs::path(root.Path()) / "V4VNW");
  const layer::testing::ProgramEnd end =
      layer::testing::RunToItsEnd({root.Path() + "/V4VNW", "-P", "x.ini", "-L", "GB"});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.errors.find("V4VNW: cannot start in the folder " + lodz.string() + ": "), std::string::npos)
      << end.errors;
}

// A folder named in another character set than UTF-8 is named by its bytes.
TEST_F(StartByAnotherPath, AFolderNamedInLatin1IsNamedByItsBytes) {
  const fs::path folder = fs::path(root.Path()) / "caf\xE9";
  fs::create_directory(folder);
  fs::copy_file(V4VNW_PROGRAM, folder / "V4VNW");
  const layer::testing::ProgramEnd end =
      layer::testing::RunToItsEnd({(folder / "V4VNW").string(), "-P", "x.ini", "-L", "GB"});
  EXPECT_EQ(end.exitCode, 1);
  for (const std::string& said : {"V4VNW cannot start in this folder:\n" + root.Path() +
                                      "/caf\\xE9\nIts name holds the byte \\xE9, which is not valid UTF-8.",
                                  "V4VNW: cannot start in the folder " + root.Path() + "/caf\\xE9: its name holds the "
                                                                                        "byte \\xE9"})
    EXPECT_NE(end.errors.find(said), std::string::npos) << said << "\nin\n" << end.errors;
  EXPECT_EQ(end.errors.find("FFFD"), std::string::npos) << end.errors;
}

}  // namespace
