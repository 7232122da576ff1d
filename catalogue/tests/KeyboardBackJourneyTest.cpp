// A person who works by keys alone leaves the viewer for another window and
// comes back: to the viewer's about box, where-used search, language dialog,
// its three print dialogs, another program's window by Alt+Tab, or a second
// start of the viewer that brings it forward. Each time the viewer is in
// front again, the table has the keys at the row it had: the next arrow key
// moves on from it, on the start page and on an assembly's page alike, on a
// page whose context menu was never opened.
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Journey.h"
#include "win32/Codepage.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::keyboard_back_journey {
namespace {

namespace fs = std::filesystem;

// What a person types and reads in one program language (texts in UTF-8).
struct Language {
  const char* name;
  const char* code;  // the viewer's program and data language
  // The first three of the start page's assemblies, in the order of their rows.
  const char* assemblies[3];
  int housingRow;  // the housing's row among them, from 0
  const char* aboutKeys[2];
  const char* aboutCaption;
  const char* whereUsedKeys[2];
  const char* whereUsedCaption;
  const char* languageKeys[2];
  const char* languageCaption;
  const char* printWithChoiceKeys[2];  // the File menu's entry that asks for the printer
  const char* printCaption;            // of the viewer's choice of what to print
  const char* saveCaption;             // of the desktop's dialog that asks where the file goes
  const char* desktop;                 // the desktop's language (LANG)
};

const Language kGerman{"German",
                       "D",
                       {"Geh\xC3\xA4use", "Holm", "Motor"},
                       0,
                       {"alt+h", "i"},
                       "Info \xC3\xBC" "ber VARNO 4",
                       {"alt+s", "v"},
                       "Verwendungsnachweis",
                       {"alt+p", "s"},
                       "Sprache w\xC3\xA4hlen",
                       {"alt+d", "a"},
                       "Drucken",
                       "Druckausgabe speichern unter",
                       "LANG=de_DE.UTF-8"};
const Language kEnglish{"English",
                        "GB",
                        {"Engine", "Handle", "Housing"},
                        2,
                        {"alt+h", "a"},
                        "About VARNO 4",
                        {"alt+s", "w"},
                        "Where used",
                        {"alt+l", "l"},
                        "Choose language",
                        {"alt+f", "c"},
                        "Print",
                        "Save Print Output As",
                        "LANG=en_US.UTF-8"};

// The housing's parts, in the order of their rows.
const std::vector<std::string> kHousingParts{"RM-1001", "RM-1002", "RM-1003"};

// The ways a person leaves the viewer and comes back to it by keys.
enum class Away {
  kAboutBox,           // opened from the Help menu, closed by Escape
  kWhereUsed,          // the where-used program's search, closed by Escape
  kLanguageDialog,     // closed by Escape
  kPrintChoice,        // Ctrl+P's choice of what to print, closed by Escape
  kPrinterDialog,      // the printer's dialog after the choice, closed by Escape
  kSaveDialog,         // the desktop's dialog that asks where the file goes, closed by Escape
  kPrintedToPdf,       // the page printed to a file through all three dialogs
  kAnotherProgram,     // another program's window, and Alt+Tab back
  kSecondStart,        // from another program's window, the viewer started again comes forward
};

const char* Named(Away away) {
  switch (away) {
    case Away::kAboutBox: return "the about box";
    case Away::kWhereUsed: return "the where-used search";
    case Away::kLanguageDialog: return "the language dialog";
    case Away::kPrintChoice: return "the choice of what to print";
    case Away::kPrinterDialog: return "the printer's dialog";
    case Away::kSaveDialog: return "the dialog that asks where the file goes";
    case Away::kPrintedToPdf: return "a page printed to a file";
    case Away::kAnotherProgram: return "another program's window";
    case Away::kSecondStart: return "a second start";
  }
  return "";
}

const std::vector<Away> kEveryWay{Away::kAboutBox,      Away::kWhereUsed,  Away::kLanguageDialog,
                                  Away::kPrintChoice,   Away::kPrinterDialog, Away::kSaveDialog,
                                  Away::kPrintedToPdf,  Away::kAnotherProgram, Away::kSecondStart};

enum class Page { kStartPage, kHousing };

struct BackCase {
  const char* name;
  const Language* language;
  Page page;
  layer::testing::Session session;
  std::vector<Away> ways;
};

void PrintTo(const BackCase& back, std::ostream* out) { *out << back.name; }

using layer::testing::Session;

// Every way on both pages in both languages; a Wayland session, where
// weston hands the keyboard between the windows, has the viewer's own box,
// the where-used program and another program's window. (weston leaves the
// keyboard with the window it gave it to when a program asks for the front:
// a second start brings the viewer forward there without the keyboard.)
const std::vector<Away> kWaylandWays{Away::kAboutBox, Away::kWhereUsed, Away::kAnotherProgram};
const BackCase kBackCases[] = {
    {"Housing_German", &kGerman, Page::kHousing, Session::kX, kEveryWay},
    {"Housing_English", &kEnglish, Page::kHousing, Session::kX, kEveryWay},
    {"StartPage_German", &kGerman, Page::kStartPage, Session::kX, kEveryWay},
    {"StartPage_English", &kEnglish, Page::kStartPage, Session::kX, kEveryWay},
    {"Housing_German_InAWaylandSession", &kGerman, Page::kHousing, Session::kWayland, kWaylandWays},
    {"StartPage_English_InAWaylandSession", &kEnglish, Page::kStartPage, Session::kWayland, kWaylandWays},
};

// The title of the other program's window (xmessage names its window so).
constexpr const char* kOtherProgram = "xmessage";

class KeyboardBackJourney : public Journey, public ::testing::WithParamInterface<BackCase> {
 protected:
  void SetUp() override {
    desktop = std::make_unique<layer::testing::XDesktop>(1280, 1024, GetParam().session);
    if (!desktop->Running()) GTEST_SKIP() << "no desktop for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }

  const Language& Speaks() const { return *GetParam().language; }
  bool InAWaylandSession() const { return !desktop->WaylandDisplay().empty(); }

  // The page the journey walks by keys, its look; the texts of its table's
  // first three rows into rows. The start page is there once the viewer
  // shows it; the housing's page opens from it by Tab, Down to the housing's
  // row, and Return.
  SeenWindow PageByKeys(const TopWindow& viewer, std::vector<std::string>& rows) {
    const Language& language = Speaks();
    rows.assign(std::begin(language.assemblies), std::end(language.assemblies));
    SeenWindow start = WaitForText(viewer, rows.back());
    // A person types once the window has come up with the keyboard.
    EXPECT_TRUE(ViewerHasTheKeyboard(viewer)) << "the viewer did not get the keyboard as it started";
    if (GetParam().page == Page::kStartPage) return start;
    desktop->Key("Tab");
    for (int row = 0; row < language.housingRow; ++row) desktop->Key("Down");
    desktop->Key("Return");
    rows = kHousingParts;
    return WaitForText(viewer, rows.back());
  }

  // Whether the desktop gives the viewer its keyboard (waited for).
  bool ViewerHasTheKeyboard(const TopWindow& viewer) {
    if (!InAWaylandSession()) return KeyboardInViewer(*desktop, viewer).id != 0;
    return WestonGaveTheKeyboardTo(*desktop, [&] { return Place(viewer); });
  }

  // Whether the desktop gives a window of a title its keyboard (waited for).
  bool KeyboardGoesTo(const std::string& title) {
    return layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title == title; });
  }

  // The row of rows drawn lit becomes one (waited for); the row lit.
  std::string LitBecomes(const SeenWindow& page, const std::vector<std::string>& rows, const std::string& row) {
    std::string lit;
    layer::testing::WaitUntil([&] { return (lit = LitRow(*desktop, page, rows)) == row; });
    return lit;
  }

  // Opens a window of a caption by keys, waits until it has the keyboard
  // and closes it by Escape.
  void CloseByEscape(const char* const (&opening)[2], const std::string& caption) {
    for (const char* key : opening) desktop->Key(key);
    TopWindow window = WaitForDialog(Latin1(caption));
    ASSERT_NE(window.handle, nullptr) << "the keys " << opening[0] << ", " << opening[1] << " opened no \"" << caption
                                      << "\"";
    ASSERT_TRUE(KeyboardGoesTo(caption)) << "\"" << caption << "\" did not get the keyboard; it is with \""
                                         << desktop->KeyboardWindow().title << "\"";
    system->Screenshot("open-" + caption);
    desktop->Key("Escape");
    EXPECT_TRUE(WaitUntilGone(window)) << "Escape did not close \"" << caption << "\"";
  }

  // The print dialogs one after the other, from the File menu's entry that
  // asks for the printer: the viewer's choice of what to print, the
  // printer's dialog (in the desktop's language) and the desktop's dialog
  // that asks where the file goes. Each is answered by Return up to the
  // last one wanted, which is answered by a key of its own.
  enum class PrintDialog { kPrinter, kSave };
  void PrintThrough(PrintDialog last, const std::string& answer) {
    const Language& language = Speaks();
    for (const char* key : language.printWithChoiceKeys) desktop->Key(key);
    TopWindow choice = WaitForDialog(language.printCaption);
    ASSERT_NE(choice.handle, nullptr);
    ASSERT_TRUE(KeyboardGoesTo(language.printCaption)) << "the choice of what to print did not get the keyboard";
    desktop->Key("Return");
    ASSERT_TRUE(WaitUntilGone(choice));
    TopWindow printer = layer::testing::WaitForWindow([](const TopWindow& window) {
      const SeenWindow seen = layer::testing::Look(window.handle);
      return window.visible && (seen.Shows("Ausgabe in &Datei umleiten") || seen.Shows("Print to fi&le"));
    });
    ASSERT_NE(printer.handle, nullptr) << "Return in the choice of what to print opened no printer's dialog";
    ASSERT_TRUE(KeyboardGoesTo(layer::Cp1252ToUtf8(printer.title))) << "the printer's dialog did not get the keyboard";
    system->Screenshot("printer-dialog");
    if (last == PrintDialog::kPrinter) {
      desktop->Key(answer);
      EXPECT_TRUE(WaitUntilGone(printer)) << answer << " did not close the printer's dialog";
      return;
    }
    desktop->Key("Return");
    ASSERT_TRUE(KeyboardGoesTo(language.saveCaption)) << "Return in the printer's dialog brought no \""
                                                      << language.saveCaption << "\" with the keyboard";
    system->Screenshot("save-dialog");
    desktop->Key(answer);
  }

  // Waits until the print has ended: the printing library's box that
  // stands while it prints is gone; whether it went.
  static bool PrintEnded() {
    return layer::testing::WaitUntil([] {
      for (const TopWindow& window : layer::testing::TopWindows())
        if (window.visible && window.title.starts_with("VOD")) return false;
      return true;
    });
  }

  fs::path Documents() const { return fs::path(system->Home()) / "Documents"; }

  // The count of printed files in a folder.
  static std::size_t PdfFilesIn(const fs::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator each(folder, error), end; !error && each != end; each.increment(error))
      if (each->path().extension() == ".pdf") ++count;
    return count;
  }

  // Another program's window takes the keyboard: a program started as a
  // person starts one, the first time; Alt+Tab to it, after (weston's key
  // for it is the logo key's).
  void ToAnotherProgram() {
    if (m_otherProgram <= 0) {
      m_otherProgram = system->StartProgram({"/usr/bin/xmessage", "-geometry", "+20+20", "Ein anderes Programm"}, {},
                                            "other.err");
      ASSERT_GT(m_otherProgram, 0) << "xmessage did not start";
    } else {
      desktop->Key(InAWaylandSession() ? "super+Tab" : "alt+Tab");
    }
    ASSERT_TRUE(KeyboardGoesTo(kOtherProgram)) << "the other program's window did not get the keyboard; it is with \""
                                               << desktop->KeyboardWindow().title << "\"";
    system->Screenshot("other-program");
  }

  // Leaves the viewer one way and comes back to it by keys.
  void GoAwayAndBack(Away away) {
    const Language& language = Speaks();
    switch (away) {
      case Away::kAboutBox: return CloseByEscape(language.aboutKeys, language.aboutCaption);
      case Away::kWhereUsed: return CloseByEscape(language.whereUsedKeys, language.whereUsedCaption);
      case Away::kLanguageDialog: return CloseByEscape(language.languageKeys, language.languageCaption);
      case Away::kPrintChoice: {
        desktop->Key("ctrl+p");
        TopWindow choice = WaitForDialog(language.printCaption);
        ASSERT_NE(choice.handle, nullptr) << "Ctrl+P opened no choice of what to print";
        ASSERT_TRUE(KeyboardGoesTo(language.printCaption)) << "the choice of what to print did not get the keyboard";
        desktop->Key("Escape");
        EXPECT_TRUE(WaitUntilGone(choice));
        return;
      }
      case Away::kPrinterDialog:
        PrintThrough(PrintDialog::kPrinter, "Escape");
        EXPECT_TRUE(PrintEnded()) << "the print went on after Escape in the printer's dialog";
        return;
      case Away::kSaveDialog:
        PrintThrough(PrintDialog::kSave, "Escape");
        EXPECT_TRUE(PrintEnded()) << "the print went on after Escape in the dialog that asks where the file goes";
        return;
      case Away::kPrintedToPdf: {
        const std::size_t before = PdfFilesIn(Documents());
        PrintThrough(PrintDialog::kSave, "Return");
        EXPECT_TRUE(layer::testing::WaitUntil([&] { return PdfFilesIn(Documents()) > before; }))
            << "the page was not printed to a file: " << system->ViewerErrors();
        EXPECT_TRUE(PrintEnded()) << "the print did not end";
        return;
      }
      case Away::kAnotherProgram:
        ToAnotherProgram();
        if (HasFatalFailure()) return;
        desktop->Key(InAWaylandSession() ? "super+Tab" : "alt+Tab");
        return;
      case Away::kSecondStart: {
        ToAnotherProgram();
        if (HasFatalFailure()) return;
        const pid_t second = system->StartProgram({system->Viewer()}, {}, "second.err");
        ASSERT_GT(second, 0);
        EXPECT_EQ(system->WaitForEnd(second), 0) << "the second start did not hand over: " << system->Errors("second.err");
        return;
      }
    }
  }

  pid_t m_otherProgram = -1;
};

// After each way back the next arrow key moves the table's lit row on from
// where it stood, Down and Up in turn between the second and the third
// row; at the end the context menu's key opens the menu at the lit row. A
// key that went astray is reported with the way back before it; the
// person then brings the table back with Tab and goes on, so that each way
// back is judged on its own.
TEST_P(KeyboardBackJourney, TheTableHasTheKeysWheneverTheViewerIsInFrontAgain) {
  TopWindow viewer = StartViewerInLanguage(Speaks().code);
  ASSERT_NE(viewer.handle, nullptr);
  std::vector<std::string> rows;
  const SeenWindow page = PageByKeys(viewer, rows);
  ASSERT_TRUE(page.Shows(rows.back())) << page.Dump();
  desktop->Key("Tab");
  ASSERT_EQ(LitBecomes(page, rows, rows[0]), rows[0]) << "Tab did not light the first row";
  desktop->Key("Down");
  ASSERT_EQ(LitBecomes(page, rows, rows[1]), rows[1]) << "Down did not light the second row";
  std::size_t row = 1;
  for (Away away : GetParam().ways) {
    const std::string way = Named(away);
    SCOPED_TRACE(way);
    GoAwayAndBack(away);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ViewerHasTheKeyboard(viewer)) << "the viewer did not come back to the front after " << way;
    const std::size_t next = row == 1 ? 2 : 1;
    const std::string key = next > row ? "Down" : "Up";
    desktop->Key(key);
    const std::string lit = LitBecomes(page, rows, rows[next]);
    EXPECT_EQ(lit, rows[next]) << key << " after " << way << " did not move the table's row on from " << rows[row]
                               << ": " << (lit.empty() ? "no row is lit" : lit + " is lit") << " ("
                               << system->Screenshot("lost-after-" + way) << ")";
    if (lit != rows[next]) {
      desktop->Key("Tab");
      ASSERT_EQ(LitBecomes(page, rows, rows[row]), rows[row]) << "Tab did not bring the table back at its row";
      desktop->Key(key);
      ASSERT_EQ(LitBecomes(page, rows, rows[next]), rows[next]);
    }
    row = next;
  }
  desktop->Key("shift+F10");
  TopWindow menu;
  const SeenWindow entries = WaitForOpenMenu(&menu);
  ASSERT_NE(menu.handle, nullptr) << "Shift+F10 opened no context menu (" << system->Screenshot("no-menu") << ")";
  const SeenWindow now = Look(viewer);
  const SeenLine* lit = now.Find("text", rows[row]);
  ASSERT_NE(lit, nullptr);
  EXPECT_NEAR(entries.Lines().front().place.top, lit->MiddleY(), 20)
      << "the menu opened away from the lit row (" << system->Screenshot("menu-away") << ")";
  system->Screenshot("menu-at-the-lit-row");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(menu));
}

INSTANTIATE_TEST_SUITE_P(Ways, KeyboardBackJourney, ::testing::ValuesIn(kBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The time between two keys of a person who types on without waiting for
// what the first one does.
constexpr std::chrono::milliseconds kPersonsPace{100};

// A person who works by keys in a Wayland session with the hand resting on
// the mouse. weston places the viewer's about box where it likes; on a
// screen this small the box comes up under the screen's middle wherever it
// goes, and so under the pointer that rests there, over the viewer.
class TypedOnJourney : public KeyboardBackJourney {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  void SetUp() override {
    desktop = std::make_unique<layer::testing::XDesktop>(kWidth, kHeight, GetParam().session);
    if (!desktop->Running()) GTEST_SKIP() << "no desktop for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }

  // Opens the about box by keys and waits until it has the keyboard.
  TopWindow AboutBoxByKeys() {
    const Language& language = Speaks();
    for (const char* key : language.aboutKeys) desktop->Key(key);
    TopWindow about = WaitForDialog(Latin1(language.aboutCaption));
    EXPECT_NE(about.handle, nullptr) << "the Help menu's keys opened no about box";
    EXPECT_TRUE(KeyboardGoesTo(language.aboutCaption)) << "the about box did not get the keyboard; it is with \""
                                                       << desktop->KeyboardWindow().title << "\"";
    return about;
  }
};

const BackCase kTypedOnCases[] = {
    {"German_InAWaylandSession", &kGerman, Page::kStartPage, Session::kWayland, {Away::kAboutBox}},
    {"English_InAWaylandSession", &kEnglish, Page::kStartPage, Session::kWayland, {Away::kAboutBox}},
};

// From a fresh page on, the pointer resting over the viewer: the about box
// opened by keys comes up under the pointer, Escape closes it and Down
// follows at a person's pace, while weston still takes the box away. Down
// moves the table's row on; once the desktop has given the viewer the
// keyboard and the pointer back, Up moves it back. The pointer never moved:
// the table keeps the keys, its row lit, round after round.
TEST_P(TypedOnJourney, TheTableKeepsTheKeysThroughAnAboutBoxThatCameUnderThePointer) {
  const Language& language = Speaks();
  TopWindow viewer = StartViewerInLanguage(language.code, {language.desktop});
  ASSERT_NE(viewer.handle, nullptr);
  std::vector<std::string> rows;
  const SeenWindow page = PageByKeys(viewer, rows);
  ASSERT_TRUE(page.Shows(rows.back())) << page.Dump();
  const POINT hand{kWidth / 2, kHeight / 2};
  const RECT place = Place(viewer);
  ASSERT_TRUE(hand.x >= place.left && hand.x < place.right && hand.y >= place.top && hand.y < place.bottom)
      << "the viewer does not lie under the screen's middle (" << system->Screenshot("viewer-aside") << ")";
  desktop->MoveTo(hand.x, hand.y);
  desktop->Key("Tab");
  ASSERT_EQ(LitBecomes(page, rows, rows[0]), rows[0]) << "Tab did not light the first row";
  desktop->Key("Down");
  ASSERT_EQ(LitBecomes(page, rows, rows[1]), rows[1]) << "Down did not light the second row";
  constexpr int kRounds = 4;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const TopWindow about = AboutBoxByKeys();
    if (HasFailure()) return;
    system->Screenshot("about-box-under-the-pointer");
    desktop->KeysAtAPace({"Escape", "Down"}, kPersonsPace);
    ASSERT_TRUE(WaitUntilGone(about)) << "Escape did not close the about box";
    std::string lit = LitBecomes(page, rows, rows[2]);
    ASSERT_EQ(lit, rows[2]) << "Down typed as the about box closed did not move the table's row on from " << rows[1]
                            << ": " << (lit.empty() ? "no row is lit" : lit + " is lit") << " ("
                            << system->Screenshot("down-lost-in-round-" + std::to_string(round)) << ")";
    ASSERT_TRUE(ViewerHasTheKeyboard(viewer)) << "the viewer did not get the keyboard back after the about box";
    ASSERT_TRUE(layer::testing::WaitUntil([&] { return desktop->PointerAt(hand.x, hand.y); }))
        << "the viewer's X server did not get the pointer back after the about box";
    desktop->Key("Up");
    lit = LitBecomes(page, rows, rows[1]);
    ASSERT_EQ(lit, rows[1]) << "Up once the viewer was in front again did not move the table's row back from "
                            << rows[2] << ": " << (lit.empty() ? "no row is lit" : lit + " is lit") << " ("
                            << system->Screenshot("up-lost-in-round-" + std::to_string(round)) << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, TypedOnJourney, ::testing::ValuesIn(kTypedOnCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::keyboard_back_journey
