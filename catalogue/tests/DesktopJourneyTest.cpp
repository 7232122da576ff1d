// How the programs' windows stand on the desktop, read from its window
// manager: a modal dialog names its owner and stays above it when the person
// clicks the owner; menus, tool tips and drop-down lists are left alone by
// the manager; a second start of the viewer brings the running one to the
// front, above the order list.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Journey.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::desktop_journey {
namespace {

constexpr auto kDesktopWait = layer::testing::kPatience;
// The viewer's picture view and its context menu's entry that shows the order list.
constexpr long long kPictureView = 57601;
constexpr long long kOrderListEntry = 32786;

// The order list's tool bar button that saves the order.
constexpr long long kSaveOrder = 242;

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

const SeenLine* ToolWithId(const SeenWindow& look, long long id) {
  for (const auto& line : look.Lines())
    if (line.kind == "tool" && line.id == id) return &line;
  return nullptr;
}

bool IsToolTip(const TopWindow& window) { return window.visible && window.className == "tooltips_class32"; }

bool ToolTipShown() {
  const std::vector<TopWindow> windows = layer::testing::TopWindows();
  return std::any_of(windows.begin(), windows.end(), IsToolTip);
}

class DesktopJourney : public Journey {
 protected:
  // Clicks a window where another one does not cover it.
  void ClickBeside(const TopWindow& window, const TopWindow& cover) {
    const RECT below = Place(window);
    RECT above = Place(cover);
    above = RECT{above.left - 8, above.top - 8, above.right + 8, above.bottom + 8};
    constexpr int kStep = 6;
    for (int y = below.bottom - kStep; y > below.top; y -= kStep)
      for (int x = below.left + kStep; x < below.right; x += kStep)
        if (!Inside(above, x, y)) {
          desktop->Click(x, y);
          return;
        }
    ADD_FAILURE() << "\"" << cover.title << "\" covers all of \"" << window.title << "\"";
  }

  // A modal dialog names its owner to the window manager; a click on the
  // owner (or, where the dialog covers it, on the owner's own disabled
  // owner) leaves the dialog above it, the active window.
  void ExpectAboveItsOwner(const TopWindow& dialog, const TopWindow& owner, const TopWindow& clicked,
                           const std::string& step) {
    ASSERT_NE(dialog.handle, nullptr);
    ASSERT_NE(owner.handle, nullptr);
    const DesktopWindow shownDialog = Managed(dialog);
    const DesktopWindow shownOwner = Managed(owner);
    ASSERT_NE(shownDialog.id, 0u);
    ASSERT_NE(shownOwner.id, 0u);
    EXPECT_EQ(shownDialog.transientFor, shownOwner.id)
        << "\"" << dialog.title << "\" does not name \"" << owner.title << "\" as its owner:\n" << Stacking();
    ClickBeside(clicked, dialog);
    const bool onTop = layer::testing::WaitUntil([&] { return OnTopAndActive(shownDialog.id); }, kDesktopWait);
    system->Screenshot(step);
    EXPECT_TRUE(onTop) << "after a click on \"" << clicked.title << "\", \"" << dialog.title
                       << "\" is not on top and active:\n" << Stacking();
  }
  void ExpectAboveItsOwner(const TopWindow& dialog, const TopWindow& owner, const std::string& step) {
    ExpectAboveItsOwner(dialog, owner, owner, step);
  }

  // A window that the window manager leaves alone: shown at the window's
  // place, not in its list, and without the name Qt would give it.
  void ExpectUnmanaged(const TopWindow& window, const std::string& what) {
    ASSERT_NE(window.handle, nullptr) << what << " did not show; the viewer said:\n" << system->ViewerErrors();
    const RECT place = Place(window);
    DesktopWindow found;
    layer::testing::WaitUntil(
        [&] {
          for (const DesktopWindow& shown : desktop->UnmanagedWindows())
            if (shown.x == place.left && shown.y == place.top) found = shown;
          return found.id != 0;
        },
        kDesktopWait);
    system->Screenshot(what);
    ASSERT_NE(found.id, 0u) << what << " is no window the window manager leaves alone:\n" << Stacking();
    const std::vector<unsigned long> listed = desktop->ClientList();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), found.id), listed.end()) << what << " is in the manager's list";
    EXPECT_EQ(found.title.find("varno"), std::string::npos) << what << " is titled \"" << found.title << "\"";
  }

  // The order list, shown from the picture's context menu; its window.
  TopWindow ShowOrderList(const TopWindow& viewer) {
    SeenWindow look = WaitForLook(viewer, [](const SeenWindow& seen) { return ControlWithId(seen, kPictureView); });
    const SeenLine* picture = ControlWithId(look, kPictureView);
    EXPECT_NE(picture, nullptr) << "the viewer shows no picture:\n" << look.Dump();
    if (!picture) return {};
    RightClick(*picture);
    SeenWindow entries = WaitForOpenMenu();
    for (const auto& line : entries.Lines())
      if (line.kind == "menu" && line.id == kOrderListEntry) {
        Click(line);
        return WaitForDialog("VARNO 4 Bestellliste");
      }
    ADD_FAILURE() << "the picture's context menu does not offer the order list:\n" << entries.Dump();
    return {};
  }
};

// A dialog or box of the order list that the window manager frames late.
struct LateWindow {
  const char* name;
  std::vector<std::string> path;  // the order list's menu entry that opens it
  const char* shows;              // a text of it
  const char* button;             // that closes it
};

class FramedLateJourney : public DesktopJourney, public ::testing::WithParamInterface<LateWindow> {};

// On a loaded machine the window manager may frame a window well after the
// program showed it: the window is where the desktop shows it, for the
// program as for the person, and takes the person's click there.
TEST_P(FramedLateJourney, TheWindowIsWhereTheDesktopShowsIt) {
  const LateWindow& late = GetParam();
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  TopWindow orders = ShowOrderList(viewer);
  ASSERT_NE(orders.handle, nullptr);
  ChooseMenu(orders, {late.path[0]});
  WaitForOpenMenu();
  desktop->PauseWindowManager();
  ChooseOpenMenuItem(late.path[1]);
  TopWindow window = layer::testing::WaitForWindow([&](const TopWindow& shown) {
    return shown.visible && shown.className == "#32770" && layer::testing::Look(shown.handle).Shows(late.shows);
  });
  // The stall of the manager that the window meets; no wait for anything.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  desktop->ResumeWindowManager();
  ASSERT_NE(window.handle, nullptr) << late.path[1] << " showed no window with \"" << late.shows << "\"";
  const DesktopWindow shown = Managed(window);
  system->Screenshot("framed-late");
  EXPECT_NE(shown.id, 0u) << "the program has its window elsewhere:\n" << Look(window).Dump();
  ClickButton(window, late.button);
  EXPECT_TRUE(WaitUntilGone(window));
}

INSTANTIATE_TEST_SUITE_P(
    , FramedLateJourney,
    ::testing::Values(LateWindow{"ADialog", {"Bearbeiten", "Mehrwertsteuer..."}, "Aktuell", "Abbrechen"},
                      LateWindow{"AMessageBox", {"Datei", "Als Mail senden..."}, "Die Bestellung ist leer.", "OK"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopJourney, TheViewersModalDialogsStayAboveTheirOwners) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");

  ChooseMenu(viewer, {"Hilfe", "Info \xC3\xBC" "ber VARNO 4..."});
  TopWindow about = WaitForDialog("Info \xFC" "ber VARNO 4");
  ExpectAboveItsOwner(about, viewer, "about-box");

  // The version overview, from the about box's "?": owned by the about box,
  // which it covers; the click goes to the viewer.
  ClickButton(about, "?");
  TopWindow versions = WaitForDialog("Version");
  WaitForText(versions, "Pfad");
  ExpectAboveItsOwner(versions, about, viewer, "version-overview");
  ClickButton(versions, "OK");
  EXPECT_TRUE(WaitUntilGone(versions));
  ClickButton(about, "OK");
  EXPECT_TRUE(WaitUntilGone(about));

  desktop->Key("ctrl+p");
  TopWindow choice = WaitForDialog("Drucken");
  ExpectAboveItsOwner(choice, viewer, "print-choice");
  ClickButton(choice, "Abbrechen");
  EXPECT_TRUE(WaitUntilGone(choice));
}

TEST_F(DesktopJourney, MenusToolTipsAndDropDownListsAreLeftAloneByTheWindowManager) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  SeenWindow look = WaitForText(viewer, "Motor");

  ChooseMenu(viewer, {"Datei"});
  TopWindow menu;
  WaitForOpenMenu(&menu);
  ExpectUnmanaged(menu, "menu");
  desktop->Key("Escape");  // the menu closes, the menu bar keeps its item
  desktop->Key("Escape");
  ASSERT_TRUE(WaitUntilGone(menu));

  // The tool tip of a button of the tool bar, under the pointer.
  const SeenLine* button = nullptr;
  for (const auto& line : look.Lines())
    if (line.kind == "tool" && line.id != 0 && !button) button = &line;
  ASSERT_NE(button, nullptr) << look.Dump();
  desktop->MoveTo(button->MiddleX() - 1, button->MiddleY());
  desktop->MoveTo(button->MiddleX(), button->MiddleY());
  TopWindow tip = layer::testing::WaitForWindow(
      [](const TopWindow& window) { return window.className == "tooltips_class32"; }, kDesktopWait);
  ExpectUnmanaged(tip, "tool-tip");

  // The drop-down list of the language dialog.
  ChooseMenu(viewer, {"Sprache", "Sprache w\xC3\xA4hlen..."});
  TopWindow dialog = WaitForDialog("Sprache w\xE4hlen");
  ASSERT_NE(dialog.handle, nullptr);
  look = WaitForLook(dialog, [](const SeenWindow& seen) { return seen.Find("window", "Deutsch") != nullptr; });
  const SeenLine* combo = nullptr;
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.className == "ComboBox" && !combo) combo = &line;
  ASSERT_NE(combo, nullptr) << look.Dump();
  Click(*combo);
  TopWindow list =
      layer::testing::WaitForWindow([](const TopWindow& window) { return window.className == "ComboLBox"; }, kDesktopWait);
  ExpectUnmanaged(list, "drop-down-list");
  desktop->Key("Escape");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(dialog));
}

// A second start finds the viewer behind the order list: the window manager
// is asked to bring it forward, as a task bar would.
TEST_F(DesktopJourney, ASecondStartBringsTheViewerAboveTheOrderList) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  TopWindow orders = ShowOrderList(viewer);
  ASSERT_NE(orders.handle, nullptr);
  const DesktopWindow shownOrders = Managed(orders);
  const DesktopWindow shownViewer = Managed(viewer);
  ASSERT_TRUE(layer::testing::WaitUntil([&] { return OnTopAndActive(shownOrders.id); }, kDesktopWait)) << Stacking();
  system->Screenshot("behind-the-order-list");

  pid_t second = system->StartProgram({system->Viewer()}, {}, "second.err");
  ASSERT_GT(second, 0);
  EXPECT_EQ(system->WaitForEnd(second), 0);
  EXPECT_NE(system->Errors("second.err").find("brought to the front"), std::string::npos) << system->Errors("second.err");
  const bool onTop = layer::testing::WaitUntil([&] { return OnTopAndActive(shownViewer.id); }, kDesktopWait);
  system->Screenshot("brought-to-the-front");
  EXPECT_TRUE(onTop) << "the viewer is not on top and active:\n" << Stacking();
}

// The order list's dialogs stay above it, and a tool tip of its tool bar
// goes when one of them opens by a key.
TEST_F(DesktopJourney, TheOrderListsDialogStaysAboveTheOrderList) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  TopWindow orders = ShowOrderList(viewer);
  ASSERT_NE(orders.handle, nullptr);

  const SeenWindow look = WaitForLook(orders, [](const SeenWindow& seen) {
    return !seen.Empty() && seen.Lines().front().Has('a') && ToolWithId(seen, kSaveOrder) != nullptr;
  });
  const SeenLine* save = ToolWithId(look, kSaveOrder);
  ASSERT_NE(save, nullptr) << look.Dump();
  desktop->MoveTo(save->MiddleX() - 1, save->MiddleY());
  desktop->MoveTo(save->MiddleX(), save->MiddleY());
  const TopWindow tip = layer::testing::WaitForWindow(IsToolTip, kDesktopWait);
  ASSERT_NE(tip.handle, nullptr) << "resting on the tool bar's Save button shows no tool tip";
  const RECT tipPlace = Place(tip);
  system->Screenshot("save-tool-tip");
  desktop->Key("ctrl+o");
  TopWindow open = WaitForDialog("Bestellung \xF6" "ffnen");
  ASSERT_NE(open.handle, nullptr) << "Ctrl+O did not open the order";
  WaitForText(open, "OK");
  Managed(open);
  desktop->SettledScreen();
  system->Screenshot("open-over-the-tool-tip");
  EXPECT_FALSE(ToolTipShown()) << "a tool tip stays over the modal dialog";
  for (const DesktopWindow& shown : desktop->UnmanagedWindows())
    EXPECT_FALSE(shown.x == tipPlace.left && shown.y == tipPlace.top) << "the tool tip's X window is still mapped";
  desktop->Key("Escape");
  ASSERT_TRUE(WaitUntilGone(open));

  ChooseMenu(orders, {"Bearbeiten", "Position einf\xC3\xBCgen"});
  TopWindow insert = WaitForDialog("Position einf\xFCgen");
  ExpectAboveItsOwner(insert, orders, "insert-line");
  ClickButton(insert, "Abbrechen");
  EXPECT_TRUE(WaitUntilGone(insert));
}

// The viewer waits for the where-used program it started, disabled: a click
// on it brings the program's search forward. The search's own results stay
// above the search.
TEST_F(DesktopJourney, TheWhereUsedSearchStaysAboveTheViewerAndItsResultsAboveIt) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  ChooseMenu(viewer, {"Suchen", "Verwendungsnachweis..."});
  TopWindow search = WaitForDialog("Verwendungsnachweis");
  ASSERT_NE(search.handle, nullptr) << system->ViewerErrors();
  WaitForText(search, "Teilenummer:");
  const DesktopWindow shownSearch = Managed(search);
  // The viewer shows that it let the focus go before the person clicks it.
  const SeenWindow inactive = WaitForLook(viewer, [](const SeenWindow& seen) {
    return !seen.Lines().empty() && !seen.Lines().front().Has('a');
  });
  ASSERT_FALSE(inactive.Lines().empty() || inactive.Lines().front().Has('a')) << "the viewer stays active";
  ClickBeside(viewer, search);
  const bool searchOnTop = layer::testing::WaitUntil([&] { return OnTopAndActive(shownSearch.id); }, kDesktopWait);
  system->Screenshot("viewer-clicked");
  EXPECT_TRUE(searchOnTop) << "after a click on the waiting viewer, the search is not on top and active:\n" << Stacking();

  SearchWhereUsed(search, "RM-2*", "OK");
  TopWindow results = layer::testing::WaitForWindow(
      [&](const TopWindow& window) { return window.handle != search.handle && window.title == search.title; });
  WaitForText(results, "RM-2002");
  ExpectAboveItsOwner(results, search, "results");
  ClickButton(results, "Abbrechen");
  EXPECT_TRUE(WaitUntilGone(results));
  ClickButton(search, "Abbrechen");
  EXPECT_TRUE(WaitUntilGone(search));
}

}  // namespace
}  // namespace catalogue::testing::desktop_journey
