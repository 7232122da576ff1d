// Window places kept from one run to the next, as a person's desktop has
// them.
//
// Kept on a large screen, as a person takes the installation to a smaller
// one: the viewer saves its place on a 1600x1200 desktop, the where-used
// dialog and the parts-info window keep theirs from earlier runs there, and
// on a 1024x768 desktop the viewer, its pop-up, the order list (which keeps
// no place), the where-used dialogs and the parts-info window each lie
// wholly on the screen, as the window manager shows them.
//
// Kept on the second screen of two side by side (the primary one of
// 1024x768 on the left, one of 1280x1024 on the right), where the person
// works: the viewer, its pop-up, its context menu, the parts-info window and
// the where-used dialogs open there where earlier runs kept them, keep those
// places when the viewer ends, and open there again at the next start. A
// place on no screen (below the smaller left screen, where the X server's
// screen shows nothing) comes back on the screen nearest to it. In a Wayland
// session, weston shows two outputs of 1024x768 side by side, which its X
// server gives the programs as two screens, and the windows keep their
// places on the second one there too.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Journey.h"
#include "win32/Codepage.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::window_place_journey {
namespace {

constexpr int kLargeWidth = 1600, kLargeHeight = 1200;
constexpr int kSmallWidth = 1024, kSmallHeight = 768;
constexpr RECT kSmallScreen{0, 0, kSmallWidth, kSmallHeight};

const layer::testing::ScreenPlace kLeftScreen{0, 0, 1024, 768};
const layer::testing::ScreenPlace kRightScreen{1024, 0, 1280, 1024};
// weston's outputs are of one size.
const layer::testing::ScreenPlace kRightScreenOfTheSameSize{1024, 0, 1024, 768};

RECT AreaOf(const layer::testing::ScreenPlace& screen) {
  return RECT{screen.x, screen.y, screen.x + screen.width, screen.y + screen.height};
}

// Where earlier runs on the right screen left the windows.
constexpr POINT kViewerPlace{1200, 150};
constexpr SIZE kViewerSize{800, 600};
constexpr POINT kPartsInfoPlace{1300, 400};
constexpr POINT kWhereUsedPlace{1400, 300};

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
  const char* printWithChoice;  // the File menu's print with the printer's dialog
  const char* printChoice;      // the caption of the viewer's choice of what to print
  const char* saveTitle;        // the desktop's save dialog of a print to the PDF printer
};
const Language kGerman{"German", "D", "Geh\xC3\xA4use", "Datei", "Beenden", "Ansicht", "Bestellliste",
                       "Hinweise zum Modell", "Preise auf Anfrage.", "Teile-Informationen", "Abbrechen", "Suchen",
                       "Verwendungsnachweis...", "Verwendungsnachweis", "Teilenummer:", "Drucken mit Druckerauswahl...",
                       "Drucken", "Druckausgabe speichern unter"};
const Language kEnglish{"English", "GB", "Housing", "File", "Exit", "View", "Order list", "Notes on the model",
                        "Prices on request.", "Parts information", "Cancel", "Search", "Where used...", "Where used",
                        "Part number:", "Print with printer choice...", "Print", "Save Print Output As"};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// The windows of the viewer's pages, opened and closed as a person does,
// each expected wholly in an area of the screen, and at its kept place
// where a case gives one.
class WindowPlaces : public Journey, public ::testing::WithParamInterface<Language> {
 protected:
  std::filesystem::path ViewerSettings() const { return std::filesystem::path(system->Folder()) / "varno4_user.ini"; }
  std::filesystem::path WhereUsedSettings() const {
    return std::filesystem::path(system->ProgramFolder()) / "v4vnw_user.ini";
  }
  std::filesystem::path PartsInfoSettings() const {
    return std::filesystem::path(system->Folder()) / "protokoll" / "QorV4TIF_User.ini";
  }

  // Places kept by earlier runs of the where-used program and the parts-info window.
  void KeepDialogPlaces(POINT whereUsed, POINT partsInfo) const {
    std::ofstream(WhereUsedSettings(), std::ios::binary)
        << "[VNW]\r\nXPos=" << whereUsed.x << "\r\nYPos=" << whereUsed.y << "\r\nLAST= RM-2*\r\n";
    std::ofstream(PartsInfoSettings(), std::ios::binary)
        << "[SYSTEM]\r\nXPos=" << partsInfo.x << "\r\nYPos=" << partsInfo.y << "\r\n";
  }

  // Expects a window wholly in an area, with its top left where it was kept
  // when a place is given.
  void ExpectIn(const TopWindow& window, const RECT& area, const std::string& what, const POINT* kept = nullptr) {
    if (kept) {
      const RECT place = Place(window);
      EXPECT_TRUE(place.left == kept->x && place.top == kept->y)
          << what << " opened at " << place.left << "," << place.top << ", not at " << kept->x << "," << kept->y;
    }
    ExpectWithin(window, area, what);
  }

  // weston places a window kept above a shown window of its program (the
  // viewer's pop-up, the where-used results over the search) by its own
  // rule, whatever place the program gave it: on the pointer's screen or at
  // the desktop's corner.
  bool WestonPlacesOwnedWindows() const { return !desktop->WaylandDisplay().empty(); }

  // The order list, by the viewer's menu, and back to the viewer.
  void OpenOrderList(const TopWindow& viewer, const RECT& area, const std::string& what) {
    const Language& language = GetParam();
    ChooseMenu(viewer, {language.viewMenu, language.orderList});
    TopWindow orderList = OrderList();
    ASSERT_NE(orderList.handle, nullptr);
    ExpectIn(orderList, area, what);
    BackToViewer(viewer);
  }

  // The pop-up of the notes on the model, by the arrow beside their name.
  void OpenAndClosePopUp(const TopWindow& viewer, const RECT& area) {
    const Language& language = GetParam();
    const SeenWindow start = Look(viewer);
    const SeenLine* arrow = ButtonAfter(start, language.notes);
    ASSERT_NE(arrow, nullptr) << start.Dump();
    Click(*arrow);
    TopWindow popUp = ViewerPopUp(viewer, language.notesText);
    ASSERT_NE(popUp.handle, nullptr);
    if (!WestonPlacesOwnedWindows()) ExpectIn(popUp, area, "pop-up");
    desktop->Key("Escape");
    EXPECT_TRUE(WaitUntilGone(popUp));
  }

  // Parts information on a part of the housing, by the table's context menu.
  void OpenAndClosePartsInfo(const TopWindow& viewer, const RECT& area, const POINT* kept = nullptr) {
    const Language& language = GetParam();
    ASSERT_TRUE(OpenAssembly(viewer, language.housing, "RM-1003"));
    const SeenWindow housing = WaitForText(viewer, "RM-1003");
    const SeenLine* part = housing.Find("text", "RM-1003");
    ASSERT_NE(part, nullptr);
    RightClick(*part);
    TopWindow menu;
    WaitForOpenMenu(&menu);
    ASSERT_NE(menu.handle, nullptr) << "no context menu";
    const RECT menuPlace = Place(menu);
    EXPECT_TRUE(menuPlace.left >= area.left && menuPlace.top >= area.top && menuPlace.right <= area.right &&
                menuPlace.bottom <= area.bottom)
        << "the context menu opened at " << menuPlace.left << "," << menuPlace.top << " - " << menuPlace.right << ","
        << menuPlace.bottom;
    ChooseContextEntry(kPartInfoEntry);
    TopWindow info = WaitForDialog(Latin1(language.partsInfo));
    ASSERT_NE(info.handle, nullptr);
    WaitForText(info, "RM-1003");
    ExpectIn(info, area, "parts-info", kept);
    ClickButton(info, language.cancel);
    EXPECT_TRUE(WaitUntilGone(info));
    BackToViewer(viewer);
  }

  // The where-used search and the hits it lists.
  void OpenAndCloseWhereUsed(const TopWindow& viewer, const RECT& area, const POINT* kept = nullptr) {
    const Language& language = GetParam();
    ChooseMenu(viewer, {language.searchMenu, language.whereUsed});
    TopWindow search = WaitForDialog(language.whereUsedCaption);
    ASSERT_NE(search.handle, nullptr) << system->ViewerErrors();
    WaitForText(search, language.whereUsedLabel);
    ExpectIn(search, area, "where-used-search", kept);
    SearchWhereUsed(search, "RM-2*", "OK");
    TopWindow results = layer::testing::WaitForWindow([&](const TopWindow& window) {
      return window.visible && window.handle != search.handle && window.title == language.whereUsedCaption;
    });
    ASSERT_NE(results.handle, nullptr);
    WaitForText(results, "RM-2002");
    if (!WestonPlacesOwnedWindows()) {
      ExpectIn(results, area, "where-used-results");
      ClickButton(results, language.cancel);
    } else {
      // The person finds it in front, with the keyboard.
      ASSERT_TRUE(WestonGaveTheKeyboardTo(*desktop, [&] { return Place(results); }))
          << "the where-used results did not get the keyboard";
      desktop->Key("Escape");
    }
    EXPECT_TRUE(WaitUntilGone(results));
    // weston hands nothing on, a click neither, while it fades the closed
    // results out: the person clicks once the search is in front with the
    // keyboard again.
    if (WestonPlacesOwnedWindows())
      EXPECT_TRUE(WestonGaveTheKeyboardTo(*desktop, [&] { return Place(search); }))
          << "the where-used search did not get the keyboard back from its results";
    ClickButton(search, language.cancel);
    EXPECT_TRUE(WaitUntilGone(search));
  }

  void EndViewer(const TopWindow& viewer) {
    ChooseMenu(viewer, {GetParam().fileMenu, GetParam().exit});
    ASSERT_EQ(system->WaitForViewerEnd(), 0) << system->ViewerErrors();
    ASSERT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }))
        << "the programs did not end:" << Remaining();
  }

  static std::string Remaining() {
    std::string left;
    for (const TopWindow& window : layer::testing::TopWindows())
      left += " \"" + layer::Cp1252ToUtf8(window.title) + "\" (" + window.className + ", process " +
              std::to_string(window.processId) + (window.visible ? ", shown)" : ")");
    return left;
  }
};

class WindowPlaceJourney : public WindowPlaces {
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
};

TEST_P(WindowPlaceJourney, WindowsKeptOnALargeScreenOpenWhollyOnASmallOne) {
  const Language& language = GetParam();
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
  const std::string kept = FileText(ViewerSettings());
  EXPECT_NE(kept.find("WindowSize=1333,1000\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("WindowPos=133,100\r\n"), std::string::npos) << kept;
  // Near the large screen's bottom right corner.
  KeepDialogPlaces(POINT{1250, 1050}, POINT{1050, 850});
  ASSERT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }))
      << "the programs of the large screen did not end";

  // The same installation on the small screen, in the language it kept.
  if (!MoveToTheSmallScreen()) GTEST_SKIP() << "no second desktop for the journey";
  viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, language.housing);
  ExpectIn(viewer, kSmallScreen, "viewer");

  OpenOrderList(viewer, kSmallScreen, "order-list");
  if (HasFatalFailure()) return;
  OpenAndClosePopUp(viewer, kSmallScreen);
  OpenAndClosePartsInfo(viewer, kSmallScreen);
  OpenAndCloseWhereUsed(viewer, kSmallScreen);
}

class TwoScreensJourney : public WindowPlaces {
 protected:
  virtual layer::testing::Session SessionKind() const { return layer::testing::Session::kX; }

  void SetUp() override {
    right = SessionKind() == layer::testing::Session::kX ? kRightScreen : kRightScreenOfTheSameSize;
    desktop = std::make_unique<layer::testing::XDesktop>(std::vector{kLeftScreen, right}, SessionKind());
    if (!desktop->Running()) GTEST_SKIP() << "no desktop of two screens for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }

  // The language and the viewer's place and size that earlier runs kept.
  void KeepViewerPlace(POINT viewerPlace, SIZE viewerSize) {
    KeepLanguage(GetParam().code);
    std::ofstream(ViewerSettings(), std::ios::binary | std::ios::app)
        << "[SETTINGS]\r\nWindowSize=" << viewerSize.cx << "," << viewerSize.cy << "\r\nWindowPos=" << viewerPlace.x
        << "," << viewerPlace.y << "\r\n";
  }

  // The same, and the dialogs' places on the right screen.
  void KeepPlaces(POINT viewerPlace, SIZE viewerSize) {
    KeepViewerPlace(viewerPlace, viewerSize);
    KeepDialogPlaces(kWhereUsedPlace, kPartsInfoPlace);
  }

  static std::string Kept(const char* key, long first, long second, const char* between) {
    return std::string(key) + "=" + std::to_string(first) + between + std::to_string(second) + "\r\n";
  }

  void OpenWindowsOnTheSecondScreenAndAgainAfterARestart() {
    const Language& language = GetParam();
    const RECT area = AreaOf(right);
    KeepPlaces(kViewerPlace, kViewerSize);
    TopWindow viewer = StartViewer();
    ASSERT_NE(viewer.handle, nullptr);
    WaitForText(viewer, language.housing);
    ExpectIn(viewer, area, "viewer", &kViewerPlace);
    const RECT place = Place(viewer);
    EXPECT_TRUE(place.right - place.left == kViewerSize.cx && place.bottom - place.top == kViewerSize.cy)
        << "the viewer opened " << place.right - place.left << "x" << place.bottom - place.top;

    OpenAndClosePopUp(viewer, area);
    OpenAndClosePartsInfo(viewer, area, &kPartsInfoPlace);
    OpenAndCloseWhereUsed(viewer, area, &kWhereUsedPlace);
    if (HasFatalFailure()) return;
    // Right after the where-used program handed the viewer back.
    EndViewer(viewer);
    if (HasFatalFailure()) return;

    // What the programs keep is the places on the right screen.
    const std::string viewerKept = FileText(ViewerSettings());
    EXPECT_NE(viewerKept.find(Kept("WindowSize", kViewerSize.cx, kViewerSize.cy, ",")), std::string::npos) << viewerKept;
    EXPECT_NE(viewerKept.find(Kept("WindowPos", kViewerPlace.x, kViewerPlace.y, ",")), std::string::npos) << viewerKept;
    const std::string whereUsedKept = FileText(WhereUsedSettings());
    EXPECT_NE(whereUsedKept.find(Kept("XPos", kWhereUsedPlace.x, kWhereUsedPlace.y, "\r\nYPos=")), std::string::npos)
        << whereUsedKept;
    const std::string partsInfoKept = FileText(PartsInfoSettings());
    EXPECT_NE(partsInfoKept.find(Kept("XPos", kPartsInfoPlace.x, kPartsInfoPlace.y, "\r\nYPos=")), std::string::npos)
        << partsInfoKept;

    // The next start opens the viewer there again.
    viewer = StartViewer();
    ASSERT_NE(viewer.handle, nullptr);
    WaitForText(viewer, language.housing);
    ExpectIn(viewer, area, "viewer-again", &kViewerPlace);
    EndViewer(viewer);
  }

  layer::testing::ScreenPlace right;
};

TEST_P(TwoScreensJourney, WindowsKeptOnTheSecondScreenOpenThereAgain) {
  OpenWindowsOnTheSecondScreenAndAgainAfterARestart();
}

// Kept below the left screen, where no screen is, the viewer comes back on
// the left screen, the nearest one, moved up as little as it takes.
TEST_P(TwoScreensJourney, AWindowKeptOffEveryScreenOpensOnTheNearestOne) {
  KeepPlaces(POINT{100, 900}, SIZE{600, 400});
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, GetParam().housing);
  constexpr POINT kMovedUp{100, 768 - 400};
  ExpectIn(viewer, AreaOf(kLeftScreen), "viewer-off-every-screen", &kMovedUp);
  EndViewer(viewer);
}

// With the viewer on the right screen, the windows it opens that keep no
// place of their own open there too: the order list (which keeps none, and
// which its program made hidden as the viewer started), the parts-info
// window and the where-used search at their first start, the search centred
// on the viewer's screen.
TEST_P(TwoScreensJourney, WindowsWithoutAKeptPlaceOpenOnTheViewersScreen) {
  const Language& language = GetParam();
  const RECT area = AreaOf(right);
  KeepViewerPlace(kViewerPlace, kViewerSize);
  std::filesystem::remove(WhereUsedSettings());
  std::filesystem::remove(PartsInfoSettings());
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, language.housing);
  ExpectIn(viewer, area, "viewer", &kViewerPlace);

  OpenOrderList(viewer, area, "order-list-on-the-viewers-screen");
  if (HasFatalFailure()) return;
  OpenAndClosePartsInfo(viewer, area);
  if (HasFatalFailure()) return;

  ChooseMenu(viewer, {language.searchMenu, language.whereUsed});
  TopWindow search = WaitForDialog(language.whereUsedCaption);
  ASSERT_NE(search.handle, nullptr) << system->ViewerErrors();
  WaitForText(search, language.whereUsedLabel);
  ExpectIn(search, area, "where-used-search-at-its-first-start");
  const RECT place = Place(search);
  EXPECT_NEAR(place.left + place.right, area.left + area.right, 1) << "not centred across the right screen";
  EXPECT_NEAR(place.top + place.bottom, area.top + area.bottom, 1) << "not centred down the right screen";
  ClickButton(search, language.cancel);
  EXPECT_TRUE(WaitUntilGone(search));
  EndViewer(viewer);
}

// A right click just right of where the right screen begins, on the viewer
// that reaches a little onto the left screen, opens the context menu on the
// right screen, where the click was, and not at the left screen's edge.
TEST_P(TwoScreensJourney, ARightClickNearTheRightScreensLeftEdgeOpensItsMenuOnTheRightScreen) {
  const Language& language = GetParam();
  const RECT area = AreaOf(right);
  const POINT kAcrossTheEdge{right.x - 24, 150};
  KeepViewerPlace(kAcrossTheEdge, kViewerSize);
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, language.housing, "RM-1003"));
  // The view under the clicks: the innermost window that reaches over the screens' edge.
  const SeenWindow look = WaitForText(viewer, "RM-1003");
  const SeenLine* view = nullptr;
  for (const SeenLine& line : look.Lines())
    if (line.kind == "window" && line.depth > 0 && line.Has('v') && line.place.left < right.x &&
        line.place.right > right.x + 40 && line.place.bottom - line.place.top > 40 && (!view || line.depth >= view->depth))
      view = &line;
  ASSERT_NE(view, nullptr) << look.Dump();
  for (int x : {right.x + 1, right.x + 5, right.x + 9}) {
    desktop->RightClick(x, view->MiddleY());
    TopWindow menu;
    WaitForOpenMenu(&menu);
    ASSERT_NE(menu.handle, nullptr) << "no context menu for a right click at " << x;
    const RECT menuPlace = Place(menu);
    EXPECT_TRUE(menuPlace.left >= area.left && menuPlace.top >= area.top && menuPlace.right <= area.right &&
                menuPlace.bottom <= area.bottom)
        << "the context menu of a right click at " << x << " opened at " << menuPlace.left << "," << menuPlace.top
        << " - " << menuPlace.right << "," << menuPlace.bottom;
    system->Screenshot("context-menu-at-" + std::to_string(x));
    desktop->Key("Escape");
    EXPECT_TRUE(WaitUntilGone(menu));
  }
  EndViewer(viewer);
}

// A kept size of 0 or less, as a damaged or hand-edited settings file holds
// it, opens the viewer whole in the work area of the screen of its place:
// at the least size a window has where the size is 0 or less, the screen's
// height where it asks for more.
TEST_P(TwoScreensJourney, AViewerOfADamagedKeptSizeOpensWholeInTheWorkArea) {
  struct Damaged {
    const char* name;
    POINT place;
    SIZE size;
    RECT area;
  } cases[] = {{"no-width-and-taller-than-the-screen", {1200, 0}, {0, 5000}, AreaOf(right)},
               {"no-size-right-of-the-screens", {right.x + right.width + 100, 100}, {0, 0}, AreaOf(right)},
               {"negative-size-on-the-left-screen", {100, 100}, {-5, -5}, AreaOf(kLeftScreen)}};
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    KeepViewerPlace(c.place, c.size);
    TopWindow viewer = StartViewer();
    ASSERT_NE(viewer.handle, nullptr);
    ExpectIn(viewer, c.area, std::string("viewer-of-a-damaged-size-") + c.name);
    // A window that small may show no menu bar: the person closes it with the keyboard.
    const RECT place = Place(viewer);
    desktop->Click(place.left + 30, place.top + 8);
    ASSERT_TRUE(ComesOnTopAndActive(viewer)) << Stacking();
    desktop->Key("alt+F4");
    ASSERT_EQ(system->WaitForViewerEnd(), 0) << system->ViewerErrors();
    ASSERT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }))
        << "the programs did not end:" << Remaining();
  }
}

// The same in a Wayland session, whose X server has a screen for each of
// weston's outputs.
class TwoScreensJourneyInAWaylandSession : public TwoScreensJourney {
 protected:
  layer::testing::Session SessionKind() const override { return layer::testing::Session::kWayland; }
};

TEST_P(TwoScreensJourneyInAWaylandSession, WindowsKeptOnTheSecondScreenOpenThereAgain) {
  OpenWindowsOnTheSecondScreenAndAgainAfterARestart();
}

// A desktop of several screens side by side (1920x1080 each where nothing
// else is said), where earlier runs kept the viewer, and the screen its
// windows belong to.
struct ScreensCase {
  const char* name;
  std::vector<layer::testing::ScreenPlace> screens;
  POINT viewerPlace;
  SIZE viewerSize;
  std::size_t viewersScreen;
  const Language* language;
};

void PrintTo(const ScreensCase& c, std::ostream* out) { *out << c.name; }

const layer::testing::ScreenPlace kFirstOfThree{0, 0, 1920, 1080};
const layer::testing::ScreenPlace kSecondOfThree{1920, 0, 1920, 1080};
const layer::testing::ScreenPlace kThirdOfThree{3840, 0, 1920, 1080};

class SeveralScreens : public Journey, public ::testing::WithParamInterface<ScreensCase> {
 protected:
  void SetUp() override {
    desktop = std::make_unique<layer::testing::XDesktop>(GetParam().screens);
    if (!desktop->Running()) GTEST_SKIP() << "no desktop of several screens for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }

  // The viewer in the case's language at the place and size earlier runs kept.
  TopWindow StartViewerWhereKept() {
    const ScreensCase& c = GetParam();
    KeepLanguage(c.language->code);
    std::ofstream(std::filesystem::path(system->Folder()) / "varno4_user.ini", std::ios::binary | std::ios::app)
        << "[SETTINGS]\r\nWindowSize=" << c.viewerSize.cx << "," << c.viewerSize.cy << "\r\nWindowPos="
        << c.viewerPlace.x << "," << c.viewerPlace.y << "\r\n";
    return StartViewer();
  }

  RECT ViewersScreen() const { return AreaOf(GetParam().screens[GetParam().viewersScreen]); }

  // The viewer's choice of what to print, asked for through the file menu
  // by its keys; no window when the menu lacks them or the choice did not come.
  TopWindow OpenThePrintChoiceByKeys(const TopWindow& viewer) {
    const Language& language = *GetParam().language;
    const SeenWindow menus = Look(viewer);
    const char file = Mnemonic(menus, language.fileMenu), print = Mnemonic(menus, language.printWithChoice);
    EXPECT_TRUE(file && print) << menus.Dump();
    if (!file || !print) return {};
    desktop->Key(std::string("alt+") + file);
    WaitForOpenMenu();
    desktop->Key(std::string(1, print));
    TopWindow choice = WaitForDialog(language.printChoice);
    if (choice.handle) WaitForText(choice, "OK");
    return choice;
  }

  // Whether a window's place is where the platform has a window maximised on
  // a screen: its frame beyond the screen's edges on every side.
  static bool MaximisedOn(const RECT& place, const RECT& screen) {
    const LONG frame = screen.left - place.left;
    return frame > 0 && place.top == screen.top - frame && place.right == screen.right + frame &&
           place.bottom == screen.bottom + frame;
  }

  // Expects a maximised window of the programs on a screen: where the
  // program has it, and as the window manager shows it, filling the screen.
  void ExpectMaximisedOn(const TopWindow& window, const RECT& screen, const std::string& what) {
    ASSERT_TRUE(layer::testing::WaitUntil([&] { return MaximisedOn(Place(window), screen); }))
        << what << " did not take the maximised place on the screen " << screen.left << "," << screen.top << " - "
        << screen.right << "," << screen.bottom << ":\n" << Look(window).Dump();
    const std::string title = layer::Cp1252ToUtf8(Look(window).Lines().front().text);
    DesktopWindow shown;
    const bool fills = layer::testing::WaitUntil([&] {
      for (const DesktopWindow& managed : desktop->StackedWindows())
        if (managed.title == title) shown = managed;
      return shown.x == screen.left && shown.y == screen.top && shown.x + shown.width == screen.right &&
             shown.y + shown.height == screen.bottom;
    });
    EXPECT_TRUE(fills) << what << " is shown at " << shown.x << "," << shown.y << " " << shown.width << "x"
                       << shown.height << "\n" << Stacking();
    system->Screenshot(what);
  }
};

// A print from the viewer: the viewer's choice of what to print, the
// printing library's progress window, placed from the viewer's corner, and
// the printer's dialog, centred on the progress window, open wholly on the
// viewer's screen, the one that holds the most of it, also where the
// viewer's corner lies on another one; where their places would lie below
// every screen, on the screen nearest to them.
using PrintOnSeveralScreens = SeveralScreens;

TEST_P(PrintOnSeveralScreens, ThePrintsWindowsOpenOnTheViewersScreen) {
  const Language& language = *GetParam().language;
  const RECT area = ViewersScreen();
  TopWindow viewer = StartViewerWhereKept();
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(ComesOnTopAndActive(viewer)) << Stacking();
  // The start page, printed with the printer's dialog, chosen by keys: a
  // viewer of the least size shows no menu bar.
  TopWindow choice = OpenThePrintChoiceByKeys(viewer);
  ASSERT_NE(choice.handle, nullptr);
  ExpectWithin(choice, area, "the-viewers-print-choice");
  ClickButton(choice, "OK");

  // The printer's dialog speaks the desktop's language.
  TopWindow printer = layer::testing::WaitForWindow([](const TopWindow& window) {
    const SeenWindow seen = layer::testing::Look(window.handle);
    return (window.title == "Drucken" && seen.Shows("Ausgabe in &Datei umleiten")) ||
           (window.title == "Print" && seen.Shows("Print to fi&le"));
  });
  ASSERT_NE(printer.handle, nullptr) << system->ViewerErrors();
  TopWindow progress = layer::testing::WaitForWindow([](const TopWindow& window) {
    return window.title.starts_with("VOD ") &&
           (window.title.find(" druckt") != std::string::npos || window.title.find(" is printing") != std::string::npos);
  });
  ASSERT_NE(progress.handle, nullptr);
  ExpectWithin(progress, area, "the-progress-window");
  ExpectWithin(printer, area, "the-printers-dialog");
  ClickButton(printer, printer.title == "Drucken" ? "Abbrechen" : "Cancel");
  EXPECT_TRUE(WaitUntilGone(printer));
  EXPECT_TRUE(WaitUntilGone(progress)) << "the print did not end with its cancelled dialog";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, PrintOnSeveralScreens,
    ::testing::Values(
        // 720 pixels of the viewer on the left screen, 880 on the right one.
        ScreensCase{"TheViewersLargerPartOnTheRightOfTwo", {kFirstOfThree, kSecondOfThree}, {1200, 150}, {1600, 900}, 1,
                    &kGerman},
        // Kept at no size: the viewer at its least size at the right screen's bottom.
        ScreensCase{"KeptAtNoSizeAtTheBottomOfTheRightOfTwo", {kFirstOfThree, kSecondOfThree}, {3000, 1060}, {0, 0}, 1,
                    &kEnglish},
        ScreensCase{"TheViewersLargerPartOnTheThirdOfThree",
                    {kFirstOfThree, kSecondOfThree, kThirdOfThree}, {3200, 150}, {1600, 900}, 2, &kEnglish},
        // The middle screen shorter than the taller primary one on its left.
        ScreensCase{"KeptAtNoSizeAtTheBottomOfAShorterMiddleScreen",
                    {{0, 0, 1920, 1200}, {1920, 0, 1280, 1024}, {3200, 0, 1920, 1080}}, {2600, 1000}, {0, 0}, 1,
                    &kGerman}),
    [](const auto& info) { return std::string(info.param.name); });

// The desktop's save dialog of a print to the PDF printer opens wholly on
// the viewer's screen, not on the one where the pointer rests, and the
// window manager keeps it above the window of the viewer's it was asked
// from.
using SaveDialogOnSeveralScreens = SeveralScreens;

TEST_P(SaveDialogOnSeveralScreens, TheSaveDialogOpensOnTheViewersScreenAboveTheViewersWindow) {
  const Language& language = *GetParam().language;
  const RECT area = ViewersScreen();
  TopWindow viewer = StartViewerWhereKept();
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(ComesOnTopAndActive(viewer)) << Stacking();
  // The person's hand rests on the primary screen, away from the viewer.
  desktop->MoveTo(400, 400);
  TopWindow choice = OpenThePrintChoiceByKeys(viewer);
  ASSERT_NE(choice.handle, nullptr);
  desktop->Key("Return");
  // The printer's dialog proposes the PDF printer.
  TopWindow printer = layer::testing::WaitForWindow([](const TopWindow& window) {
    const SeenWindow seen = layer::testing::Look(window.handle);
    return (window.title == "Drucken" && seen.Shows("Ausgabe in &Datei umleiten")) ||
           (window.title == "Print" && seen.Shows("Print to fi&le"));
  });
  ASSERT_NE(printer.handle, nullptr) << system->ViewerErrors();
  WaitForText(printer, "OK");
  desktop->Key("Return");

  const std::string title = language.saveTitle;
  DesktopWindow dialog, frame;
  const bool shown = layer::testing::WaitUntil([&] {
    for (const DesktopWindow& window : desktop->StackedWindows())
      if (window.title == title) dialog = window;
    frame = dialog.id ? desktop->FrameOf(dialog.id) : DesktopWindow{};
    return frame.id != 0 && frame.id != dialog.id;  // framed by the window manager
  });
  const std::string picture = system->Screenshot("the-save-dialog");
  ASSERT_TRUE(shown) << "no save dialog \"" << title << "\":\n" << Stacking();
  EXPECT_TRUE(frame.x >= area.left && frame.y >= area.top && frame.x + frame.width <= area.right &&
              frame.y + frame.height <= area.bottom)
      << "the save dialog is shown at " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height
      << ", not wholly on " << area.left << "," << area.top << " - " << area.right << "," << area.bottom << " ("
      << picture << ")\n" << Stacking();
  // Kept above a window of the viewer's that stands below it.
  std::string owner;
  for (const DesktopWindow& window : desktop->StackedWindows()) {
    if (window.id == dialog.id) break;
    if (window.id == dialog.transientFor) owner = window.title;
  }
  const bool viewers = std::ranges::any_of(layer::testing::TopWindows(), [&](const TopWindow& window) {
    return window.processId == viewer.processId && window.visible && layer::Cp1252ToUtf8(window.title) == owner;
  });
  EXPECT_TRUE(viewers) << "the save dialog is not kept above a window of the viewer's below it: above "
                       << dialog.transientFor << " \"" << owner << "\"\n" << Stacking();
  desktop->Key("Escape");
  EXPECT_TRUE(layer::testing::WaitUntil([&] {
    const std::vector<std::string> titles = desktop->ManagedTitles();
    return std::ranges::find(titles, title) == titles.end();
  })) << "Escape did not close the save dialog";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, SaveDialogOnSeveralScreens,
    ::testing::Values(ScreensCase{"OnTheRightOfTwo", {kFirstOfThree, kSecondOfThree}, {2100, 150}, {1600, 900}, 1,
                                  &kGerman},
                      ScreensCase{"OnTheRightOfTwoInEnglish", {kFirstOfThree, kSecondOfThree}, {2100, 150},
                                  {1600, 900}, 1, &kEnglish},
                      ScreensCase{"OnTheMiddleOfThree", {kFirstOfThree, kSecondOfThree, kThirdOfThree}, {2100, 150},
                                  {1600, 900}, 1, &kEnglish},
                      ScreensCase{"OnTheThirdOfThree", {kFirstOfThree, kSecondOfThree, kThirdOfThree}, {4000, 100},
                                  {1600, 900}, 2, &kGerman}),
    [](const auto& info) { return std::string(info.param.name); });

// A viewer maximised by a double click on its title fills its screen and
// shows nothing on the screens beside it, nor where no screen is below a
// shorter one: the strips along its screen's edges show what they showed
// before it started. The program has it where the platform has a maximised
// window, its frame beyond its screen's edges on every side.
using MaximisedOnSeveralScreens = SeveralScreens;

TEST_P(MaximisedOnSeveralScreens, TheMaximisedViewerShowsNothingBeyondItsScreen) {
  const RECT area = ViewersScreen();
  constexpr int kStrip = 8;
  const RECT strips[] = {{area.left - kStrip, area.top, area.left, area.bottom},
                         {area.right, area.top, area.right + kStrip, area.bottom},
                         {area.left, area.bottom, area.right, area.bottom + kStrip}};
  std::vector<std::string> before;
  for (const RECT& strip : strips) before.push_back(desktop->SettledPixels(strip.left, strip.top, strip.right, strip.bottom));
  TopWindow viewer = StartViewerWhereKept();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, GetParam().language->housing);
  DoubleClickTitle(viewer);
  ExpectMaximisedOn(viewer, area, "the-maximised-viewer");
  if (HasFatalFailure()) return;
  for (std::size_t i = 0; i < std::size(strips); ++i)
    EXPECT_TRUE(desktop->SettledPixels(strips[i].left, strips[i].top, strips[i].right, strips[i].bottom) == before[i])
        << "the maximised viewer shows on the strip " << strips[i].left << "," << strips[i].top << " - "
        << strips[i].right << "," << strips[i].bottom;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, MaximisedOnSeveralScreens,
    ::testing::Values(ScreensCase{"OnTheRightOfTwo", {kFirstOfThree, kSecondOfThree}, {2200, 150}, {800, 600}, 1, &kGerman},
                      ScreensCase{"OnAShorterMiddleOneOfThree",
                                  {{0, 0, 1920, 1200}, {1920, 0, 1280, 1024}, {3200, 0, 1920, 1080}}, {2100, 100},
                                  {800, 600}, 1, &kEnglish}),
    [](const auto& info) { return std::string(info.param.name); });

// The printing settings of an installation, with the prints sent to the
// screen instead of a printer.
void SendPrintsToTheScreen(const std::filesystem::path& folder) {
  const std::filesystem::path settings = folder / "V4FPIini.ini";
  std::string text = FileText(settings);
  const std::string section = "[VOD]\n";
  const std::size_t at = text.find(section);
  ASSERT_NE(at, std::string::npos) << text;
  text.insert(at + section.size(), "Bildschirm=TRUE\n");
  std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
}

// A print sent to the screen: the printing library's preview window, which
// keeps no place and has no owner, opens maximised on the viewer's screen,
// not on the primary one, and the box it shows over its page opens there too.
using PreviewOnSeveralScreens = SeveralScreens;

TEST_P(PreviewOnSeveralScreens, ThePreviewOpensMaximisedOnTheViewersScreen) {
  const Language& language = *GetParam().language;
  const RECT area = ViewersScreen();
  ASSERT_NO_FATAL_FAILURE(SendPrintsToTheScreen(system->Folder()));
  TopWindow viewer = StartViewerWhereKept();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, language.housing);
  ASSERT_TRUE(ComesOnTopAndActive(viewer)) << Stacking();
  desktop->Key("ctrl+p");
  TopWindow choice = WaitForDialog(language.printChoice);
  ASSERT_NE(choice.handle, nullptr);
  WaitForText(choice, "OK");
  ClickButton(choice, "OK");

  TopWindow preview = layer::testing::WaitForWindow([](const TopWindow& window) {
    return window.visible && window.title == "VOD - Bildschirmausdruck";
  });
  ASSERT_NE(preview.handle, nullptr) << system->ViewerErrors() << "\n" << Stacking();
  ExpectMaximisedOn(preview, area, "the-preview");
  // The page shown is the last one, the printing library's box over it says.
  TopWindow box = layer::testing::WaitForWindow([&](const TopWindow& window) {
    return window.visible && window.processId == preview.processId && window.title == "VOD";
  });
  ASSERT_NE(box.handle, nullptr) << Stacking();
  WaitForText(box, "OK");
  ExpectWithin(box, area, "the-previews-box");
  ClickButton(box, "OK");
  EXPECT_TRUE(WaitUntilGone(box));
  // The person closes it, which ends the print.
  ASSERT_TRUE(ComesOnTopAndActive(preview)) << Stacking();
  desktop->Key("alt+F4");
  EXPECT_TRUE(WaitUntilGone(preview));
  ExpectWithin(viewer, area, "the-viewer-after-the-preview");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, PreviewOnSeveralScreens,
    ::testing::Values(ScreensCase{"OnTheRightOfTwo", {kFirstOfThree, kSecondOfThree}, {2200, 150}, {800, 600}, 1, &kGerman},
                      ScreensCase{"OnTheMiddleOfThree", {kFirstOfThree, kSecondOfThree, kThirdOfThree}, {2100, 100},
                                  {800, 600}, 1, &kEnglish}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Languages, WindowPlaceJourney, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Languages, TwoScreensJourney, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Languages, TwoScreensJourneyInAWaylandSession, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::window_place_journey
