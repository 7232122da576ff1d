// Window places kept on a large screen, as a person takes the installation
// to a smaller one: the viewer saves its place on a 1600x1200 desktop, the
// where-used dialog and the parts-info window keep theirs from earlier runs
// there, and on a 1024x768 desktop the viewer, its pop-up, the order list
// (which keeps no place), the where-used dialogs and the parts-info window
// each lie wholly on the screen, as the window manager shows them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "Journey.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::window_place_journey {
namespace {

constexpr int kLargeWidth = 1600, kLargeHeight = 1200;
constexpr int kSmallWidth = 1024, kSmallHeight = 768;

// The entry of the table's context menu that asks for parts information.
constexpr long long kPartInfoEntry = 32782;

// What a person reads in one program language.
struct Language {
  const char* name;
  const char* code;  // the viewer's program and data language
  const char* housing;
  const char* fileMenu;
  const char* exit;
  const char* viewMenu;
  const char* orderList;
  const char* notes;  // the link to the notes on the model
  const char* notesText;
  const char* partsInfo;  // the parts-info window's caption
  const char* cancel;
  const char* searchMenu;
  const char* whereUsed;  // the where-used entry of the search menu
  const char* whereUsedCaption;
  const char* whereUsedLabel;
};
const Language kGerman{"German", "D", "Geh\xC3\xA4use", "Datei", "Beenden", "Ansicht", "Bestellliste",
                       "Hinweise zum Modell", "Preise auf Anfrage.", "Teile-Informationen", "Abbrechen", "Suchen",
                       "Verwendungsnachweis...", "Verwendungsnachweis", "Teilenummer:"};
const Language kEnglish{"English", "GB", "Housing", "File", "Exit", "View", "Order list", "Notes on the model",
                        "Prices on request.", "Parts information", "Cancel", "Search", "Where used...", "Where used",
                        "Part number:"};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class WindowPlaceJourney : public Journey, public ::testing::WithParamInterface<Language> {
 protected:
  // The journey starts on the large desktop.
  void SetUp() override {
    desktop = std::make_unique<layer::testing::XDesktop>(kLargeWidth, kLargeHeight);
    if (!desktop->Running()) GTEST_SKIP() << "no desktop for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }

  // The installation goes to a desktop of a smaller screen; false when there is none.
  bool MoveToTheSmallScreen() {
    auto small = std::make_unique<layer::testing::XDesktop>(kSmallWidth, kSmallHeight);
    if (!small->Running()) return false;
    system->ShowOn(*small);
    desktop = std::move(small);
    return true;
  }

  // Places kept by earlier runs of the where-used program and the parts-info
  // window, near the large screen's bottom right corner.
  void KeepPlacesOfTheLargeScreen() const {
    std::ofstream(std::filesystem::path(system->ProgramFolder()) / "v4vnw_user.ini", std::ios::binary)
        << "[VNW]\r\nXPos=1250\r\nYPos=1050\r\nLAST= RM-2*\r\n";
    std::ofstream(std::filesystem::path(system->Folder()) / "protokoll" / "QorV4TIF_User.ini", std::ios::binary)
        << "[SYSTEM]\r\nXPos=1050\r\nYPos=850\r\n";
  }

  // Expects a window wholly on the small screen: as the window manager shows
  // it, frame included, and where the program has it.
  void ExpectWhole(const TopWindow& window, const std::string& what) {
    const DesktopWindow shown = Managed(window);
    ASSERT_NE(shown.id, 0u) << what;
    EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= kSmallWidth &&
                shown.y + shown.height <= kSmallHeight)
        << what << " lies off the " << kSmallWidth << "x" << kSmallHeight << " screen: at " << shown.x << ","
        << shown.y << " " << shown.width << "x" << shown.height << "\n" << Stacking();
    const RECT place = Place(window);
    EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= kSmallWidth && place.bottom <= kSmallHeight)
        << what << " has the place " << place.left << "," << place.top << " - " << place.right << "," << place.bottom;
    system->Screenshot(what);
  }

  // The viewer's pop-up window, once it shows a face.
  TopWindow PopUp(const TopWindow& viewer, const std::string& text) {
    TopWindow found;
    layer::testing::WaitUntil([&] {
      for (const auto& window : layer::testing::TopWindows()) {
        if (!window.visible || window.handle == viewer.handle || window.className == "#32768" ||
            window.processId != static_cast<DWORD>(system->ViewerProcess()))
          continue;
        if (Look(window).Shows(text)) {
          found = window;
          return true;
        }
      }
      return false;
    });
    EXPECT_NE(found.handle, nullptr) << "the pop-up window did not come up";
    return found;
  }

  // The button of a symbol link that follows a text.
  static const SeenLine* ArrowAfter(const SeenWindow& look, const std::string& text) {
    bool after = false;
    for (const auto& line : look.Lines()) {
      if (line.kind == "text" && line.text == text) after = true;
      else if (after && line.kind == "window" && line.className == "Button") return &line;
    }
    return nullptr;
  }
};

TEST_P(WindowPlaceJourney, WindowsKeptOnALargeScreenOpenWhollyOnASmallOne) {
  const Language& language = GetParam();
  const std::filesystem::path viewerSettings = std::filesystem::path(system->Folder()) / "varno4_user.ini";
  // On the large screen the viewer opens at five sixths of it and keeps that place.
  TopWindow viewer = StartViewerInLanguage(language.code);
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, language.housing);
  const RECT large = Place(viewer);
  EXPECT_TRUE(large.left == 133 && large.top == 100 && large.right - large.left == 1333 &&
              large.bottom - large.top == 1000)
      << "the viewer opened at " << large.left << "," << large.top << " - " << large.right << "," << large.bottom;
  system->Screenshot("large-screen");
  ChooseMenu(viewer, {language.fileMenu, language.exit});
  ASSERT_EQ(system->WaitForViewerEnd(), 0) << system->ViewerErrors();
  const std::string kept = ReadFile(viewerSettings);
  EXPECT_NE(kept.find("WindowSize=1333,1000\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("WindowPos=133,100\r\n"), std::string::npos) << kept;
  KeepPlacesOfTheLargeScreen();
  ASSERT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }))
      << "the programs of the large screen did not end";

  // The same installation on the small screen, in the language it kept.
  if (!MoveToTheSmallScreen()) GTEST_SKIP() << "no second desktop for the journey";
  viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, language.housing);
  ExpectWhole(viewer, "viewer");

  ChooseMenu(viewer, {language.viewMenu, language.orderList});
  TopWindow orderList = OrderList();
  ASSERT_NE(orderList.handle, nullptr);
  ExpectWhole(orderList, "order-list");
  BackToViewer(viewer);

  // The pop-up of the notes on the model, by the arrow beside their name.
  const SeenWindow start = Look(viewer);
  const SeenLine* arrow = ArrowAfter(start, language.notes);
  ASSERT_NE(arrow, nullptr) << start.Dump();
  Click(*arrow);
  TopWindow popUp = PopUp(viewer, language.notesText);
  ASSERT_NE(popUp.handle, nullptr);
  ExpectWhole(popUp, "pop-up");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(popUp));

  // Parts information on a part of the housing.
  ASSERT_TRUE(OpenAssembly(viewer, language.housing, "RM-1003"));
  const SeenWindow housing = WaitForText(viewer, "RM-1003");
  const SeenLine* part = housing.Find("text", "RM-1003");
  ASSERT_NE(part, nullptr);
  RightClick(*part);
  ChooseContextEntry(kPartInfoEntry);
  TopWindow info = WaitForDialog(Latin1(language.partsInfo));
  ASSERT_NE(info.handle, nullptr);
  WaitForText(info, "RM-1003");
  ExpectWhole(info, "parts-info");
  ClickButton(info, language.cancel);
  EXPECT_TRUE(WaitUntilGone(info));
  BackToViewer(viewer);

  // The where-used search and the hits it lists.
  ChooseMenu(viewer, {language.searchMenu, language.whereUsed});
  TopWindow search = WaitForDialog(language.whereUsedCaption);
  ASSERT_NE(search.handle, nullptr) << system->ViewerErrors();
  WaitForText(search, language.whereUsedLabel);
  ExpectWhole(search, "where-used-search");
  SearchWhereUsed(search, "RM-2*", "OK");
  TopWindow results = layer::testing::WaitForWindow([&](const TopWindow& window) {
    return window.visible && window.handle != search.handle && window.title == language.whereUsedCaption;
  });
  ASSERT_NE(results.handle, nullptr);
  WaitForText(results, "RM-2002");
  ExpectWhole(results, "where-used-results");
  ClickButton(results, language.cancel);
  EXPECT_TRUE(WaitUntilGone(results));
  ClickButton(search, language.cancel);
  EXPECT_TRUE(WaitUntilGone(search));
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowPlaceJourney, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::window_place_journey
