// The keyboard as a person uses it who works without the mouse, in German
// and in English: the back key (Alt+Left) from every pane of a page, which
// leaves the menu bar to Alt pressed alone, a context menu's entries by their
// letters, the about box closed with Return; and the editing keys in the text
// fields of the where-used search and of an address card, which type no
// character of their own.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Journey.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::keyboard_journey {
namespace {

namespace fs = std::filesystem;

constexpr long long kPictureView = 57601;

// What a person types and reads in one program language (texts in UTF-8).
struct Language {
  const char* name;
  const char* code;  // the viewer's program and data language
  const char* engine;
  const char* heading;  // of the engine's page
  const char* foot;
  const char* helpMenuKeys;  // open the Help menu and choose its About entry
  const char* aboutEntryKey;
  const char* aboutCaption;
  const char* partsInfo;  // the parts-info window's caption
  const char* housing;    // an assembly of the start page's table
  const char* fileMenu;   // the first title of the menu bar
};

const Language kGerman{"German", "D", "Motor", "Rasenm\xC3\xA4her RM 46 - Motor", "Preise auf Anfrage.", "alt+h", "i",
                       "Info \xC3\xBC" "ber VARNO 4", "Teile-Informationen", "Geh\xC3\xA4use", "Datei"};
const Language kEnglish{"English", "GB", "Engine", "Lawn mower RM 46 - Engine", "Prices on request.", "alt+h", "a",
                        "About VARNO 4", "Parts information", "Housing", "File"};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// A text's bytes, for a failure message that shows a stray control character.
std::string Bytes(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string bytes;
  for (unsigned char byte : text) {
    if (!bytes.empty()) bytes += ' ';
    bytes += digits[byte >> 4];
    bytes += digits[byte & 15];
  }
  return bytes;
}

// The key shown, as the status bar's key pane names it.
bool ShowsKey(const SeenWindow& look, const std::string& key) {
  for (const auto& line : look.Lines())
    if (line.kind == "part" && line.text == key) return true;
  return false;
}

// The panes of the engine's page that a click gives the keyboard (where it
// follows no link): the heading, the parts table below its rows, the
// picture's corner, the foot.
enum Pane { kHeading, kTable, kPicture, kFoot };
constexpr Pane kPanes[] = {kHeading, kTable, kPicture, kFoot};

// The title of the menu bar that is lit, as the keyboard's menu mode lights it; empty for none.
std::string LitTitle(const SeenWindow& look) {
  for (const auto& line : look.Lines())
    if (line.kind == "menu" && line.depth == 1 && line.Has('h')) return Label(line.text);
  return "";
}

// Whether one of the page's tables has the keyboard.
bool ATableHasTheKeyboard(const SeenWindow& look) {
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.depth > 0 && line.Has('f')) return line.Has('v') && line.className != "Button";
  return false;
}

class ViewerKeysJourney : public Journey, public ::testing::WithParamInterface<Language> {
 protected:
  SeenWindow WaitForKey(const TopWindow& viewer, const std::string& key) {
    SeenWindow look = WaitForLook(viewer, [&](const SeenWindow& seen) { return ShowsKey(seen, key); });
    EXPECT_TRUE(ShowsKey(look, key)) << "the viewer does not show " << key << ":\n" << look.Dump();
    return look;
  }

  // Opens the engine's page and clicks one of its panes.
  void ClickPaneOfTheEngine(const TopWindow& viewer, Pane pane) {
    const Language& language = GetParam();
    ASSERT_TRUE(OpenAssembly(viewer, language.engine, "RM-2001"));
    const SeenWindow page = WaitForKey(viewer, "MOT");
    const SeenLine* target = nullptr;
    switch (pane) {
      case kHeading: target = page.Find("text", language.heading); break;
      case kFoot: target = page.Find("text", language.foot); break;
      case kPicture: target = ControlWithId(page, kPictureView); break;
      case kTable:
        for (const auto& line : page.Lines())
          if (line.kind == "window" && line.Has('v') && line.place.top < page.Find("text", "RM-2001")->place.top &&
              line.place.bottom > page.Find("text", "RM-2001")->place.bottom && line.place.left < 200)
            target = &line;
        break;
    }
    ASSERT_NE(target, nullptr) << page.Dump();
    const int x = pane == kPicture ? target->place.left + 4 : target->MiddleX();
    const int y = pane == kPicture ? target->place.top + 4 : pane == kTable ? target->place.bottom - 6 : target->MiddleY();
    desktop->Click(x, y);
  }
};

TEST_P(ViewerKeysJourney, AltLeftGoesBackFromEveryPaneAndMenusAndBoxesTakeTheirKeys) {
  const Language& language = GetParam();
  TopWindow viewer = StartViewerInLanguage(language.code);
  ASSERT_NE(viewer.handle, nullptr);

  // The pane with the keyboard is the one a click went to. Alt+Left goes back
  // from each, and Alt held for it is the back key's modifier, not the menu's
  // key: no title of the menu bar is lit, Tab gives the start page's table the
  // keyboard and Return follows its current row.
  for (Pane pane : kPanes) {
    SCOPED_TRACE(pane);
    ClickPaneOfTheEngine(viewer, pane);
    if (HasFatalFailure()) return;
    desktop->Key("alt+Left");
    const SeenWindow back = WaitForLook(viewer, [](const SeenWindow& seen) { return ShowsKey(seen, "START"); });
    EXPECT_TRUE(ShowsKey(back, "START")) << "Alt+Left did not go back from pane " << pane << ":\n" << back.Dump();
    if (!ShowsKey(back, "START")) system->Screenshot("not-back-" + std::to_string(pane));
    WaitForText(viewer, language.housing);  // the page is drawn: a person types on
    desktop->Key("Tab");
    const SeenWindow tabbed = WaitForLook(viewer, ATableHasTheKeyboard);
    const std::string shot = system->Screenshot("tab-after-alt-left-" + std::to_string(pane));
    EXPECT_EQ(LitTitle(tabbed), "") << "the menu bar stayed in keyboard mode (" << shot << ")";
    EXPECT_TRUE(ATableHasTheKeyboard(tabbed)) << "Tab did not reach the start page's table (" << shot << "):\n"
                                              << tabbed.Dump();
    desktop->Key("Return");
    const SeenWindow followed = WaitForLook(
        viewer, [](const SeenWindow& seen) { return !ShowsKey(seen, "START"); });
    bool menuOpen = false;
    for (const auto& window : layer::testing::TopWindows())
      menuOpen = menuOpen || (window.visible && window.className == "#32768");
    EXPECT_FALSE(menuOpen) << "Return opened a menu ("
                           << system->Screenshot("return-after-alt-left-" + std::to_string(pane)) << ")";
    EXPECT_FALSE(ShowsKey(followed, "START")) << "Return did not follow the table's row:\n" << followed.Dump();
    if (menuOpen || !LitTitle(tabbed).empty()) {
      desktop->Key("Escape");  // out of the menu, and off the bar
      desktop->Key("Escape");
    }
    desktop->Key("Home");
    WaitForKey(viewer, "START");
  }

  // Alt alone is the menu's key.
  desktop->Key("alt");
  const SeenWindow bar = WaitForLook(
      viewer, [&](const SeenWindow& seen) { return LitTitle(seen) == language.fileMenu; });
  const std::string shot = system->Screenshot("alt-alone");
  EXPECT_EQ(LitTitle(bar), language.fileMenu) << "Alt alone did not enter the menu bar (" << shot << ")";
  desktop->Key("Escape");
  EXPECT_EQ(LitTitle(WaitForLook(viewer, [](const SeenWindow& seen) { return LitTitle(seen).empty(); })), "");

  // The context menu of a part's row: each entry by its own letter; the
  // parts-info window's comes up at once.
  ASSERT_TRUE(OpenAssembly(viewer, language.engine, "RM-2001"));
  SeenWindow page = WaitForKey(viewer, "MOT");
  const SeenLine* part = page.Find("text", "RM-2001");
  ASSERT_NE(part, nullptr) << page.Dump();
  RightClick(*part);
  TopWindow menu;
  const SeenWindow entries = WaitForOpenMenu(&menu);
  ASSERT_NE(menu.handle, nullptr) << "no context menu opened";
  system->Screenshot("context-menu");
  desktop->Key("i");
  TopWindow info = WaitForDialog(Latin1(language.partsInfo));
  EXPECT_TRUE(WaitUntilGone(menu)) << "the letter did not choose an entry:\n" << entries.Dump();
  ASSERT_NE(info.handle, nullptr) << "\"i\" did not open the parts information";
  WaitForText(info, "RM-2001");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(info));

  // The about box from the Help menu's keys; Return closes it at once.
  BackToViewer(viewer);
  desktop->Key(language.helpMenuKeys);
  WaitForOpenMenu();
  desktop->Key(language.aboutEntryKey);
  TopWindow about = WaitForDialog(Latin1(language.aboutCaption));
  ASSERT_NE(about.handle, nullptr);
  WaitForText(about, "OK");
  system->Screenshot("about");
  desktop->Key("Return");
  EXPECT_TRUE(WaitUntilGone(about)) << "Return did not close the about box";
  for (const auto& window : layer::testing::TopWindows())
    EXPECT_FALSE(window.visible && window.title == "Version") << "Return opened the version overview";
}

INSTANTIATE_TEST_SUITE_P(ViewerKeysJourney, ViewerKeysJourney, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

// The where-used search field and an address card's field take the editing
// keys as on the platform: Delete (also the number pad's), Backspace, Home,
// End and the selections with Shift type no character of their own, and
// what the field keeps holds none.
class TextFieldsJourney : public Journey {
 protected:
  // Runs the editing keys in the field that has the keyboard (empty at the
  // start), reading it back after each step; the field is left empty.
  void ExpectEditingKeysTypeNothing(const std::function<std::string()>& field) {
    struct Step {
      const char* typed;
      std::vector<const char*> keys;
      const char* holds;
    };
    const Step steps[] = {
        {"abc", {"Home", "Delete"}, "bc"},
        {"", {"KP_Delete"}, "c"},
        {"xy", {"End", "BackSpace"}, "xy"},
        {"", {"shift+Home", "Delete"}, ""},
        {"abc", {"Left", "shift+End"}, "abc"},
        {"Z", {}, "abZ"},
        {"", {"Home", "shift+End", "Delete"}, ""},
    };
    for (const Step& step : steps) {
      if (*step.typed != '\0') desktop->Type(step.typed);
      std::string keys;
      for (const char* key : step.keys) {
        desktop->Key(key);
        keys += std::string(" ") + key;
      }
      std::string holds;
      layer::testing::WaitUntil(
          [&] {
            holds = field();
            return holds == step.holds;
          });
      EXPECT_EQ(holds, step.holds) << "after \"" << step.typed << "\" and" << keys << " the field holds " << Bytes(holds);
    }
  }
};

TEST_F(TextFieldsJourney, TheEditingKeysTypeNoCharacterOfTheirOwn) {
  // The where-used search, started by hand.
  const std::string folder = system->Folder();
  pid_t program = system->StartProgram({system->WhereUsedProgram(), "-D", folder + "/data/vnw.bin", "-P",
                                        folder + "/rm46.prj", "-S", "VNW", "-L", "D", "-M",
                                        folder + "/data/meldungen.dud", "-C", "0"},
                                       {}, "vnw.err");
  ASSERT_GT(program, 0);
  TopWindow search = WaitForDialog("Verwendungsnachweis");
  ASSERT_NE(search.handle, nullptr) << system->Errors("vnw.err");
  WaitForText(search, "Teilenummer:");
  auto searchText = [&] {
    const SeenWindow look = Look(search);
    for (const auto& line : look.Lines())
      if (line.kind == "window" && line.className == "ComboBox") return line.text;
    return std::string("(no field)");
  };
  const SeenWindow look = Look(search);
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.className == "ComboBox") desktop->Click(line.MiddleX() - 20, line.MiddleY());
  desktop->Key("Home");
  desktop->Key("shift+End");
  desktop->Key("Delete");
  ExpectEditingKeysTypeNothing(searchText);
  system->Screenshot("search-field");
  desktop->Key("Escape");
  EXPECT_NE(system->WaitForEnd(program), InstalledSystem::kStillRunning) << "Escape did not end the search";

  // An address card of the order list, kept in its book.
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  ChooseMenu(viewer, {"Ansicht", "Bestellliste"});
  TopWindow orderList = WaitForDialog("VARNO 4 Bestellliste");
  ASSERT_NE(orderList.handle, nullptr);
  ChooseMenu(orderList, {"Bearbeiten", "Adressen..."});
  TopWindow choice = WaitForDialog("Adressen");
  ASSERT_NE(choice.handle, nullptr);
  constexpr long long kSupplierBook = 1091, kCardName = 1059, kSaveNewCard = 1108;
  SeenWindow chosen = WaitForText(choice, "Lieferant");
  const SeenLine* bookButton = ControlWithId(chosen, kSupplierBook);
  ASSERT_NE(bookButton, nullptr) << chosen.Dump();
  Click(*bookButton);
  TopWindow book = WaitForDialog("Lieferant");
  ASSERT_NE(book.handle, nullptr);
  WaitForLook(book, [](const SeenWindow& seen) { return !seen.Texts("menu").empty(); });
  ChooseMenu(book, {"Karteikarte"});
  SeenWindow card = Look(book);
  const SeenLine* name = ControlWithId(card, kCardName);
  ASSERT_NE(name, nullptr) << card.Dump();
  Click(*name);
  ExpectEditingKeysTypeNothing([&] {
    const SeenWindow seen = Look(book);
    const SeenLine* edit = ControlWithId(seen, kCardName);
    return edit ? edit->text : std::string("(no field)");
  });
  desktop->Type("Maier");
  desktop->Key("Home");
  desktop->Key("Delete");
  desktop->Key("KP_Delete");
  desktop->Type("Ma");
  system->Screenshot("card");
  card = Look(book);
  const SeenLine* save = ControlWithId(card, kSaveNewCard);
  ASSERT_NE(save, nullptr) << card.Dump();
  Click(*save);
  const fs::path saved = fs::path(folder) / "protokoll" / "lieferanten.adr";
  std::string bytes;
  layer::testing::WaitUntil([&] {
    std::ifstream in(saved, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes.find("Maier") != std::string::npos;
  });
  EXPECT_NE(bytes.find("Maier"), std::string::npos) << "the card was not kept in " << saved;
  EXPECT_EQ(bytes.find('\x7f'), std::string::npos) << "the book holds a DEL: " << Bytes(bytes);
}

}  // namespace
}  // namespace catalogue::testing::keyboard_journey
