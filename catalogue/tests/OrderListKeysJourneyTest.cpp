// The order list with the keyboard alone, in German and in English: shown
// from the viewer's menu by its keys, its menus reached by Alt and a letter
// and by F10, every key of its accelerator table doing its command, no
// menu marking one key twice, the editing keys in a dialog's field typing
// nothing of their own, and its questions answered by their buttons'
// first letters.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Journey.h"
#include "user/MenuInternal.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::order_list_keys_journey {
namespace {

namespace fs = std::filesystem;

constexpr long long kLineCount = 1159;
// The insert dialog's part number.
constexpr long long kPartField = 1039;
// The part-number dialog's field; the parts-info window's list and quantity.
constexpr long long kPartNumberField = 1156;
constexpr long long kPartsInfoList = 1000;
constexpr long long kQuantityField = 1005;

// What a person types and reads in one program language (texts in UTF-8).
struct Language {
  const char* name;
  const char* code;           // the viewer's program and data language
  const char* viewerViewKeys;  // opens the viewer's View menu
  const char* orderListKey;    // its entry that shows the order list
  const char* title;
  const char* fileMenuKeys;  // opens the order list's File menu
  const char* newEntry;      // the File menu's first entry, as shown
  const char* insertLine;    // the dialogs' captions
  const char* quantity;      // the installation edits a line's quantity
  const char* partsInfo;
  const char* openOrder;
  const char* yes;     // the questions' first button, as the order list labels it
  const char* yesKey;  // the first letters of the questions' buttons
  const char* noKey;
  const char* editMenuKeys;  // opens the order list's Edit menu
  const char* vatKey;        // its entry of the VAT rates
  const char* vatCaption;
};

const Language kGerman{"German", "D", "alt+a", "b", "VARNO 4 Bestellliste", "alt+d", "&Neu",
                       "Position einf\xC3\xBCgen", "Anzahl \xC3\xA4ndern", "Teile-Informationen",
                       "Bestellung \xC3\xB6" "ffnen", "Ja", "j", "n", "alt+b", "m", "Mehrwertsteuer"};
const Language kEnglish{"English", "GB", "alt+v", "o", "VARNO 4 order list", "alt+f", "&New",
                        "Insert line", "Change quantity", "Parts information", "Open order", "Yes", "y", "n",
                        "alt+e", "a", "VAT"};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }
// The VAT dialog's field of the first rate.
constexpr long long kFirstVatRate = 1179;

// Every menu of a window's menu bar, the bar itself included, marks each of
// its keys once; the bar marks one for every menu. The faults, one a line.
std::string MenuKeyFaults(const SeenWindow& look) {
  std::string faults;
  std::vector<std::map<char, std::string>> taken;  // per depth, the menu being read
  for (const auto& line : look.Lines()) {
    if (line.kind != "menu" || line.Has('-')) continue;
    const auto depth = static_cast<std::size_t>(line.depth);
    taken.resize(depth + 1);  // a menu ends where its parent's next item begins
    const char key = layer::menus::MnemonicOf(line.text);
    if (key == 0) {
      if (line.Has('p')) faults += "\"" + line.text + "\" marks no key\n";
      continue;
    }
    auto [known, added] = taken[depth].emplace(key, line.text);
    if (!added) faults += "\"" + known->second + "\" and \"" + line.text + "\" mark the same key\n";
  }
  return faults;
}

class OrderListKeysJourney : public Journey, public ::testing::WithParamInterface<Language> {
 protected:
  std::string ControlText(const TopWindow& window, long long id) const {
    const SeenWindow look = Look(window);
    const SeenLine* control = ControlWithId(look, id);
    return control ? control->text : std::string();
  }
  bool LineCountBecomes(const TopWindow& orderList, const std::string& count) const {
    return layer::testing::WaitUntil([&] { return ControlText(orderList, kLineCount) == count; });
  }
  // Keys typed while a closed dialog's window still has the keyboard are
  // lost, as on any desktop: the next key waits until the order list is
  // active with its keyboard in one of its windows, and the desktop shows it
  // in front and active, as a person sees it before typing on. The program
  // takes itself for active a moment before a busy window manager gives its
  // window the keyboard; a key typed meanwhile goes to the window that had it.
  void WaitForKeyboard(const TopWindow& orderList) {
    const SeenWindow look = WaitForLook(orderList, [](const SeenWindow& seen) {
      if (seen.Empty() || !seen.Lines().front().Has('a')) return false;
      for (const auto& line : seen.Lines())
        if (line.kind == "window" && line.Has('f')) return true;
      return false;
    });
    EXPECT_FALSE(look.Empty() || !look.Lines().front().Has('a')) << "the order list is not active again";
    EXPECT_TRUE(ComesOnTopAndActive(orderList)) << "the desktop does not show the order list in front:\n" << Stacking();
  }
  // A key that opens a dialog: the dialog, which Escape closes again.
  void KeyOpensDialog(const TopWindow& orderList, const std::string& keys, const std::string& caption,
                      const std::string& shows = "") {
    WaitForKeyboard(orderList);
    desktop->Key(keys);
    TopWindow dialog = WaitForDialog(Latin1(caption));
    ASSERT_NE(dialog.handle, nullptr) << keys << " did not open \"" << caption << "\"";
    if (!shows.empty()) WaitForText(dialog, shows);
    system->Screenshot(keys);
    desktop->Key("Escape");
    EXPECT_TRUE(WaitUntilGone(dialog)) << "Escape did not close \"" << caption << "\"";
  }
  // A key that asks first; the answer is typed as its button's first
  // letter, once the order list has labelled the buttons in its language.
  void AnswerByLetter(const TopWindow& orderList, const Language& language, const char* keys, const char* answer) {
    WaitForKeyboard(orderList);
    desktop->Key(keys);
    TopWindow question = layer::testing::WaitForWindow(
        [&](const TopWindow& window) {
          return window.visible && window.className == "#32770" && window.title == Latin1(language.title);
        },
        layer::testing::kPatience);
    ASSERT_NE(question.handle, nullptr) << keys << " did not ask";
    WaitForText(question, language.yes);
    desktop->Key(answer);
    EXPECT_TRUE(WaitUntilGone(question)) << "\"" << answer << "\" did not answer the question";
  }
  // The order list shown from the viewer's View menu by its keys (null when it did not come).
  TopWindow ShowOrderListByKeys(const Language& language) {
    desktop->Key(language.viewerViewKeys);
    WaitForOpenMenu();
    desktop->Key(language.orderListKey);
    TopWindow orderList = WaitForDialog(Latin1(language.title));
    if (orderList.handle && !LineCountBecomes(orderList, "0")) return {};
    return orderList;
  }
  // Starts the viewer in a language (with the variables of changes set over
  // the programs' environment) and shows the order list by the viewer's
  // keys; the order list, empty.
  TopWindow OrderListByTheViewersKeys(const Language& language, const std::vector<std::string>& changes = {}) {
    TopWindow viewer = StartViewerInLanguage(language.code, changes);
    if (!viewer.handle) return {};
    return ShowOrderListByKeys(language);
  }
  // The open menu shows an entry: its look, after which Escape leaves the menus.
  void ExpectOpenMenuShows(const std::string& entry, const std::string& how) {
    const SeenWindow open = WaitForOpenMenu();
    EXPECT_NE(open.Find("menu", entry), nullptr) << how << " did not open the File menu:\n" << open.Dump();
    desktop->Key("Escape");
    desktop->Key("Escape");
  }
};

TEST_P(OrderListKeysJourney, MenusAndAcceleratorsAnswerTheKeyboard) {
  const Language& language = GetParam();
  TopWindow orderList = OrderListByTheViewersKeys(language);
  ASSERT_NE(orderList.handle, nullptr);
  EXPECT_EQ(MenuKeyFaults(Look(orderList)), "") << Look(orderList).Dump();

  // Into the menus: Alt with a title's letter, and F10 then Down.
  desktop->Key(language.fileMenuKeys);
  ExpectOpenMenuShows(language.newEntry, language.fileMenuKeys);
  desktop->Key("F10");
  const SeenWindow bar = WaitForLook(orderList, [](const SeenWindow& seen) {
    for (const auto& line : seen.Lines())
      if (line.kind == "menu" && line.depth == 1 && line.Has('h')) return true;
    return false;
  });
  const SeenLine* first = nullptr;
  for (const auto& line : bar.Lines())
    if (line.kind == "menu" && line.depth == 1 && first == nullptr) first = &line;
  ASSERT_NE(first, nullptr) << bar.Dump();
  EXPECT_TRUE(first->Has('h')) << "F10 did not enter the menu bar:\n" << bar.Dump();
  desktop->Key("Down");
  ExpectOpenMenuShows(language.newEntry, "F10");

  // The accelerators, each doing its command.
  desktop->Key("Insert");
  TopWindow insert = WaitForDialog(Latin1(language.insertLine));
  ASSERT_NE(insert.handle, nullptr) << "Insert did not open \"" << language.insertLine << "\"";
  WaitForText(insert, "OK");
  // A stray first letter goes with Home and Delete; the number pad's Delete at the end takes nothing.
  desktop->Type("xRM-1001");
  desktop->Key("Home");
  desktop->Key("Delete");
  desktop->Key("End");
  desktop->Key("KP_Delete");
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return ControlText(insert, kPartField) == "RM-1001"; }))
      << "the part's field holds \"" << ControlText(insert, kPartField) << "\"";
  desktop->Key("Tab");
  desktop->Type("2");
  desktop->Key("Return");
  EXPECT_TRUE(WaitUntilGone(insert));
  EXPECT_TRUE(LineCountBecomes(orderList, "1")) << "the inserted line is missing";
  AnswerByLetter(orderList, language, "Delete", language.noKey);
  EXPECT_TRUE(LineCountBecomes(orderList, "1")) << "\"" << language.noKey << "\" deleted the line";

  const fs::path saved = fs::path(system->Folder()) / "protokoll" / "Standard.pro";
  WaitForKeyboard(orderList);
  desktop->Key("ctrl+s");
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }))
      << "Ctrl+S did not save the order";
  desktop->Key("ctrl+n");
  EXPECT_TRUE(LineCountBecomes(orderList, "0")) << "Ctrl+N did not start a new order";
  desktop->Key("ctrl+o");
  TopWindow open = WaitForDialog(Latin1(language.openOrder));
  ASSERT_NE(open.handle, nullptr) << "Ctrl+O did not open \"" << language.openOrder << "\"";
  WaitForText(open, "Standard");
  desktop->Key("Down");
  desktop->Key("Return");
  EXPECT_TRUE(WaitUntilGone(open));
  EXPECT_TRUE(LineCountBecomes(orderList, "1")) << "the saved order did not open";

  WaitForKeyboard(orderList);
  desktop->Key("Down");  // the order's first line becomes the chosen one
  KeyOpensDialog(orderList, "Return", language.quantity, "RM-1001");
  KeyOpensDialog(orderList, "F3", language.partsInfo, "RM-1001");

  // Printing asks for the printer first (in the desktop's language); Escape gives it up.
  WaitForKeyboard(orderList);
  desktop->Key("ctrl+p");
  TopWindow print = layer::testing::WaitForWindow(
      [](const TopWindow& window) { return window.visible && (window.title == "Drucken" || window.title == "Print"); },
      layer::testing::kPatience);
  ASSERT_NE(print.handle, nullptr) << "Ctrl+P did not start printing";
  system->Screenshot("ctrl+p");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(print));

  // Delete asks first; Return answers with its first button, yes.
  WaitForKeyboard(orderList);
  desktop->Key("Delete");
  TopWindow question = layer::testing::WaitForWindow(
      [&](const TopWindow& window) {
        return window.visible && window.className == "#32770" && window.title == Latin1(language.title);
      },
      layer::testing::kPatience);
  ASSERT_NE(question.handle, nullptr) << "Delete did not ask";
  desktop->Key("Return");
  EXPECT_TRUE(LineCountBecomes(orderList, "0")) << "Delete did not delete the chosen line";

  // The saved order again (the deletion not saved first), its line deleted
  // by the answer's letter.
  AnswerByLetter(orderList, language, "ctrl+o", language.noKey);
  open = WaitForDialog(Latin1(language.openOrder));
  ASSERT_NE(open.handle, nullptr);
  WaitForText(open, "Standard");
  desktop->Key("Down");
  desktop->Key("Return");
  EXPECT_TRUE(WaitUntilGone(open));
  ASSERT_TRUE(LineCountBecomes(orderList, "1"));
  WaitForKeyboard(orderList);
  desktop->Key("Down");
  AnswerByLetter(orderList, language, "Delete", language.yesKey);
  EXPECT_TRUE(LineCountBecomes(orderList, "0")) << "\"" << language.yesKey << "\" did not delete the line";
  system->Screenshot("done");
}

// The desktop's clipboard, as another program (xclip) puts and reads it.
class DesktopClipboard {
 public:
  explicit DesktopClipboard(const std::string& display) : m_display("DISPLAY=" + display) {}
  void Put(const std::string& text) const {
    // xclip stays to serve the text, its output elsewhere.
    layer::testing::RunProgram({"sh", "-c", "printf %s \"$0\" | xclip -selection clipboard -i >/dev/null 2>&1", text},
                               {m_display});
  }
  std::string Text() const { return layer::testing::RunProgram({"xclip", "-selection", "clipboard", "-o"}, {m_display}).output; }
  bool Holds(const std::string& text) const {
    return layer::testing::WaitUntil([&] { return Text() == text; });
  }

 private:
  std::string m_display;
};

// The parts-info window runs in a thread of its own: a copy there reaches
// the desktop's clipboard, and a later paste in the order list takes what
// another program put there since, not the copy it replaced.
TEST_P(OrderListKeysJourney, ACopyInThePartsInfoWindowReachesTheDesktop) {
  const Language& language = GetParam();
  // On a desktop of the program's language.
  const std::string locale = std::string(language.code) == "D" ? "LANG=de_DE.UTF-8" : "LANG=en_US.UTF-8";
  TopWindow orderList = OrderListByTheViewersKeys(language, {locale});
  ASSERT_NE(orderList.handle, nullptr);
  const DesktopClipboard clipboard(desktop->Display());
  clipboard.Put("before");
  ASSERT_TRUE(clipboard.Holds("before")) << "xclip put nothing there: \"" << clipboard.Text() << "\"";

  // F3 asks for the part; Return shows it in the parts-info window.
  WaitForKeyboard(orderList);
  desktop->Key("F3");
  TopWindow asking = WaitForDialog(Latin1(language.partsInfo));
  ASSERT_NE(asking.handle, nullptr) << "F3 did not ask for a part";
  ASSERT_NE(ControlWithId(WaitForText(asking, "OK"), kPartNumberField), nullptr) << Look(asking).Dump();
  desktop->Type("RM-1001");
  desktop->Key("Return");
  TopWindow info = layer::testing::WaitForWindow([&](const TopWindow& window) {
    return window.visible && window.title == Latin1(language.partsInfo) && ControlWithId(Look(window), kPartsInfoList);
  });
  ASSERT_NE(info.handle, nullptr) << "Return did not show the parts-info window";
  WaitForText(info, "RM-1001");
  // The quantity field has the keyboard, its text chosen whole: typed digits replace it.
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return ControlText(info, kQuantityField) == "1"; })) << Look(info).Dump();
  desktop->Type("45");
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return ControlText(info, kQuantityField) == "45"; }))
      << "the quantity field holds \"" << ControlText(info, kQuantityField) << "\"";
  desktop->Key("ctrl+a");
  desktop->Key("ctrl+c");
  EXPECT_TRUE(clipboard.Holds("45")) << "the copy did not reach the desktop, which holds \"" << clipboard.Text() << "\"";
  system->Screenshot("copied");

  // Another program's text, then a paste into the order list's new line.
  clipboard.Put("77");
  ASSERT_TRUE(clipboard.Holds("77"));
  desktop->Key("Escape");
  ASSERT_TRUE(WaitUntilGone(info)) << "Escape did not close the parts-info window";
  WaitForKeyboard(orderList);
  desktop->Key("Insert");
  TopWindow insert = WaitForDialog(Latin1(language.insertLine));
  ASSERT_NE(insert.handle, nullptr) << "Insert did not open \"" << language.insertLine << "\"";
  WaitForText(insert, "OK");
  desktop->Key("ctrl+v");
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return ControlText(insert, kPartField) == "77"; }))
      << "the part's field holds \"" << ControlText(insert, kPartField) << "\"";
  system->Screenshot("pasted");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(insert));
}

// The VAT rates by the keyboard alone: the dialog comes up with the first
// rate's field ready, so digits typed at once replace that rate.
TEST_P(OrderListKeysJourney, TheVatDialogTakesDigitsTypedAtOnce) {
  const Language& language = GetParam();
  TopWindow viewer = StartViewerInLanguage(language.code);
  ASSERT_NE(viewer.handle, nullptr);
  TopWindow orderList = ShowOrderListByKeys(language);
  ASSERT_NE(orderList.handle, nullptr) << "the viewer's keys did not show the order list";
  WaitForKeyboard(orderList);
  desktop->Key(language.editMenuKeys);
  WaitForOpenMenu();
  desktop->Key(language.vatKey);
  TopWindow rates = WaitForDialog(language.vatCaption);
  ASSERT_NE(rates.handle, nullptr) << "the Edit menu's letter did not open the VAT rates";
  WaitForText(rates, "19");
  desktop->Type("16");
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return ControlText(rates, kFirstVatRate) == "16"; }))
      << "the first rate's field holds \"" << ControlText(rates, kFirstVatRate) << "\":\n" << Look(rates).Dump();
  system->Screenshot("vat-typed");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(rates));
}

INSTANTIATE_TEST_SUITE_P(OrderListKeysJourney, OrderListKeysJourney, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::order_list_keys_journey
