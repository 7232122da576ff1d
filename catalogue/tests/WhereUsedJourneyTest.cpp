// Finding where a part is used, as a person does: from the viewer's Search
// menu, and with the where-used program started by hand.
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "Journey.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::where_used_journey {
namespace {

constexpr int kScreenWidth = 1280;  // the journey desktop's
constexpr int kScreenHeight = 1024;

class WhereUsedJourney : public Journey {
 protected:
  // The where-used search dialog, by its caption; it is not the results
  // dialog, which carries the same caption.
  TopWindow WaitForSearch(const std::string& caption) {
    TopWindow search = WaitForDialog(caption);
    if (search.handle) m_search = search.handle;
    return search;
  }
  TopWindow WaitForResults(const std::string& caption) {
    return layer::testing::WaitForWindow(
        [&](const TopWindow& window) { return window.handle != m_search && window.title == caption; });
  }

  // The window itself: the first line of its look.
  static const SeenLine* Frame(const SeenWindow& look) {
    return look.Lines().empty() ? nullptr : &look.Lines().front();
  }

  void ExpectCentred(const SeenWindow& look) {
    const SeenLine* frame = Frame(look);
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->MiddleX(), kScreenWidth / 2, 40) << look.Dump();
    EXPECT_NEAR(frame->MiddleY(), kScreenHeight / 2, 40) << look.Dump();
  }

  // Starts the viewer and opens the where-used search from its Search menu;
  // the search dialog (null when it did not open), the viewer into viewer.
  TopWindow SearchFromTheViewer(TopWindow& viewer) {
    viewer = StartViewer();
    if (!viewer.handle) return {};
    WaitForText(viewer, "Motor");
    ChooseMenu(viewer, {"Suchen", "Verwendungsnachweis..."});
    TopWindow search = WaitForSearch("Verwendungsnachweis");
    EXPECT_NE(search.handle, nullptr) << system->ViewerErrors();
    return search;
  }

  // Picks the hit that shows a part with a click and OK.
  void Pick(const TopWindow& results, const SeenWindow& hits, const std::string& part) {
    const SeenLine* hit = hits.FindContaining("text", part);
    ASSERT_NE(hit, nullptr) << hits.Dump();
    Click(*hit);
    ClickButton(results, "OK");
  }

  // Waits until the viewer's status bar names a key as the one shown.
  SeenWindow WaitForKey(const TopWindow& viewer, const std::string& key) {
    SeenWindow look = WaitForLook(viewer, [&](const SeenWindow& seen) {
      for (const auto& line : seen.Lines())
        if (line.kind == "part" && line.text == key) return true;
      return false;
    });
    EXPECT_TRUE(look.Find("part", key)) << "the viewer does not show " << key << ":\n" << look.Dump();
    return look;
  }

  // The hit that the results list shows in the selection's colours: the one
  // hit whose row behind its text differs from the rows of all others (""
  // when none does).
  std::string ChosenHit(const TopWindow& results) const {
    std::vector<std::pair<std::string, std::string>> rows;  // hit, colour behind it
    const SeenWindow look = Look(results);
    for (const auto& line : look.Lines())
      if (line.kind == "text" && line.text.rfind("RM-", 0) == 0)
        rows.emplace_back(line.text, desktop->Pixels(line.place.right + 4, line.MiddleY(), line.place.right + 5,
                                                      line.MiddleY() + 1));
    for (const auto& [hit, colour] : rows) {
      const auto same = std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row.second == colour; });
      if (rows.size() > 2 && same == 1) return hit;
    }
    return "";
  }
  // Presses a key in the results list and waits for the hit it chooses.
  void ExpectKeyChooses(const TopWindow& results, const std::string& key, const std::string& hit) {
    if (!key.empty()) desktop->Key(key);
    std::string chosen;
    layer::testing::WaitUntil([&] { return (chosen = ChosenHit(results)) == hit; });
    EXPECT_EQ(chosen, hit) << "after " << (key.empty() ? "the list came up" : key);
  }

  HWND m_search = nullptr;
};

// The German installation: the menu entry opens the search in the middle of
// the screen; of the engine's parts the person picks one, and the viewer
// shows the engine's page, which shows the part.
TEST_F(WhereUsedJourney, FromTheSearchMenuThePickedHitIsShownByTheViewer) {
  TopWindow viewer;
  TopWindow search = SearchFromTheViewer(viewer);
  ASSERT_NE(search.handle, nullptr);
  SeenWindow look = WaitForText(search, "Teilenummer:");
  system->Screenshot("search");
  for (const char* text : {"OK", "Abbrechen", "Gro\xC3\x9F-/Kleinschreibung beachten"})
    EXPECT_TRUE(look.Shows(text)) << text << "\n" << look.Dump();
  ExpectAllLabelled(look, "the search dialog");
  ExpectCentred(look);

  SearchWhereUsed(search, "RM-2*", "OK");
  TopWindow results = WaitForResults("Verwendungsnachweis");
  ASSERT_NE(results.handle, nullptr);
  SeenWindow hits = WaitForText(results, "RM-2002");
  system->Screenshot("hits");
  EXPECT_TRUE(hits.Shows("2 Verwendungen")) << hits.Dump();
  EXPECT_TRUE(hits.Shows("RM-2001")) << hits.Dump();
  ExpectAllLabelled(hits, "the results dialog");

  Pick(results, hits, "RM-2002");
  EXPECT_TRUE(WaitUntilGone(search));
  WaitForKey(viewer, "MOT");
  WaitForText(viewer, "RM-2002");
  WaitForText(viewer, "Z\xC3\xBCndkerze");  // the part picked
  system->Screenshot("picked");
}

// With the keyboard alone: the Search menu by Alt and its letters, the
// search text typed, the hits walked through with the arrows, Home, End and
// the page keys, and Return takes the chosen one back to the viewer.
TEST_F(WhereUsedJourney, TheKeyboardAloneSearchesChoosesAndTakesAHitBack) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  desktop->Key("alt+s");
  WaitForOpenMenu();
  desktop->Key("v");

  TopWindow search = WaitForSearch("Verwendungsnachweis");
  ASSERT_NE(search.handle, nullptr) << system->ViewerErrors();
  WaitForText(search, "Teilenummer:");
  desktop->Type("RM-*");
  desktop->Key("Return");
  TopWindow results = WaitForResults("Verwendungsnachweis");
  ASSERT_NE(results.handle, nullptr);
  // The model's column leaves out the two parts of RM46S alone and the two of the electric start.
  WaitForText(results, "7 Verwendungen");

  ExpectKeyChooses(results, "", "RM-1001");
  const SeenWindow shown = Look(results);
  const SeenLine* list = ControlWithId(shown, 1002);
  ASSERT_NE(list, nullptr) << shown.Dump();
  EXPECT_TRUE(list->Has('f')) << "the keyboard is not in the list:\n" << shown.Dump();
  system->Screenshot("first-hit");
  // Escape goes back to the search, where Return searches again.
  desktop->Key("Escape");
  ASSERT_TRUE(WaitUntilGone(results)) << "Escape did not close the hits";
  desktop->Key("Return");
  results = WaitForResults("Verwendungsnachweis");
  ASSERT_NE(results.handle, nullptr) << "Return in the search did not search again";
  ExpectKeyChooses(results, "", "RM-1001");
  const struct {
    const char* key;
    const char* hit;
  } steps[] = {{"Down", "RM-1002"}, {"End", "RM-4002"},   {"Home", "RM-1001"}, {"Next", "RM-4002"},
               {"Prior", "RM-1001"}, {"End", "RM-4002"}, {"Up", "RM-4001"},   {"space", "RM-4001"}};
  for (const auto& step : steps) ExpectKeyChooses(results, step.key, step.hit);
  system->Screenshot("chosen");
  desktop->Key("Return");
  EXPECT_TRUE(WaitUntilGone(search));
  WaitForKey(viewer, "GRI");
  WaitForText(viewer, "RM-4001");
  system->Screenshot("picked");
}

// While the viewer waits for the where-used program, a click on it brings
// the dialog that takes the input forward: the results over the disabled
// search, which take a key. The pick brings the viewer back to the front.
TEST_F(WhereUsedJourney, TheWindowThatTakesTheInputComesToTheFront) {
  TopWindow viewer;
  TopWindow search = SearchFromTheViewer(viewer);
  ASSERT_NE(search.handle, nullptr);
  WaitForText(search, "Teilenummer:");
  SearchWhereUsed(search, "RM-2*", "OK");
  TopWindow results = WaitForResults("Verwendungsnachweis");
  ASSERT_NE(results.handle, nullptr);
  WaitForText(results, "RM-2002");

  ClickStatusBar(viewer);
  EXPECT_TRUE(ComesOnTopAndActive(results)) << "after a click on the waiting viewer:\n" << Stacking();
  const SeenWindow waiting = WaitForLook(viewer, [](const SeenWindow& seen) {
    return !seen.Lines().empty() && !seen.Lines().front().Has('a');
  });
  EXPECT_FALSE(waiting.Lines().empty() || waiting.Lines().front().Has('a')) << "the viewer shows itself active too";
  system->Screenshot("viewer-clicked");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(results)) << "Escape did not reach the results";

  SearchWhereUsed(search, "RM-2*", "OK");
  results = WaitForResults("Verwendungsnachweis");
  ASSERT_NE(results.handle, nullptr);
  Pick(results, WaitForText(results, "RM-2002"), "RM-2002");
  EXPECT_TRUE(WaitUntilGone(search));
  WaitForKey(viewer, "MOT");
  EXPECT_TRUE(ComesOnTopAndActive(viewer)) << "after the pick:\n" << Stacking();
  system->Screenshot("picked");
}

// In English a search with a single hit takes it at once.
TEST_F(WhereUsedJourney, InEnglishASingleHitIsTakenAtOnce) {
  TopWindow viewer = StartViewerInLanguage("GB");
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Engine");
  ChooseMenu(viewer, {"Search", "Where used..."});

  TopWindow search = WaitForSearch("Where used");
  ASSERT_NE(search.handle, nullptr) << system->ViewerErrors();
  SeenWindow look = WaitForText(search, "Part number:");
  system->Screenshot("search");
  for (const char* text : {"OK", "Cancel", "Match case"}) EXPECT_TRUE(look.Shows(text)) << text << "\n" << look.Dump();
  ExpectAllLabelled(look, "the search dialog");

  SearchWhereUsed(search, "RM-1002", "OK");
  EXPECT_TRUE(WaitUntilGone(search));
  WaitForKey(viewer, "GEH");
  WaitForText(viewer, "Wheel 200 mm");
  system->Screenshot("picked");
}

// Started by hand, without the viewer's exchange block, the program shows
// the picked key in a message box.
TEST_F(WhereUsedJourney, StartedByHandItShowsThePickedKey) {
  const std::string folder = system->Folder();
  pid_t program = system->StartProgram({system->WhereUsedProgram(), "-D", folder + "/data/vnw.bin", "-P",
                                        folder + "/rm46.prj", "-S", "VNW", "-L", "D", "-M",
                                        folder + "/data/meldungen.dud", "-C", "0"},
                                       {}, "vnw.err");
  ASSERT_GT(program, 0);
  TopWindow search = WaitForSearch("Verwendungsnachweis");
  ASSERT_NE(search.handle, nullptr) << system->Errors("vnw.err");
  ExpectCentred(WaitForText(search, "Teilenummer:"));

  SearchWhereUsed(search, "RM-4002", "OK");
  TopWindow box = layer::testing::WaitForWindow([&](const TopWindow& window) {
    return window.handle != search.handle && window.processId == static_cast<DWORD>(program);
  });
  ASSERT_NE(box.handle, nullptr) << "the program ended without showing the key: " << system->Errors("vnw.err");
  SeenWindow told = WaitForText(box, "GRI");
  system->Screenshot("key");
  ExpectAllLabelled(told, "the message box");
  ClickButton(box, "OK");
  EXPECT_EQ(system->WaitForEnd(program), 0) << system->Errors("vnw.err");
}

// From a shell a person names the message file with an apostrophe and no
// blank in its name: the program takes the name whole, and its dialog speaks.
TEST_F(WhereUsedJourney, StartedByHandItTakesAFileNameWithAnApostropheWhole) {
  const std::string folder = system->Folder();
  std::filesystem::copy_file(folder + "/data/meldungen.dud", folder + "/O'Brien.dud");
  pid_t program = system->StartProgram({system->WhereUsedProgram(), "-D", folder + "/data/vnw.bin", "-P",
                                        folder + "/rm46.prj", "-S", "VNW", "-L", "D", "-M", "O'Brien.dud", "-C", "0"},
                                       {}, "vnw.err");
  ASSERT_GT(program, 0);
  TopWindow search = WaitForSearch("Verwendungsnachweis");
  ASSERT_NE(search.handle, nullptr) << "the search dialog has no caption: " << system->Errors("vnw.err");
  SeenWindow look = WaitForText(search, "Teilenummer:");
  system->Screenshot("search");
  for (const char* text : {"OK", "Abbrechen", "Gro\xC3\x9F-/Kleinschreibung beachten"})
    EXPECT_TRUE(look.Shows(text)) << text << "\n" << look.Dump();
  ExpectAllLabelled(look, "the search dialog");
  ClickButton(search, "Abbrechen");
  EXPECT_EQ(system->WaitForEnd(program), 0) << system->Errors("vnw.err");
}

// The search field's history by the keyboard, in both languages: started by
// hand with no history kept, the search that was taken is kept; at the next
// start the field shows it, and Down in the field finds no empty entry
// below it that would empty the field.
TEST_F(WhereUsedJourney, DownInTheSearchFieldKeepsTheSearchItShows) {
  const std::string folder = system->Folder();
  const std::filesystem::path settings = std::filesystem::path(system->WhereUsedProgram()).parent_path() / "v4vnw_user.ini";
  const struct {
    const char* code;
    const char* caption;
    const char* label;
  } languages[] = {{"D", "Verwendungsnachweis", "Teilenummer:"}, {"GB", "Where used", "Part number:"}};
  auto start = [&](const char* code) {
    return system->StartProgram({system->WhereUsedProgram(), "-D", folder + "/data/vnw.bin", "-P", folder + "/rm46.prj", "-S",
                                 "VNW", "-L", code, "-M", folder + "/data/meldungen.dud", "-C", "0"},
                                {}, "vnw.err");
  };
  auto field = [&](const TopWindow& search) {
    const SeenWindow look = Look(search);
    for (const auto& line : look.Lines())
      if (line.kind == "window" && line.className == "ComboBox") return line.text;
    return std::string("(no search field)");
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.code);
    std::filesystem::remove(settings);
    pid_t program = start(language.code);
    ASSERT_GT(program, 0);
    TopWindow search = WaitForSearch(language.caption);
    ASSERT_NE(search.handle, nullptr) << system->Errors("vnw.err");
    WaitForText(search, language.label);
    desktop->Type("RM-4002");
    desktop->Key("Return");
    TopWindow box = layer::testing::WaitForWindow([&](const TopWindow& window) {
      return window.visible && window.handle != search.handle && window.processId == static_cast<DWORD>(program);
    });
    ASSERT_NE(box.handle, nullptr) << system->Errors("vnw.err");
    WaitForText(box, "GRI");
    // The person answers the box once the desktop shows it as the window with the keyboard.
    EXPECT_TRUE(ComesOnTopAndActive(box)) << Stacking();
    desktop->Key("Return");
    ASSERT_EQ(system->WaitForEnd(program), 0) << system->Errors("vnw.err");

    program = start(language.code);
    ASSERT_GT(program, 0);
    search = WaitForSearch(language.caption);
    ASSERT_NE(search.handle, nullptr) << system->Errors("vnw.err");
    WaitForText(search, "RM-4002");
    desktop->Key("Down");
    desktop->Key("End");
    desktop->Type("X");
    EXPECT_TRUE(layer::testing::WaitUntil([&] { return field(search) == "RM-4002X"; }))
        << "after Down the field holds \"" << field(search) << "\"";
    system->Screenshot(std::string("history-") + language.code);
    desktop->Key("Escape");
    EXPECT_EQ(system->WaitForEnd(program), 0) << system->Errors("vnw.err");
  }
  std::filesystem::remove(settings);
}

}  // namespace
}  // namespace catalogue::testing::where_used_journey
