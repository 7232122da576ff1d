// Ordering parts from the viewer as a person does: a Ctrl+click on a part
// number, the order entries of the table's and the picture's context menus,
// parts information, the commands that show the order list, and keys typed
// on while the order list confirms an order.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include <signal.h>

#include "Journey.h"
#include "win32/Codepage.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::order_journey {
namespace {

// Entries of the frames' context menu, by command.
constexpr long long kPartInfoEntry = 32782;
constexpr long long kOrderEntry = 32777;
constexpr long long kOrderListEntry = 32786;
// The parts-info window's list.
constexpr long long kPartsInfoList = 1000;

// The exploded view is 640 by 400 pixels; where its part hotspots lie.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 400;
struct PictureSpot {
  const char* part;
  int left, top, right, bottom;
};
constexpr PictureSpot kGrassBoxSpot{"RM-1003", 310, 250, 360, 340};

// What a person reads in one program language.
struct Language {
  const char* name;
  const char* code;  // the viewer's program and data language
  const char* housing;
  const char* viewMenu;
  const char* orderListEntry;
  const char* partsInfoCaption;
  const char* order;
  const char* cancel;
  const char* wheelsRemark;  // the remark on the housing's second row, the wheels'
  const char* orderKey;      // the letter of the context menu's order entry
  const char* aboutEntryKey;  // the letter of the Help menu's about entry
  const char* aboutCaption;
  const char* whereUsedEntryKey;  // the letter of the Search menu's where-used entry
  const char* whereUsedCaption;
  const char* fileMenu;
  const char* exitEntry;
  int housingRow;  // the housing's row among the start page's assemblies, from 0
};
const Language kGerman{"German", "D", "Geh\xC3\xA4use", "Ansicht", "Bestellliste", "Teile-Informationen", "Bestellen",
                       "Abbrechen", "Satz mit Achsen", "b", "i", "Info \xC3\xBC" "ber VARNO 4", "v",
                       "Verwendungsnachweis", "Datei", "Beenden", 0};
const Language kEnglish{"English", "GB", "Housing", "View", "Order list", "Parts information", "Order", "Cancel",
                        "set with axles", "o", "a", "About VARNO 4", "w", "Where used", "File", "Exit", 2};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) { return info.param.name; }

class OrderJourney : public Journey, public ::testing::WithParamInterface<Language> {
 protected:
  // Judged by the look that showed the count: a busy order list may answer a
  // look after it with nothing.
  void ExpectLineCount(const TopWindow& orderList, int expected, const std::string& how) {
    const SeenWindow look =
        WaitForLook(orderList, [&](const SeenWindow& seen) { return OrderLineCount(seen) == expected; });
    EXPECT_EQ(OrderLineCount(look), expected) << how << " did not reach the order list:\n"
                                              << look.Dump() << "the viewer said: " << system->ViewerErrors();
  }

  // Chooses an entry of the open context menu with the arrow keys and Return.
  void ChooseContextEntryByKeys(long long command) {
    TopWindow menu;
    const SeenWindow look = WaitForOpenMenu(&menu);
    int downs = 0;
    bool found = false;
    for (const auto& line : look.Lines()) {
      if (line.kind != "menu" || line.depth != 1 || Label(line.text).empty() || line.Has('g')) continue;
      ++downs;
      if (line.id == command) {
        found = true;
        break;
      }
    }
    ASSERT_TRUE(found) << "the context menu has no entry " << command << ":\n" << look.Dump() << Stacking();
    for (int i = 0; i < downs; ++i) desktop->Key("Down");
    desktop->Key("Return");
    EXPECT_TRUE(WaitUntilGone(menu));
  }

  // Whether a top-level window is shown.
  static bool Shown(const TopWindow& window) {
    for (const auto& other : layer::testing::TopWindows())
      if (other.handle == window.handle) return other.visible;
    return false;
  }

  // Whether a look shows an amount ("48?90": the "?" stands for the decimal separator).
  static bool ShowsAmount(const SeenWindow& look, std::string amount) {
    const std::size_t separator = amount.find('?');
    for (char mark : {',', '.'}) {
      amount[separator] = mark;
      if (look.FindContaining("text", amount) || look.FindContaining("window", amount)) return true;
    }
    return false;
  }

  // The part number's text in the viewer's part table.
  SeenLine PartInTable(const TopWindow& viewer, const std::string& part) {
    SeenWindow look = WaitForText(viewer, part);
    const SeenLine* line = look.Find("text", part);
    EXPECT_NE(line, nullptr) << part << " is not drawn:\n" << look.Dump();
    return line ? *line : SeenLine{};
  }

  // Where a hotspot of the exploded view is on the screen: the picture is
  // shown whole, as large as its view allows and in its middle.
  std::pair<int, int> PictureSpotOnScreen(const TopWindow& viewer, const PictureSpot& spot) {
    // The picture's view is the face's only view that shows nothing the describer reads.
    const SeenLine* view = nullptr;
    SeenWindow look = Look(viewer);
    const auto& lines = look.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool leaf = i + 1 == lines.size() || lines[i + 1].depth <= lines[i].depth;
      if (lines[i].kind == "window" && lines[i].className.rfind("Afx:8", 0) == 0 && leaf) view = &lines[i];
    }
    EXPECT_NE(view, nullptr) << "the viewer shows no picture:\n" << look.Dump();
    if (!view) return {0, 0};
    const double width = view->place.right - view->place.left;
    const double height = view->place.bottom - view->place.top;
    const double scale = std::min(width / kPictureWidth, height / kPictureHeight);
    const double left = view->place.left + (width - kPictureWidth * scale) / 2;
    const double top = view->place.top + (height - kPictureHeight * scale) / 2;
    return {static_cast<int>(left + (spot.left + spot.right) / 2.0 * scale),
            static_cast<int>(top + (spot.top + spot.bottom) / 2.0 * scale)};
  }

  // The parts-info window that the viewer asked the order list for shows a
  // part above the viewer, the active window; then the person cancels it.
  void ExpectPartsInfoInFront(const Language& language, const std::string& part, const std::string& how,
                              const std::string& step) {
    TopWindow info = WaitForDialog(language.partsInfoCaption);
    ASSERT_NE(info.handle, nullptr);
    WaitForText(info, part);
    EXPECT_TRUE(ComesOnTopAndActive(info)) << "asked for " << how << ", the parts-info window is not on top and active:\n"
                                           << Stacking();
    system->Screenshot(step);
    ClickButton(info, language.cancel);
    EXPECT_TRUE(WaitUntilGone(info));
  }

  // Starts the viewer in a language, on its start page; the order-list
  // program's window into orderList.
  TopWindow StartWithOrderList(const Language& language, TopWindow& orderList) {
    TopWindow viewer = StartViewerInLanguage(language.code);
    if (!viewer.handle) return viewer;
    WaitForText(viewer, language.housing);
    orderList = OrderList();
    return viewer;
  }

  // Starts the viewer in a language with the order list used: shown from the
  // View menu, it comes up active above the viewer; the person goes back to
  // the viewer and opens the housing's page. Whether all of it went so.
  bool StartWithOrderListUsed(const Language& language, TopWindow& viewer, TopWindow& orderList) {
    viewer = StartWithOrderList(language, orderList);
    if (!orderList.handle) return false;
    ChooseMenu(viewer, {language.viewMenu, language.orderListEntry});
    EXPECT_TRUE(ComesOnTopAndActive(orderList)) << "the order list is not on top and active:\n" << Stacking();
    system->Screenshot("order-list");
    BackToViewer(viewer);
    return OpenAssembly(viewer, language.housing, "RM-1003");
  }

  // Opens the housing's page from the start page.
  TopWindow HousingPage(const Language& language = kGerman) {
    TopWindow viewer = StartViewerInLanguage(language.code);
    OpenAssembly(viewer, language.housing, "RM-1001");
    return viewer;
  }

  // Whether the order list shows a window beside its list (its word that
  // parts arrived).
  static bool ShowsAWord(const TopWindow& orderList) {
    for (const auto& window : layer::testing::TopWindows())
      if (window.processId == orderList.processId && window.visible && window.handle != orderList.handle) return true;
    return false;
  }

  // Whether the viewer's View menu ticks the order list; the menu is closed again.
  bool OrderListTicked(const TopWindow& viewer) {
    ChooseMenu(viewer, {kGerman.viewMenu});
    const SeenWindow look = WaitForOpenMenu();
    const SeenLine* entry = nullptr;
    for (const auto& line : look.Lines())
      if (line.kind == "menu" && Label(line.text) == kGerman.orderListEntry) entry = &line;
    EXPECT_NE(entry, nullptr) << "the View menu has no order list entry:\n" << look.Dump();
    const bool ticked = entry && entry->Has('c');
    desktop->Key("Escape");
    desktop->Key("Escape");
    return ticked;
  }

  // Keys, then a click on another row, then the keys' context menu: its
  // entries act on the clicked row (below, with the housing's rows).
  void OrderTheClickedRowByKeys(const Language& language);

  // A Ctrl+click orders a part; as soon as the order list has taken it and
  // its word that the part arrived has gone, the person chooses View > Order
  // list: the order list comes up and stays, ticked in the menu.
  void ChooseTheOrderListRightAfterAnOrder() {
    TopWindow viewer = HousingPage();
    ASSERT_NE(viewer.handle, nullptr);
    TopWindow orderList = OrderList();
    ASSERT_NE(orderList.handle, nullptr);
    Click(PartInTable(viewer, "RM-1001"), "ctrl");
    ExpectLineCount(orderList, 1, "a Ctrl+click on RM-1001");
    EXPECT_TRUE(layer::testing::WaitUntil([&] { return !ShowsAWord(orderList); }))
        << "the order list's word that the part arrived stays";
    ChooseMenu(viewer, {kGerman.viewMenu, kGerman.orderListEntry});
    EXPECT_TRUE(layer::testing::WaitUntil([&] { return Shown(orderList); }))
        << "View > Order list right after the order did not bring the order list up";
    system->Screenshot("order-list");
    BackToViewer(viewer);
    EXPECT_TRUE(OrderListTicked(viewer)) << "the View menu does not tick the order list";
    EXPECT_TRUE(Shown(orderList)) << "the order list went again";
  }

  // The order list's notice that an order arrived as the desktop shows it:
  // a window the window manager leaves alone, at the screen's corner; id 0
  // while none shows there.
  DesktopWindow NoticeOnTheScreen() const {
    for (const DesktopWindow& shown : desktop->UnmanagedWindows())
      if (shown.x == 0 && shown.y == 0) return shown;
    return {};
  }

  void TypeOnWhileTheNoticeShows(const Language& language);
  void LookAtTheNotice(const TopWindow& orderList, const DesktopWindow& typedIn, const std::string& step);

  // Whether a picture of the notice was kept (one is enough).
  bool m_noticePictured = false;
};

using OrderJourneyInGerman = OrderJourney;

TEST_F(OrderJourneyInGerman, PartsOrderedInTheViewerAppearInTheOrderList) {
  TopWindow viewer = HousingPage();
  ASSERT_NE(viewer.handle, nullptr);
  TopWindow orderList = OrderList();
  ASSERT_NE(orderList.handle, nullptr);
  EXPECT_EQ(OrderLineCount(orderList), 0);

  Click(PartInTable(viewer, "RM-1001"), "ctrl");
  ExpectLineCount(orderList, 1, "a Ctrl+click on RM-1001");

  BackToViewer(viewer);
  RightClick(PartInTable(viewer, "RM-1002"));
  ChooseContextEntry(kOrderEntry);
  ExpectLineCount(orderList, 2, "the table's order entry for RM-1002");

  const auto [x, y] = PictureSpotOnScreen(viewer, kGrassBoxSpot);
  ASSERT_GT(x, 0) << "the picture of the housing is not on the screen";
  // The picture lights the hotspot the pointer moves onto.
  BackToViewer(viewer);
  desktop->MoveTo(x - 4, y - 4);
  desktop->MoveTo(x, y);
  desktop->RightClick(x, y);
  ChooseContextEntry(kOrderEntry);
  ExpectLineCount(orderList, 3, "the picture's order entry for RM-1003");
  system->Screenshot("ordered");

  // The table's context menu brings the order list up, as the picture's does.
  BackToViewer(viewer);
  RightClick(PartInTable(viewer, "RM-1001"));
  ChooseContextEntry(kOrderListEntry);
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return Shown(orderList); })) << "the order list did not come up";
  // Each row shows the part's number, name and price.
  struct Row {
    const char* number;
    const char* name;
    const char* price;  // as the user's locale writes money: either separator
  };
  const Row rows[] = {{"RM-1001", "M\xC3\xA4hdeck", "48?90"}, {"RM-1002", "Rad 200 mm", "6?40"},
                      {"RM-1003", "Grasfangkorb 55 l", "29?00"}};
  SeenWindow list = WaitForLook(orderList, [&](const SeenWindow& look) { return look.Shows("RM-1003"); });
  system->Screenshot("order-list");
  for (const Row& row : rows) {
    EXPECT_TRUE(list.Shows(row.number)) << row.number << " has no row:\n" << list.Dump();
    EXPECT_TRUE(list.Shows(row.name)) << row.name << " has no row:\n" << list.Dump();
    EXPECT_TRUE(ShowsAmount(list, row.price)) << "no price " << row.price << ":\n" << list.Dump();
  }
  EXPECT_TRUE(ShowsAmount(list, "103?50")) << "48,90 + 4 x 6,40 + 29,00 make 103,50:\n" << list.Dump();
}

TEST_P(OrderJourney, PartsInfoFromTheViewerListsThePartAndOrdersIt) {
  const Language& language = GetParam();
  TopWindow viewer = HousingPage(language);
  ASSERT_NE(viewer.handle, nullptr);
  RightClick(PartInTable(viewer, "RM-1003"));
  ChooseContextEntry(kPartInfoEntry);
  TopWindow info = WaitForDialog(language.partsInfoCaption);
  ASSERT_NE(info.handle, nullptr);
  SeenWindow look = WaitForText(info, "RM-1003");
  system->Screenshot("parts-info");
  const SeenLine* list = ControlWithId(look, kPartsInfoList);
  ASSERT_NE(list, nullptr) << look.Dump();
  EXPECT_TRUE(look.Find("row", "") || !look.Texts("row").empty()) << "the parts list shows no row:\n" << look.Dump();
  ExpectAllLabelled(look, "the parts-info window");
  // The part is ordered from there with its quantity.
  ClickButton(info, language.order);
  EXPECT_TRUE(WaitUntilGone(info));
  TopWindow orderList = OrderList();
  ASSERT_NE(orderList.handle, nullptr);
  ExpectLineCount(orderList, 1, "the parts-info window's order of RM-1003");
}

TEST_P(OrderJourney, TheViewMenuShowsAndHidesTheOrderList) {
  const Language& language = GetParam();
  TopWindow orderList;
  TopWindow viewer = StartWithOrderList(language, orderList);
  ASSERT_NE(orderList.handle, nullptr);
  auto shown = [&] { return Shown(orderList); };
  ChooseMenu(viewer, {language.viewMenu, language.orderListEntry});
  EXPECT_TRUE(layer::testing::WaitUntil(shown)) << "the View menu did not show the order list";
  system->Screenshot("shown-from-menu");
  BackToViewer(viewer);
  ChooseMenu(viewer, {language.viewMenu, language.orderListEntry});
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return !shown(); })) << "the View menu did not hide the order list";
}

TEST_F(OrderJourneyInGerman, TheOrderListChosenRightAfterAnOrderComesUpTicked) {
  ChooseTheOrderListRightAfterAnOrder();
}

// The order list killed (kill -9) while it shows, where it cannot say that
// its list went: the next order starts it again with the part, its list
// hidden, and the View menu ticks it no longer; the first View > Order list
// shows it with the part.
TEST_F(OrderJourneyInGerman, AnOrderListKilledWhileShownComesBackUntickedAndShowsAtTheFirstAsking) {
  TopWindow viewer, killed;
  ASSERT_TRUE(StartWithOrderListUsed(kGerman, viewer, killed));
  ASSERT_TRUE(Shown(killed));
  ASSERT_TRUE(OrderListTicked(viewer)) << "the View menu does not tick the shown order list";
  ASSERT_EQ(kill(static_cast<pid_t>(killed.processId), SIGKILL), 0);
  const std::string listTitle = layer::Cp1252ToUtf8(killed.title);
  ASSERT_TRUE(layer::testing::WaitUntil([&] {
    const std::vector<std::string> titles = desktop->ManagedTitles();
    return std::find(titles.begin(), titles.end(), listTitle) == titles.end();
  })) << "the killed order list stays on the screen";

  BackToViewer(viewer);
  Click(PartInTable(viewer, "RM-1001"), "ctrl");
  TopWindow again;
  layer::testing::WaitUntil([&] {
    again = OrderList();
    return again.processId != killed.processId;
  });
  ASSERT_NE(again.processId, killed.processId) << "the order did not start the order list again";
  ExpectLineCount(again, 1, "a Ctrl+click on RM-1001 after the order list was killed");
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return !ShowsAWord(again); }))
      << "the order list's word that the part arrived stays";
  EXPECT_FALSE(Shown(again)) << "the order list started again shows its list unasked";
  EXPECT_FALSE(OrderListTicked(viewer)) << "the View menu ticks the order list that shows no list";
  ChooseMenu(viewer, {kGerman.viewMenu, kGerman.orderListEntry});
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return Shown(again); }))
      << "the first View > Order list after the kill did not show the order list";
  system->Screenshot("order-list-again");
}

// The programs in a Wayland session, through its X server.
class OrderJourneyInAWaylandSession : public OrderJourney {
 protected:
  void SetUp() override {
    desktop = std::make_unique<layer::testing::XDesktop>(1280, 1024, layer::testing::Session::kWayland);
    if (!desktop->Running()) GTEST_SKIP() << "no Wayland session for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }
};

// The X server of a Wayland desktop may keep a window that closed on the
// screen for a second longer, where it takes the person's clicks.
TEST_F(OrderJourneyInAWaylandSession, TheOrderListChosenRightAfterAnOrderComesUpTicked) {
  ChooseTheOrderListRightAfterAnOrder();
}

// The order list shown from the View menu comes up active; back in the
// viewer, the parts-info window that a row's context menu asks the order
// list for comes up above the viewer and active, asked for by the mouse and
// by Shift+F10.
TEST_P(OrderJourney, WindowsAskedForInTheViewerComeToTheFront) {
  const Language& language = GetParam();
  TopWindow viewer, orderList;
  ASSERT_TRUE(StartWithOrderListUsed(language, viewer, orderList));
  RightClick(PartInTable(viewer, "RM-1003"));
  ChooseContextEntry(kPartInfoEntry);
  ExpectPartsInfoInFront(language, "RM-1003", "by the mouse", "parts-info-by-mouse");
  // The viewer that asked for the window has the front back once it closed;
  // the person's click on it keeps it there.
  EXPECT_TRUE(ComesOnTopAndActive(viewer)) << "the closed window did not give the front back to the viewer:\n"
                                           << Stacking();

  BackToViewer(viewer);
  Click(PartInTable(viewer, "RM-1002"));
  EXPECT_TRUE(ComesOnTopAndActive(viewer)) << "the viewer did not stay on top:\n" << Stacking();
  desktop->Key("shift+F10");
  ChooseContextEntryByKeys(kPartInfoEntry);
  ExpectPartsInfoInFront(language, "RM-1002", "by Shift+F10", "parts-info-by-keys");
}

// Parts info from the viewer after the order list was used, six times
// over: the window the viewer asked for shows the part and, closed by
// Escape, gives the front back to the viewer, on top and active; a right
// click on the order list beside the viewer brings the order list up, active;
// a click on the viewer's second row brings the viewer back, and parts info
// asked for on that row by a right click at the same place shows that row's
// part, not the one asked for before.
TEST_P(OrderJourney, PartsInfoFromTheViewerAfterTheOrderListWasUsed) {
  const Language& language = GetParam();
  TopWindow viewer, orderList;
  ASSERT_TRUE(StartWithOrderListUsed(language, viewer, orderList));
  const RECT lists = Place(orderList);
  const RECT viewers = Place(viewer);
  ASSERT_LT(lists.left, viewers.left) << "the order list shows nothing beside the viewer to click on";

  auto askAndEscape = [&](const std::string& part, const std::string& other, const std::string& step) {
    ChooseContextEntry(kPartInfoEntry);
    TopWindow info = WaitForDialog(language.partsInfoCaption);
    ASSERT_NE(info.handle, nullptr) << step;
    const SeenWindow look = WaitForText(info, part);
    EXPECT_FALSE(look.Shows(other)) << step << ": the window shows " << other << ", not (only) " << part << ":\n"
                                    << look.Dump();
    EXPECT_TRUE(ComesOnTopAndActive(info)) << step << ": the parts-info window is not on top and active:\n"
                                           << Stacking();
    system->Screenshot(step);
    desktop->Key("Escape");
    EXPECT_TRUE(WaitUntilGone(info)) << step;
    EXPECT_TRUE(ComesOnTopAndActive(viewer)) << step << ": after Escape the viewer that asked is not on top and active:\n"
                                             << Stacking();
    system->Screenshot(step + "-closed");
  };
  for (int round = 1; round <= 6; ++round) {
    const std::string name = "round-" + std::to_string(round);
    RightClick(PartInTable(viewer, "RM-1001"));
    askAndEscape("RM-1001", "RM-1002", name + "-first-row");
    if (HasFatalFailure()) return;

    desktop->RightClick((lists.left + viewers.left) / 2, (lists.top + lists.bottom) / 2);
    EXPECT_TRUE(ComesOnTopAndActive(orderList)) << name << ": the right click did not reach the order list:\n"
                                                << Stacking();
    // The order list, on top again, hides the part numbers: the person
    // clicks the second row where it shows beside the order list.
    const SeenLine second = PartInTable(viewer, language.wheelsRemark);
    Click(second);
    EXPECT_TRUE(ComesOnTopAndActive(viewer)) << name << ": the click did not bring the viewer back:\n" << Stacking();
    RightClick(second);
    askAndEscape("RM-1002", "RM-1001", name + "-second-row");
    if (HasFatalFailure()) return;
  }
}

// Where the pointer rests while a person orders by keys alone.
enum class Resting { kBelowTheTable, kOnTheHeading, kOutsideTheWindow, kOverAnotherRow, kOnAnotherPartsPicture };
constexpr Resting kRestingPlaces[] = {Resting::kBelowTheTable, Resting::kOnTheHeading, Resting::kOutsideTheWindow,
                                      Resting::kOverAnotherRow, Resting::kOnAnotherPartsPicture};
std::ostream& operator<<(std::ostream& out, Resting resting) {
  switch (resting) {
    case Resting::kBelowTheTable: return out << "the pointer below the table";
    case Resting::kOnTheHeading: return out << "the pointer on the heading";
    case Resting::kOutsideTheWindow: return out << "the pointer outside the window";
    case Resting::kOverAnotherRow: return out << "the pointer over another row";
    case Resting::kOnAnotherPartsPicture: return out << "the pointer on another part's picture";
  }
  return out;
}

// The housing's parts in the order of their rows, with what a row's order
// adds to the order list's total (its quantity at its price), in cents.
struct HousingRow {
  const char* part;
  int cents;
};
constexpr HousingRow kHousingRows[] = {{"RM-1001", 4890}, {"RM-1002", 4 * 640}, {"RM-1003", 2900}};

// Whether the order list shows a total without VAT, in either decimal separator.
bool ShowsTotal(const SeenWindow& look, int cents) {
  char shown[32];
  std::snprintf(shown, sizeof shown, "%d.%02d EUR", cents / 100, cents % 100);
  for (const auto& line : look.Lines()) {
    std::string text = line.text;
    std::replace(text.begin(), text.end(), ',', '.');
    if (line.kind == "window" && text == shown) return true;
  }
  return false;
}

// A person orders the housing's rows one after the other by keys alone:
// Tab to the table, the context menu's key, the order entry's letter, Down
// to the next row. Each order is the row the keyboard chose, wherever the
// pointer rests, and Down goes on from it, also after the order list has
// confirmed the order in a window of its own and after the page came anew.
TEST_P(OrderJourney, RowsOrderedByKeysAreTheKeyboardsWhereverThePointerRests) {
  const Language& language = GetParam();
  TopWindow orderList;
  TopWindow viewer = StartWithOrderList(language, orderList);
  ASSERT_NE(orderList.handle, nullptr);
  int total = 0;
  for (Resting resting : kRestingPlaces) {
    SCOPED_TRACE(resting);
    if (Look(viewer).Shows("RM-1003")) {
      desktop->Key("Home");  // back to the start page, once it has come
      WaitForLook(viewer, [&](const SeenWindow& seen) { return !seen.Shows("RM-1003") && seen.Shows(language.housing); });
    }
    ASSERT_TRUE(OpenAssembly(viewer, language.housing, "RM-1003"));
    const SeenWindow page = WaitForText(viewer, "RM-1003");
    const RECT window = page.Lines().front().place;
    const SeenLine* lastRow = page.Find("text", "RM-1003");
    ASSERT_NE(lastRow, nullptr) << page.Dump();
    switch (resting) {
      case Resting::kBelowTheTable: desktop->MoveTo(lastRow->MiddleX(), lastRow->place.bottom + 80); break;
      case Resting::kOnTheHeading: desktop->MoveTo((window.left + window.right) / 2, window.top + 80); break;
      case Resting::kOutsideTheWindow: desktop->MoveTo(window.right + 40, (window.top + window.bottom) / 2); break;
      case Resting::kOverAnotherRow: desktop->MoveTo(lastRow->MiddleX(), lastRow->MiddleY()); break;
      case Resting::kOnAnotherPartsPicture: {
        const auto [x, y] = PictureSpotOnScreen(viewer, kGrassBoxSpot);
        desktop->MoveTo(x, y);
        break;
      }
    }
    desktop->Key("Tab");
    for (const HousingRow& row : kHousingRows) {
      SCOPED_TRACE(row.part);
      if (&row != &kHousingRows[0]) desktop->Key("Down");
      desktop->Key("shift+F10");
      TopWindow menu;
      const SeenWindow entries = WaitForOpenMenu(&menu);
      ASSERT_NE(menu.handle, nullptr) << "no context menu opened";
      const SeenLine* order = nullptr;
      for (const auto& line : entries.Lines())
        if (line.kind == "menu" && line.id == kOrderEntry) order = &line;
      ASSERT_NE(order, nullptr) << entries.Dump();
      const SeenWindow now = Look(viewer);
      const SeenLine* shown = now.Find("text", row.part);
      ASSERT_NE(shown, nullptr);
      EXPECT_NEAR(entries.Lines().front().place.top, shown->MiddleY(), 20)
          << "the menu opened away from the keyboard's row (" << system->Screenshot("menu-away") << ")";
      EXPECT_FALSE(order->Has('g')) << "the order entry is greyed (" << system->Screenshot("order-greyed")
                                    << "):\n" << entries.Dump();
      if (order->Has('g')) {
        desktop->Key("Escape");
        continue;
      }
      desktop->Key(language.orderKey);
      total += row.cents;
      const SeenWindow list = WaitForLook(orderList, [&](const SeenWindow& seen) { return ShowsTotal(seen, total); });
      EXPECT_TRUE(ShowsTotal(list, total)) << "the order is not the keyboard's row, " << row.part << ":\n" << list.Dump();
      // The order list confirms an order in a window of its own; the person
      // goes on once the viewer is in front again.
      EXPECT_TRUE(ComesOnTopAndActive(viewer)) << "the viewer is not in front after the order:\n" << Stacking();
    }
  }
}

// The housing's part whose row is drawn lit ("" when none or more than one is).
std::string LitHousingRow(const layer::testing::XDesktop& desktop, const SeenWindow& page) {
  std::vector<std::string> parts;
  for (const HousingRow& row : kHousingRows) parts.push_back(row.part);
  return LitRow(desktop, page, parts);
}

// A person walks the housing's table by keys, then clicks another row: the
// click makes it the keys' current row too. The keys' context menu opens at
// the clicked row, which is lit while the menu is open, and its entries act
// on it: the parts information shows its part, the order entry orders it.
// Once the viewer is in front again, the row is lit again. The person types
// on at once as a window closes (the parts information, of the order list;
// the viewer's about box): no key is lost, under XWayland too, where weston
// gives the keyboard on only once it has faded the closed window out.
void OrderJourney::OrderTheClickedRowByKeys(const Language& language) {
  TopWindow orderList;
  TopWindow viewer = StartWithOrderList(language, orderList);
  ASSERT_NE(orderList.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, language.housing, "RM-1003"));
  const SeenWindow page = WaitForText(viewer, "RM-1003");
  const SeenLine* third = page.Find("text", "RM-1003");
  ASSERT_NE(third, nullptr) << page.Dump();
  auto viewerInFront = [&] {
    if (desktop->WaylandDisplay().empty()) return ComesOnTopAndActive(viewer);
    return WestonGaveTheKeyboardTo(*desktop, [&] { return Place(viewer); });
  };
  auto litBecomes = [&](const std::string& part) {
    std::string lit;
    layer::testing::WaitUntil([&] { return (lit = LitHousingRow(*desktop, page)) == part; });
    return lit;
  };
  desktop->Key("Tab");
  desktop->Key("Down");
  EXPECT_EQ(litBecomes("RM-1002"), "RM-1002") << "Tab and Down did not light the second row";
  system->Screenshot("keys-on-the-second-row");
  Click(*third);
  EXPECT_EQ(litBecomes("RM-1003"), "RM-1003") << "the click did not light the third row";

  desktop->Key("shift+F10");
  TopWindow menu;
  SeenWindow entries = WaitForOpenMenu(&menu);
  ASSERT_NE(menu.handle, nullptr) << "Shift+F10 opened no context menu";
  EXPECT_NEAR(entries.Lines().front().place.top, third->MiddleY(), 20)
      << "the menu opened away from the clicked row (" << system->Screenshot("menu-away-from-click") << ")";
  EXPECT_EQ(litBecomes("RM-1003"), "RM-1003") << "the clicked row is not lit while its menu is open";
  system->Screenshot("menu-at-clicked-row");
  desktop->Key("i");
  TopWindow info = WaitForDialog(language.partsInfoCaption);
  ASSERT_NE(info.handle, nullptr) << "the parts-info entry did not open the parts information";
  const SeenWindow shown = WaitForText(info, "RM-1003");
  system->Screenshot("clicked-row-parts-info");
  EXPECT_FALSE(shown.Shows("RM-1002")) << "the parts information is about the keys' row before the click:\n"
                                       << shown.Dump();
  CloseAndTypeAtOnce("Escape", "shift+F10");
  EXPECT_TRUE(WaitUntilGone(info));
  entries = WaitForOpenMenu(&menu);
  ASSERT_NE(menu.handle, nullptr) << "Shift+F10 typed as the parts information closed opened no context menu ("
                                  << system->Screenshot("no-menu-after-parts-info") << ")";
  EXPECT_EQ(litBecomes("RM-1003"), "RM-1003") << "the current row is not lit again after the parts information";
  // weston gives its keyboard on only once it has faded the closed window
  // out, up to a second after its X server let go of it: a key typed in
  // between reaches no program, which no program can help.
  EXPECT_TRUE(viewerInFront()) << "the viewer did not get the keyboard after the parts information:\n" << Stacking();
  desktop->Key(language.orderKey);
  // The rows' orders differ in their totals: RM-1003's is 29.00, RM-1002's 4 x 6.40.
  const int cents = kHousingRows[2].cents;
  const SeenWindow list = WaitForLook(orderList, [&](const SeenWindow& seen) { return ShowsTotal(seen, cents); });
  EXPECT_TRUE(ShowsTotal(list, cents)) << "the order is not the clicked row's:\n" << list.Dump();
  EXPECT_TRUE(viewerInFront()) << "the viewer is not in front after the order:\n" << Stacking();
  EXPECT_EQ(litBecomes("RM-1003"), "RM-1003") << "the current row is not lit again after the order";
  system->Screenshot("after-the-order");

  desktop->Key("alt+h");
  WaitForOpenMenu();
  desktop->Key(language.aboutEntryKey);
  TopWindow about = WaitForDialog(Latin1(language.aboutCaption));
  ASSERT_NE(about.handle, nullptr) << "the Help menu's keys did not open the about box";
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title == language.aboutCaption; }))
      << "the about box did not get the keyboard; it is with \"" << desktop->KeyboardWindow().title << "\"";
  CloseAndTypeAtOnce("Return", "shift+F10");
  EXPECT_TRUE(WaitUntilGone(about)) << "Return did not close the about box";
  entries = WaitForOpenMenu(&menu);
  ASSERT_NE(menu.handle, nullptr) << "Shift+F10 typed as the about box closed opened no context menu ("
                                  << system->Screenshot("no-menu-after-about-box") << ")";
  EXPECT_NEAR(entries.Lines().front().place.top, third->MiddleY(), 20) << "the menu opened away from the current row";
  EXPECT_TRUE(viewerInFront()) << "the viewer did not get the keyboard after the about box:\n" << Stacking();
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(menu));
}

namespace {

// What the screen shows where the order list's notice stands.
enum class NoticeLook { kNotYet, kBlackBox, kPainted };

// A painted notice is mostly its face, a light colour, with the dark
// letters of its texts on it; a black box is mostly black; anything else is
// what lies below a notice that the screen does not show yet.
NoticeLook JudgeNotice(const std::string& area) {
  std::map<std::uint32_t, std::size_t> colours;
  std::size_t dark = 0;
  for (std::size_t at = 0; at + 2 < area.size(); at += 3) {
    const auto red = static_cast<unsigned char>(area[at]), green = static_cast<unsigned char>(area[at + 1]),
               blue = static_cast<unsigned char>(area[at + 2]);
    ++colours[static_cast<std::uint32_t>(red << 16 | green << 8 | blue)];
    if (red + green + blue < 192) ++dark;
  }
  const auto most = std::max_element(colours.begin(), colours.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == colours.end() || most->second * 2 < area.size() / 3) return NoticeLook::kNotYet;
  if (most->first == 0) return NoticeLook::kBlackBox;
  const bool light = (most->first >> 16 & 0xFF) >= 160 && (most->first >> 8 & 0xFF) >= 160 && (most->first & 0xFF) >= 160;
  return light && dark >= 20 ? NoticeLook::kPainted : NoticeLook::kNotYet;
}

}  // namespace

// Holds a program still while it lives, as a machine busy with other work
// may hold it, and lets it go on again.
class HeldStill {
 public:
  explicit HeldStill(pid_t program) : m_program(program) { kill(m_program, SIGSTOP); }
  ~HeldStill() { kill(m_program, SIGCONT); }
  HeldStill(const HeldStill&) = delete;
  HeldStill& operator=(const HeldStill&) = delete;

 private:
  pid_t m_program;
};

// While the order list's notice that an order arrived stands, the person
// looks at it and types on: the keys typed then are the viewer's. The order
// list is held still while the notice stands, as a busy machine may hold it
// (which the look at the notice needs, once, to be sure to catch it): the
// notice shows painted with its texts all the same, not as a black box.
void OrderJourney::LookAtTheNotice(const TopWindow& orderList, const DesktopWindow& typedIn, const std::string& step) {
  const auto expectKeyboardInViewer = [&] {
    const DesktopWindow keyboard = desktop->KeyboardWindow();
    EXPECT_EQ(keyboard.id, typedIn.id) << step << ": the keyboard went to \"" << keyboard.title << "\" ("
                                       << keyboard.x << "," << keyboard.y << ")";
  };
  expectKeyboardInViewer();
  if (m_noticePictured) return;
  const auto program = static_cast<pid_t>(orderList.processId);
  std::optional<HeldStill> held;
  DesktopWindow notice;
  // Held once the X server shows the notice, or once the notice has gone.
  layer::testing::WaitFor([&] {
    held.emplace(program);
    notice = NoticeOnTheScreen();
    if (notice.id || !ShowsAWord(orderList)) return true;
    held.reset();
    return false;
  });
  if (!notice.id) return;
  layer::testing::ScreenPixels screen;
  // A Wayland desktop fades a window in a little after its X server shows it.
  NoticeLook seen = NoticeLook::kNotYet;
  layer::testing::WaitUntil([&] {
    screen = desktop->ScreenNow();
    seen = JudgeNotice(layer::testing::AreaOf(screen, notice.x, notice.y, notice.x + notice.width, notice.y + notice.height));
    return seen != NoticeLook::kNotYet;
  });
  m_noticePictured = true;
  const std::string path = system->KeepPicture(step + "-notice", screen);
  EXPECT_EQ(seen, NoticeLook::kPainted) << step << ": the notice does not show painted (" << path << ")";
  expectKeyboardInViewer();
}

// A person orders the housing's rows by keys and types on at once while the
// order list confirms each order in its notice: Down right after the notice
// came goes to the next row, whose context menu Shift+F10 opens there and
// whose order entry the order key chooses; View > Order list chosen right
// after the last order brings the order list up with all three orders.
void OrderJourney::TypeOnWhileTheNoticeShows(const Language& language) {
  TopWindow orderList;
  TopWindow viewer = StartWithOrderList(language, orderList);
  ASSERT_NE(orderList.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, language.housing, "RM-1003"));
  const SeenWindow page = WaitForText(viewer, "RM-1003");
  const SeenLine* lastRow = page.Find("text", "RM-1003");
  ASSERT_NE(lastRow, nullptr) << page.Dump();
  desktop->MoveTo(lastRow->MiddleX(), lastRow->place.bottom + 80);  // the mouse aside, below the table
  desktop->Key("Tab");
  const DesktopWindow typedIn = KeyboardInViewer(*desktop, viewer);
  ASSERT_NE(typedIn.id, 0u) << "the viewer does not have the keyboard";
  int total = 0;
  for (const HousingRow& row : kHousingRows) {
    SCOPED_TRACE(row.part);
    desktop->Key("shift+F10");
    TopWindow menu;
    const SeenWindow entries = WaitForOpenMenu(&menu);
    ASSERT_NE(menu.handle, nullptr) << "no context menu opened";
    const SeenWindow now = Look(viewer);
    const SeenLine* shown = now.Find("text", row.part);
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(entries.Lines().front().place.top, shown->MiddleY(), 20)
        << "the menu opened away from the keyboard's row (" << system->Screenshot("menu-away") << ")";
    desktop->Key(language.orderKey);
    total += row.cents;
    // The notice comes once the order list has taken the order and stands
    // for half a second, which a look at the window registry every few
    // milliseconds catches (a look at the order list itself is answered
    // only once the notice has gone).
    ASSERT_TRUE(layer::testing::WaitFor([&] { return ShowsAWord(orderList); })) << "no notice that the order arrived";
    // The person types on at once, and looks at the notice meanwhile.
    const bool last = &row == &kHousingRows[std::size(kHousingRows) - 1];
    if (!last) desktop->Key("Down");
    LookAtTheNotice(orderList, typedIn, row.part);
    if (last) ChooseMenu(viewer, {language.viewMenu, language.orderListEntry});
  }
  EXPECT_TRUE(m_noticePictured) << "the notice was never caught on the screen";
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return Shown(orderList); }))
      << "View > Order list right after the order did not bring the order list up";
  const SeenWindow list = WaitForLook(orderList, [&](const SeenWindow& seen) { return ShowsTotal(seen, total); });
  EXPECT_TRUE(ShowsTotal(list, total)) << "the orders are not the keyboard's rows:\n" << list.Dump();
  system->Screenshot("order-list");
}

TEST_P(OrderJourney, KeysThenAClickThenTheKeysMenuOrderTheClickedRow) { OrderTheClickedRowByKeys(GetParam()); }

TEST_P(OrderJourneyInAWaylandSession, KeysThenAClickThenTheKeysMenuOrderTheClickedRow) {
  OrderTheClickedRowByKeys(GetParam());
}

TEST_P(OrderJourney, KeysTypedWhileTheOrderListConfirmsAnOrderReachTheViewer) {
  TypeOnWhileTheNoticeShows(GetParam());
}

TEST_P(OrderJourneyInAWaylandSession, KeysTypedWhileTheOrderListConfirmsAnOrderReachTheViewer) {
  TypeOnWhileTheNoticeShows(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderJourney, ::testing::Values(kGerman, kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, OrderJourneyInAWaylandSession, ::testing::Values(kGerman, kEnglish), LanguageName);

// Where the pointer rests, never moved since the viewer started, while a
// person works by keys alone: the hand left it there before the viewer came.
enum class Untouched { kBelowTheTable, kOverTheThirdRow, kOutsideTheWindow };

struct KeysAloneCase {
  const char* name;
  const Language* language;
  Untouched pointer;
  layer::testing::Session session;
};

void PrintTo(const KeysAloneCase& keysAlone, std::ostream* out) { *out << keysAlone.name; }

const KeysAloneCase kKeysAloneCases[] = {
    {"BelowTheTable_German", &kGerman, Untouched::kBelowTheTable, layer::testing::Session::kX},
    {"BelowTheTable_English", &kEnglish, Untouched::kBelowTheTable, layer::testing::Session::kX},
    {"OverTheThirdRow_German", &kGerman, Untouched::kOverTheThirdRow, layer::testing::Session::kX},
    {"OverTheThirdRow_English", &kEnglish, Untouched::kOverTheThirdRow, layer::testing::Session::kX},
    {"OutsideTheWindow_German", &kGerman, Untouched::kOutsideTheWindow, layer::testing::Session::kX},
    {"OutsideTheWindow_English", &kEnglish, Untouched::kOutsideTheWindow, layer::testing::Session::kX},
    {"BelowTheTable_German_InAWaylandSession", &kGerman, Untouched::kBelowTheTable, layer::testing::Session::kWayland},
    {"OverTheThirdRow_English_InAWaylandSession", &kEnglish, Untouched::kOverTheThirdRow,
     layer::testing::Session::kWayland},
    {"OutsideTheWindow_English_InAWaylandSession", &kEnglish, Untouched::kOutsideTheWindow,
     layer::testing::Session::kWayland},
    {"OverTheThirdRow_German_InAWaylandSession", &kGerman, Untouched::kOverTheThirdRow,
     layer::testing::Session::kWayland},
};

// A person who never touches the mouse: the viewer starts under a pointer
// that rests where the hand left it, and every step is a key.
class KeysAloneJourney : public Journey, public ::testing::WithParamInterface<KeysAloneCase> {
 protected:
  void SetUp() override {
    desktop = std::make_unique<layer::testing::XDesktop>(1280, 1024, GetParam().session);
    if (!desktop->Running()) GTEST_SKIP() << "no desktop for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }

  // The housing's page, opened from the start page by keys: Tab to its
  // table of assemblies, Down to the housing's row, and Return.
  SeenWindow HousingPageByKeys(const TopWindow& viewer) {
    WaitForText(viewer, GetParam().language->housing);
    // A person types once the window has come up with the keyboard.
    EXPECT_TRUE(ViewerHasTheKeyboard(viewer)) << "the viewer did not get the keyboard as it started";
    desktop->Key("Tab");
    for (int row = 0; row < GetParam().language->housingRow; ++row) desktop->Key("Down");
    desktop->Key("Return");
    return WaitForText(viewer, "RM-1003");
  }

  // Whether the desktop gives the viewer its keyboard (waited for).
  bool ViewerHasTheKeyboard(const TopWindow& viewer) {
    if (desktop->WaylandDisplay().empty()) return KeyboardInViewer(*desktop, viewer).id != 0;
    return WestonGaveTheKeyboardTo(*desktop, [&] { return Place(viewer); });
  }

  // Where the pointer rests on the housing's page of a viewer shown as before.
  POINT RestingPlace(const SeenWindow& page) {
    const RECT window = page.Lines().front().place;
    const SeenLine* lastRow = page.Find("text", "RM-1003");
    EXPECT_NE(lastRow, nullptr) << page.Dump();
    if (lastRow == nullptr) return POINT{};
    switch (GetParam().pointer) {
      case Untouched::kBelowTheTable: return POINT{lastRow->MiddleX(), lastRow->place.bottom + 80};
      case Untouched::kOverTheThirdRow: return POINT{lastRow->MiddleX(), lastRow->MiddleY()};
      case Untouched::kOutsideTheWindow: return POINT{window.right + 40, (window.top + window.bottom) / 2};
    }
    return POINT{};
  }

  // Learns where the housing's page shows in a first run of the viewer,
  // which then ends; the place a pointer resting there has.
  POINT LearnRestingPlace() {
    TopWindow viewer = StartViewerInLanguage(GetParam().language->code);
    if (!viewer.handle) return POINT{};
    const POINT place = RestingPlace(HousingPageByKeys(viewer));
    ChooseMenu(viewer, {GetParam().language->fileMenu, GetParam().language->exitEntry});
    EXPECT_EQ(system->WaitForViewerEnd(), 0) << system->ViewerErrors();
    EXPECT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }))
        << "the order list did not end with the viewer";
    return place;
  }

  // The row that the keyboard's rows light becomes a part's (waited for); the part lit.
  std::string LitBecomes(const SeenWindow& page, const std::string& part) {
    std::string lit;
    layer::testing::WaitUntil([&] { return (lit = LitHousingRow(*desktop, page)) == part; });
    return lit;
  }

  // Opens a window by keys, waits until it has the keyboard, closes it with
  // Escape and types a key at once: the key moves the keyboard's row.
  void CloseByEscapeAndTypeOn(const TopWindow& viewer, const std::vector<std::string>& opening,
                              const std::string& caption, const std::string& typedOn, const SeenWindow& page,
                              const std::string& lit) {
    SCOPED_TRACE(caption);
    for (const std::string& key : opening) desktop->Key(key);
    TopWindow window = WaitForDialog(Latin1(caption));
    ASSERT_NE(window.handle, nullptr) << "the keys " << opening.back() << " opened no \"" << caption << "\"";
    EXPECT_TRUE(layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title == caption; }))
        << "\"" << caption << "\" did not get the keyboard; it is with \"" << desktop->KeyboardWindow().title << "\"";
    system->Screenshot("open-" + caption);
    CloseAndTypeAtOnce("Escape", typedOn);
    EXPECT_TRUE(WaitUntilGone(window)) << "Escape did not close \"" << caption << "\"";
    EXPECT_EQ(LitBecomes(page, lit), lit) << typedOn << " typed as \"" << caption << "\" closed was lost ("
                                          << system->Screenshot("lost-after-" + caption) << ")";
    EXPECT_TRUE(ViewerHasTheKeyboard(viewer)) << "the viewer did not get the keyboard back after \"" << caption << "\"";
  }
};

// The keyboard's row holds while the pointer rests, wherever it rests: each
// order is the lit row's, the arrow keys typed right after an order, or at
// once as the parts information, the about box or the where-used search
// closes by Escape, move on from it.
TEST_P(KeysAloneJourney, EveryKeyActsOnTheKeyboardsRowWhileThePointerNeverMoved) {
  const Language& language = *GetParam().language;
  const POINT resting = LearnRestingPlace();
  ASSERT_FALSE(HasFailure()) << "the first run to learn the page's place failed";
  desktop->RestPointerAt(resting.x, resting.y);

  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  TopWindow orderList = OrderList();
  ASSERT_NE(orderList.handle, nullptr);
  const SeenWindow page = HousingPageByKeys(viewer);
  ASSERT_TRUE(page.Shows("RM-1003")) << page.Dump();
  const POINT now = RestingPlace(page);
  ASSERT_TRUE(now.x == resting.x && now.y == resting.y)
      << "the viewer showed the page elsewhere than in its first run (" << system->Screenshot("page-moved") << ")";
  desktop->Key("Tab");
  EXPECT_EQ(LitBecomes(page, "RM-1001"), "RM-1001") << "Tab did not light the first row";

  // After each order the next row, after the last one the row before.
  const char* const typedOn[] = {"Down", "Down", "Up"};
  const char* const litAfter[] = {"RM-1002", "RM-1003", "RM-1002"};
  int total = 0;
  for (std::size_t i = 0; i < std::size(kHousingRows); ++i) {
    const HousingRow& row = kHousingRows[i];
    SCOPED_TRACE(row.part);
    desktop->Key("shift+F10");
    TopWindow menu;
    const SeenWindow entries = WaitForOpenMenu(&menu);
    ASSERT_NE(menu.handle, nullptr) << "no context menu opened (" << system->Screenshot("no-menu") << ")";
    desktop->Key(language.orderKey);
    desktop->Key(typedOn[i]);
    total += row.cents;
    const SeenWindow list = WaitForLook(orderList, [&](const SeenWindow& seen) { return ShowsTotal(seen, total); });
    EXPECT_TRUE(ShowsTotal(list, total)) << "the order is not the keyboard's row, " << row.part << ":\n" << list.Dump();
    EXPECT_EQ(LitBecomes(page, litAfter[i]), litAfter[i])
        << typedOn[i] << " typed right after the order did not move the keyboard's row ("
        << system->Screenshot("after-order") << ")";
    if (HasFailure()) return;  // the steps after build on this one
  }
  system->Screenshot("ordered");

  // Each step goes on from the row the one before left lit.
  CloseByEscapeAndTypeOn(viewer, {"shift+F10", "i"}, language.partsInfoCaption, "Up", page, "RM-1001");
  if (HasFailure()) return;
  CloseByEscapeAndTypeOn(viewer, {"alt+h", language.aboutEntryKey}, language.aboutCaption, "Down", page, "RM-1002");
  if (HasFailure()) return;
  CloseByEscapeAndTypeOn(viewer, {"alt+s", language.whereUsedEntryKey}, language.whereUsedCaption, "Down", page,
                         "RM-1003");
}

INSTANTIATE_TEST_SUITE_P(Pointers, KeysAloneJourney, ::testing::ValuesIn(kKeysAloneCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::order_journey
