// What the viewer says when something is wrong with its installation, as a
// person meets it: a message that names what is wrong and says what to do,
// a window that the keyboard closes, and no message that misleads.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Journey.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::messages_journey {
namespace {

namespace fs = std::filesystem;

class MessagesJourney : public Journey {
 protected:
  // The viewer's plain message boxes carry the program's name.
  TopWindow WaitForBox() {
    return layer::testing::WaitForWindow(
        [](const TopWindow& window) { return window.visible && window.title == "varno4"; });
  }

  // Waits until a window draws a text that holds part; the last look.
  SeenWindow WaitForTextHolding(const TopWindow& window, const std::string& part) {
    const SeenWindow look =
        WaitForLook(window, [&](const SeenWindow& seen) { return seen.FindContaining("text", part) != nullptr; });
    EXPECT_NE(look.FindContaining("text", part), nullptr) << part << "\n" << look.Dump();
    return look;
  }

  // Whether a window of the viewer with a title holding part shows up within a while.
  bool AnotherWindowComes(const std::string& titlePart) {
    return layer::testing::WaitUntil(
        [&] {
          for (const TopWindow& window : layer::testing::TopWindows())
            if (window.visible && window.title.find(titlePart) != std::string::npos) return true;
          return false;
        },
        std::chrono::seconds(3));
  }
};

// Started in a folder whose name holds letters that the system's texts lack,
// the viewer names the folder and the letter, says what to do in the
// language the person chose, and ends with a failure that whoever started
// it can see.
TEST_F(MessagesJourney, AFolderTheSystemCannotNameIsNamedAndTheStartEnds) {
  KeepLanguage("GB");
  // The installation moves to such a folder; its old name leads there, as a
  // link, so the viewer starts where the person stands.
  const fs::path folder = system->Folder();
  const fs::path moved = folder.parent_path() / "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  fs::rename(folder, moved);
  fs::create_directory_symlink(moved, folder);

  ASSERT_TRUE(system->StartViewer());
  TopWindow box = WaitForBox();
  ASSERT_NE(box.handle, nullptr) << system->ViewerErrors();
  const SeenWindow look = WaitForTextHolding(box, "/[U+0141]\xC3\xB3" "d[U+017A]");
  system->Screenshot("unwritable-folder");
  EXPECT_TRUE(look.FindContaining("text", "Windows-1252") != nullptr) << look.Dump();
  EXPECT_TRUE(look.FindContaining("text", "must lie in a folder") != nullptr) << look.Dump();
  EXPECT_TRUE(look.FindContaining("text", "Ordner") == nullptr) << look.Dump();
  desktop->Key("Return");
  EXPECT_EQ(system->WaitForViewerEnd(), 1);
  const std::string said = system->ViewerErrors();
  EXPECT_NE(said.find(moved.string()), std::string::npos) << said;
  EXPECT_NE(said.find("U+0141"), std::string::npos) << said;
}

// Without its menu file the viewer runs on, without a menu bar, and says
// which file is missing, once.
TEST_F(MessagesJourney, AMissingMenuFileIsNamedOnce) {
  fs::remove(fs::path(system->Folder()) / "menue.ini");
  ASSERT_TRUE(system->StartViewer());
  TopWindow box = WaitForBox();
  ASSERT_NE(box.handle, nullptr) << system->ViewerErrors();
  const SeenWindow look = WaitForTextHolding(box, "menue.ini");
  system->Screenshot("menu-file-missing");
  EXPECT_NE(look.FindContaining("text", "Die Men\xC3\xBC" "datei"), nullptr) << look.Dump();
  desktop->Key("Return");
  ASSERT_TRUE(WaitUntilGone(box));
  TopWindow viewer = system->WaitForViewer();
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, "Motor", "RM-2001"));
  EXPECT_FALSE(AnotherWindowComes("varno4")) << "the file is named once a run";
}

// A start page that cannot be read is reported once, in a window that opens
// at its text's beginning and closes on Return; no second report blames
// the catalogue for a key it was never asked for.
TEST_F(MessagesJourney, ADamagedStartPageIsReportedOnceAndReturnClosesTheReport) {
  std::ofstream(fs::path(system->Folder()) / "def" / "start.wv4hpd", std::ios::binary | std::ios::trunc)
      << "\x01\x02\x03 not a page";
  ASSERT_TRUE(system->StartViewer());
  TopWindow report = WaitForDialog("VARNO 4 Fehler");
  ASSERT_NE(report.handle, nullptr) << system->ViewerErrors();
  WaitForTextHolding(report, "376");
  system->Screenshot("damaged-start-page");
  desktop->Key("Return");
  ASSERT_TRUE(WaitUntilGone(report)) << "Return does not close the report";
  EXPECT_FALSE(AnotherWindowComes("VARNO 4 Fehler")) << "a second report follows the first";
  system->Screenshot("after-the-report");
}

// Without its order-list program the viewer reports so while its note
// "please wait" still stands: the report comes in front of the note and
// takes the keyboard, so Return closes it, and the viewer runs on.
struct StartLanguage {
  const char* name;
  const char* code;
  const char* reportCaption;
  const char* note;
};
constexpr StartLanguage kGermanStart{"German", "D", "VARNO 4 Fehler", "VARNO 4 Hinweis"};
constexpr StartLanguage kEnglishStart{"English", "GB", "VARNO 4 error", "VARNO 4 note"};
void PrintTo(const StartLanguage& language, std::ostream* out) { *out << language.name; }

class MissingOrderListJourney : public MessagesJourney, public ::testing::WithParamInterface<StartLanguage> {};

TEST_P(MissingOrderListJourney, IsReportedInFrontOfTheStartNoteAndTheViewerRunsOn) {
  const StartLanguage& language = GetParam();
  fs::remove(fs::path(system->Folder()) / "protokoll" / "protocol");
  KeepLanguage(language.code);
  ASSERT_TRUE(system->StartViewer());
  TopWindow report = WaitForDialog(language.reportCaption);
  ASSERT_NE(report.handle, nullptr) << system->ViewerErrors();
  WaitForTextHolding(report, "310");
  const TopWindow note = WaitForDialog(language.note);
  EXPECT_TRUE(ComesOnTopAndActive(report)) << "the report is not in front:\n" << Stacking();
  system->Screenshot("report");
  desktop->Key("Return");
  ASSERT_TRUE(WaitUntilGone(report)) << "Return does not close the report:\n" << Stacking();
  TopWindow viewer = system->WaitForViewer();
  ASSERT_NE(viewer.handle, nullptr) << system->ViewerErrors();
  EXPECT_TRUE(WaitUntilGone(note)) << "the note stays after the start";
  system->Screenshot("running");
}

INSTANTIATE_TEST_SUITE_P(MessagesJourney, MissingOrderListJourney, ::testing::Values(kGermanStart, kEnglishStart),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::messages_journey
