// Printing as a person does: the shown page from the viewer and an order
// from the order list, to the PDF printer, with the print dialog and the
// desktop's save dialog that asks where the file goes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Journey.h"
#include "testing/AccessibleDesktop.h"
#include "testing/PdfFile.h"
#include "testing/TempFolder.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::print_journey {
namespace {

namespace fs = std::filesystem;

// The picture's context menu entry that shows the order list.
constexpr long long kShowOrderList = 32786;

class PrintJourney : public Journey {
 protected:
  // The title of the topmost window the window manager shows.
  std::string TopmostTitle() const {
    std::vector<std::string> titles = desktop->ManagedTitles();
    return titles.empty() ? std::string() : titles.back();
  }

  // Waits for a window of the desktop's own (not one of the programs') by a
  // part of its title; whether it came.
  bool WaitForDesktopWindow(const std::string& titlePart) const {
    return layer::testing::WaitUntil([&] {
      for (const std::string& title : desktop->ManagedTitles())
        if (title.find(titlePart) != std::string::npos) return true;
      return false;
    });
  }

  // Waits until the print has ended: the printing library's box is gone, as
  // a person waits for it before printing again (the print commands are
  // greyed while it stands, and on a busy machine it stands a while after
  // the file is written); whether it went.
  static bool WaitUntilPrintEnded() {
    return layer::testing::WaitUntil([] {
      return std::ranges::none_of(layer::testing::TopWindows(), [](const TopWindow& window) {
        return window.visible && window.title.starts_with("VOD");
      });
    });
  }

  // Waits until a print has written the file and ended; whether it did.
  static bool WaitForFile(const fs::path& file) {
    return layer::testing::WaitUntil([&] { return fs::exists(file) && fs::file_size(file) > 0; }) &&
           WaitUntilPrintEnded();
  }

  // Keeps a printed file beside the screenshots, for a look at its pages.
  void Keep(const fs::path& file, const std::string& step) const {
    fs::create_directories(VARNO_JOURNEY_SCREENSHOTS);
    fs::copy_file(file, fs::path(VARNO_JOURNEY_SCREENSHOTS) / (Name() + "-" + step + ".pdf"),
                  fs::copy_options::overwrite_existing);
  }

  fs::path Documents() const { return fs::path(system->Home()) / "Documents"; }

  // The program language through the viewer's language dialog: the first
  // list holds the program's languages, German first.
  void SwitchToEnglish(const TopWindow& viewer) {
    ChooseMenu(viewer, {"Sprache", "Sprache w\xC3\xA4hlen..."});
    TopWindow dialog = layer::testing::WaitForWindow([&](const TopWindow& window) {
      return window.visible && window.processId == viewer.processId && window.className == "#32770";
    });
    ASSERT_NE(dialog.handle, nullptr);
    SeenWindow look = WaitForLook(dialog, [](const SeenWindow& seen) { return seen.Shows("Englisch"); });
    system->Screenshot("language");
    desktop->Key("Down");
    WaitForLook(dialog, [](const SeenWindow& seen) {
      const SeenLine* chosen = seen.Find("window", "Englisch");
      return chosen && chosen->className == "ComboBox";
    });
    ClickButton(dialog, "OK");
    ASSERT_TRUE(WaitUntilGone(dialog));
    ASSERT_FALSE(WaitForLook(viewer, [](const SeenWindow& seen) { return seen.Shows("&File"); }).Empty());
  }

  // The viewer's choice of what to print, answered with a button.
  void ChoosePrintOption(const std::string& caption, const std::string& button) {
    TopWindow options = WaitForDialog(caption);
    ASSERT_NE(options.handle, nullptr);
    SeenWindow look = WaitForLook(options, [&](const SeenWindow& seen) { return seen.Shows(button); });
    ExpectAllLabelled(look, "the viewer's print choice");
    ClickButton(options, button);
    WaitUntilGone(options);
  }

  // The desktop's save dialog, in either language.
  bool WaitForSaveDialog(std::chrono::milliseconds limit = layer::testing::kPatience) const {
    return layer::testing::WaitUntil(
        [&] {
          for (const std::string& title : desktop->ManagedTitles())
            if (title == "Save Print Output As" || title == "Druckausgabe speichern unter") return true;
          return false;
        },
        limit);
  }

  // The box that refuses a letter Windows-1252 lacks; like the print
  // dialog, it speaks the desktop's language.
  TopWindow WaitForRefusal() const {
    return layer::testing::WaitForWindow([](const TopWindow& window) {
      return window.visible && (window.title == "Ung\xFCltiges Zeichen" || window.title == "Invalid character");
    });
  }

  // Expects that the refusing box names a character by its code.
  void ExpectNamed(const TopWindow& refused, const std::string& code) const {
    SeenWindow look = WaitForLook(refused, [&](const SeenWindow& seen) { return seen.FindContaining("text", code); });
    EXPECT_NE(look.FindContaining("text", code), nullptr) << code << "\n" << look.Dump();
  }

  std::string TitlesShown() const {
    std::string list;
    for (const std::string& title : desktop->ManagedTitles()) list += "\"" + title + "\" ";
    return list;
  }

  // The texts a printed file shows (UTF-8), all on its pages, in the forms' face.
  void ExpectPrinted(const fs::path& file, const std::vector<std::string>& texts) const {
    layer::testing::PdfFile pdf(file.string());
    ASSERT_GE(pdf.Pages(), 1);
    std::string text;
    for (int page = 1; page <= pdf.Pages(); ++page) text += pdf.Text(page);
    for (const std::string& shown : texts) EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    // The forms' frames name Arial: the text comes out in it, not in the default Courier.
    const std::string fonts = pdf.Fonts();
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("LiberationMono"), std::string::npos) << fonts;
  }

  // The print dialog over the printing library's progress box, the PDF
  // printer chosen, answered with OK (or the key that a person presses instead).
  // The dialog speaks the desktop's language, not the viewer's.
  void AnswerPrintDialog(const std::string& step, const std::string& key = "") {
    std::string title;
    TopWindow dialog = layer::testing::WaitForWindow([&](const TopWindow& window) {
      SeenWindow seen = layer::testing::Look(window.handle);
      bool german = window.title == "Drucken" && seen.Shows("Ausgabe in &Datei umleiten");
      bool english = window.title == "Print" && seen.Shows("Print to fi&le");
      if (german || english) title = window.title;
      return german || english;
    });
    ASSERT_NE(dialog.handle, nullptr) << TitlesShown();
    SeenWindow look = Look(dialog);
    // The printing library's progress box is there, below the dialog it waits for.
    TopWindow progress = layer::testing::WaitForWindow([](const TopWindow& window) {
      return window.title.rfind("VOD ", 0) == 0 &&
             (window.title.find(" druckt") != std::string::npos || window.title.find(" is printing") != std::string::npos);
    });
    EXPECT_NE(progress.handle, nullptr) << TitlesShown();
    EXPECT_TRUE(layer::testing::WaitUntil([&] { return TopmostTitle() == title; }))
        << "the print dialog is not on top: " << TitlesShown();
    system->Screenshot(step);
    ExpectAllLabelled(look, "the print dialog");
    EXPECT_TRUE(look.Shows("PDF file")) << look.Dump();
    if (key.empty()) ClickButton(dialog, "OK");
    else desktop->Key(key);
  }

  std::vector<std::string> SortedTitles() const {
    std::vector<std::string> titles = desktop->ManagedTitles();
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  // A print whose save dialog the person cancelled with Escape: the
  // printing library's box goes, no box follows it, and only the windows that
  // were there before the print stay.
  void ExpectOnlyWindowsBefore(const std::vector<std::string>& before, const std::string& step) {
    const bool settled = layer::testing::WaitUntil([&] { return SortedTitles() == before; });
    system->Screenshot(step);
    ASSERT_TRUE(settled) << "after the cancelled save dialog: " << TitlesShown();
    const bool changed = layer::testing::WaitUntil([&] { return SortedTitles() != before; }, std::chrono::seconds(3));
    EXPECT_FALSE(changed) << "a window came up after the cancelled save dialog: " << TitlesShown();
    if (changed) system->Screenshot(step + "-late");
  }
};

TEST_F(PrintJourney, TheShownPageGoesToTheFileThePersonChose) {
  if (!layer::testing::PdfFile::ToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, "Motor", "RM-2001"));
  const std::string title = "RM 46 - Motor";
  ASSERT_NE(layer::testing::WaitForTitle(title).handle, nullptr);

  // Printed without the printer's dialog, by the menu's shortcut Ctrl+P: the file is named after the page, unasked.
  desktop->Key("ctrl+p");
  ChoosePrintOption("Drucken", "OK");
  const fs::path unasked = Documents() / (title + ".pdf");
  ASSERT_TRUE(WaitForFile(unasked)) << system->ViewerErrors();
  Keep(unasked, "unasked");
  // Nothing asked where the file goes: the status bar says where it went, the file's name in sight even where the
  // folders do not fit.
  const std::string said = "Gedruckt in die Datei ";
  const std::string name = "/" + unasked.filename().string();
  const auto saysWhere = [&](const SeenWindow& look) {
    return std::ranges::any_of(look.Lines(), [&](const layer::testing::SeenLine& line) {
      return line.kind == "text" && line.text.starts_with(said + unasked.root_path().string()) &&
             line.text.ends_with(name);
    });
  };
  const SeenWindow status = WaitForLook(viewer, saysWhere);
  EXPECT_TRUE(saysWhere(status)) << status.Dump();
  system->Screenshot("unasked-status");
  ExpectPrinted(unasked, {"RM 46", "MOT", "RM-2001", "Motor 140 cm\xC2\xB3", "RM-2002",
                          "Z\xC3\xBCndkerze"});

  // With the printer's dialog: the save dialog proposes the page's name beside the first file.
  ChooseMenu(viewer, {"Datei", "Drucken mit Druckerauswahl..."});
  ChoosePrintOption("Drucken", "OK");
  AnswerPrintDialog("print-dialog");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  system->Screenshot("save-dialog");
  desktop->Key("Return");
  const fs::path proposed = Documents() / (title + " (2).pdf");
  ASSERT_TRUE(WaitForFile(proposed)) << system->ViewerErrors();
  Keep(proposed, "asked");
  ExpectPrinted(proposed, {"RM-2001", "Z\xC3\xBCndkerze"});
}

TEST_F(PrintJourney, AnOrderPrintsWithItsHeaderAndLinesInEnglish) {
  if (!layer::testing::PdfFile::ToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  SeenWindow look = WaitForText(viewer, "Motor");
  // The language a person chose holds from the next start on, for the order list too.
  SwitchToEnglish(viewer);
  ChooseMenu(viewer, {"File", "Exit"});
  ASSERT_EQ(system->WaitForViewerEnd(), 0) << system->ViewerErrors();
  ASSERT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }));
  viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  look = WaitForText(viewer, "Motor");
  EXPECT_TRUE(look.Shows("&File")) << look.Dump();
  const SeenLine* motor = look.Find("text", "Motor");
  ASSERT_NE(motor, nullptr);
  Click(*motor);
  look = WaitForText(viewer, "RM-2001");
  desktop->RightClick(1000, 400);
  TopWindow menu;
  SeenWindow open = WaitForOpenMenu(&menu);
  const SeenLine* show = nullptr;
  for (const SeenLine& line : open.Lines())
    if (line.kind == "menu" && line.id == kShowOrderList) show = &line;
  ASSERT_NE(show, nullptr) << open.Dump();
  Click(*show);
  TopWindow orders = WaitForDialog("VARNO 4 order list");
  ASSERT_NE(orders.handle, nullptr);
  look = WaitForLook(orders, [](const SeenWindow& seen) { return !seen.Texts("menu").empty(); });
  system->Screenshot("order-list");

  // A line through the order list's own menu: part number and quantity.
  ChooseMenu(orders, {"Edit", "Insert line"});
  TopWindow adding = layer::testing::WaitForWindow([&](const TopWindow& window) {
    return window.visible && window.processId == orders.processId && window.handle != orders.handle &&
           window.className == "#32770";
  });
  ASSERT_NE(adding.handle, nullptr);
  SeenWindow form = WaitForLook(adding, [](const SeenWindow& seen) { return seen.Shows("OK"); });
  system->Screenshot("add-line");
  const SeenLine* partNumber = nullptr;
  for (const SeenLine& line : form.Lines())
    if (line.kind == "window" && line.className == "Edit" && !partNumber) partNumber = &line;
  ASSERT_NE(partNumber, nullptr) << form.Dump();
  Click(*partNumber);
  desktop->Type("RM-2002");
  desktop->Key("Tab");
  desktop->Type("2");
  ClickButton(adding, "OK");
  ASSERT_TRUE(WaitUntilGone(adding)) << system->ViewerErrors();
  // The footer counts the line.
  SeenWindow counted = WaitForLook(orders, [](const SeenWindow& seen) {
    for (const SeenLine& line : seen.Lines())
      if (line.className == "Static" && line.text == "1") return true;
    return false;
  });
  system->Screenshot("order-with-line");

  // Printed with the printer's dialog to the file the person names.
  ChooseMenu(orders, {"File", "Print..."});
  AnswerPrintDialog("order-print-dialog");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  system->Screenshot("order-save-dialog");
  const fs::path chosen = fs::path(system->Home()) / "Bestellungen" / "motor.pdf";
  fs::create_directories(chosen.parent_path());
  desktop->Key("ctrl+a");
  desktop->Type(chosen.string());
  desktop->Key("Return");
  ASSERT_TRUE(WaitForFile(chosen)) << TitlesShown();
  Keep(chosen, "order");
  ExpectPrinted(chosen, {"Page", "Date", "Supplier", "Dealer", "Quantity", "Part number", "RM-2002"});
  EXPECT_TRUE(!fs::exists(Documents()) || fs::is_empty(Documents()));
}

// Escape in the save dialog is the person's choice not to print: nothing is
// printed, nothing is reported, and the next print asks again.
TEST_F(PrintJourney, TheViewerSaysNothingWhenTheSaveDialogIsCancelled) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, "Motor", "RM-2001"));
  const std::string title = "RM 46 - Motor";
  ASSERT_NE(layer::testing::WaitForTitle(title).handle, nullptr);
  const std::vector<std::string> before = SortedTitles();

  ChooseMenu(viewer, {"Datei", "Drucken mit Druckerauswahl..."});
  ChoosePrintOption("Drucken", "OK");
  AnswerPrintDialog("print-dialog");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  desktop->Key("Escape");
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyWindowsBefore(before, "cancelled"));
  EXPECT_FALSE(fs::exists(Documents()) && !fs::is_empty(Documents())) << "a file was written";

  ChooseMenu(viewer, {"Datei", "Drucken mit Druckerauswahl..."});
  ChoosePrintOption("Drucken", "OK");
  AnswerPrintDialog("print-dialog-again");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  desktop->Key("Return");
  EXPECT_TRUE(WaitForFile(Documents() / (title + ".pdf"))) << TitlesShown();
}

// A person who types on at once after Return in the save dialog: the file
// takes the name the dialog showed, never the key typed after (which goes
// to the window that takes over, not into the closed dialog's field).
struct TypingOn {
  const char* name;
  const char* code;  // the viewer's program and data language
  const char* housing;
  const char* pageTitle;  // UTF-8
  const char* fileMenu;
  const char* printWithChoice;
  const char* printChoice;  // the caption of the viewer's choice of what to print
  // Typed right after Return: a letter, which the name field would take.
  // (The printing library's box that takes over has the keys again, where
  // Space would press its focused Cancel button.)
  const char* key;
  layer::testing::Session session = layer::testing::Session::kX;
};

void PrintTo(const TypingOn& typing, std::ostream* out) { *out << typing.name; }

class TypingOnAfterTheSaveDialog : public PrintJourney, public ::testing::WithParamInterface<TypingOn> {
 protected:
  void SetUp() override {
    desktop = std::make_unique<layer::testing::XDesktop>(1280, 1024, GetParam().session);
    if (!desktop->Running()) GTEST_SKIP() << "no desktop for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }
};

TEST_P(TypingOnAfterTheSaveDialog, TheFileKeepsTheNameTheDialogShowed) {
  const TypingOn& typing = GetParam();
  TopWindow viewer = StartViewerInLanguage(typing.code);
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, typing.housing, "RM-1003"));
  ASSERT_NE(layer::testing::WaitForTitle(Latin1(typing.pageTitle)).handle, nullptr);
  // By keys alone, as a person who knows the way.
  const SeenWindow menus = Look(viewer);
  const char file = Mnemonic(menus, typing.fileMenu), print = Mnemonic(menus, typing.printWithChoice);
  ASSERT_TRUE(file && print) << menus.Dump();
  desktop->Key(std::string("alt+") + file);
  WaitForOpenMenu();
  desktop->Key(std::string(1, print));
  const TopWindow choice = WaitForDialog(typing.printChoice);
  ASSERT_NE(choice.handle, nullptr);
  WaitForText(choice, "OK");
  desktop->Key("Return");
  AnswerPrintDialog("print-dialog", "Return");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  system->Screenshot("save-dialog");
  // The person types on at once: the X server has both keys before the viewer reads the first.
  desktop->KeysInOneGo({"Return", typing.key});
  const fs::path proposed = Documents() / (std::string(typing.pageTitle) + ".pdf");
  const bool written = WaitForFile(proposed);
  std::vector<std::string> names;
  if (fs::exists(Documents()))
    for (const auto& entry : fs::directory_iterator(Documents())) names.push_back(entry.path().filename().string());
  EXPECT_TRUE(written) << "written instead: " << ::testing::PrintToString(names) << "\n" << TitlesShown();
  EXPECT_EQ(names, std::vector<std::string>{proposed.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TypingOnAfterTheSaveDialog,
    ::testing::Values(TypingOn{"German", "D", "Geh\xC3\xA4use", "RM 46 - Geh\xC3\xA4use", "Datei",
                               "Drucken mit Druckerauswahl...", "Drucken", "x"},
                      TypingOn{"English", "GB", "Housing", "RM 46 - Housing", "File", "Print with printer choice...",
                               "Print", "y"},
                      // Through the X server of a Wayland desktop.
                      TypingOn{"German_InAWaylandSession", "D", "Geh\xC3\xA4use", "RM 46 - Geh\xC3\xA4use", "Datei",
                               "Drucken mit Druckerauswahl...", "Drucken", "x", layer::testing::Session::kWayland}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintJourney, TheOrderListSaysNothingWhenTheSaveDialogIsCancelled) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  ChooseMenu(viewer, {"Ansicht", "Bestellliste"});
  TopWindow orders = WaitForDialog("VARNO 4 Bestellliste");
  ASSERT_NE(orders.handle, nullptr);
  WaitForLook(orders, [](const SeenWindow& seen) { return !seen.Empty() && seen.Lines().front().Has('a'); });
  const std::vector<std::string> before = SortedTitles();

  desktop->Key("ctrl+p");
  AnswerPrintDialog("order-print-dialog", "Return");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  desktop->Key("Escape");
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyWindowsBefore(before, "order-cancelled"));
  EXPECT_FALSE(fs::exists(Documents()) && !fs::is_empty(Documents())) << "a file was written";

  WaitForLook(orders, [](const SeenWindow& seen) { return !seen.Empty() && seen.Lines().front().Has('a'); });
  desktop->Key("ctrl+p");
  AnswerPrintDialog("order-print-dialog-again", "Return");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  desktop->Key("Return");
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return fs::exists(Documents()) && !fs::is_empty(Documents()); }))
      << TitlesShown();
}

// From the installation's folder, whose name holds a blank and an umlaut, an
// order is priced and printed with its prices. Named with umlauts, the order
// prints to a file the save dialog proposes under its name, and to one whose
// name the person types; a letter that Windows-1252 lacks is refused where it
// is typed, with a message, in the order list's field and in the save dialog.
TEST_F(PrintJourney, NamesWithUmlautsKeepThemAndALetterTheSystemLacksIsRefused) {
  if (!layer::testing::PdfFile::ToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_NE(system->Folder().find("Kataloge M\xC3\xBCller/"), std::string::npos) << system->Folder();
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  desktop->GiveKeys({"udiaeresis", "adiaeresis", "odiaeresis", "ssharp", "Greek_OMEGA", "kana_A"});
  SeenWindow look = WaitForText(viewer, "Motor");
  desktop->RightClick(1000, 400);
  SeenWindow open = WaitForOpenMenu();
  const SeenLine* show = nullptr;
  for (const SeenLine& line : open.Lines())
    if (line.kind == "menu" && line.id == kShowOrderList) show = &line;
  ASSERT_NE(show, nullptr) << open.Dump();
  Click(*show);
  TopWindow orders = WaitForDialog("VARNO 4 Bestellliste");
  ASSERT_NE(orders.handle, nullptr);

  // A line with its price: the parts master and the prices are found in the folder.
  ChooseMenu(orders, {"Bearbeiten", "Position einf\xC3\xBCgen"});
  TopWindow adding = WaitForDialog("Position einf\xFCgen");
  ASSERT_NE(adding.handle, nullptr);
  WaitForText(adding, "OK");
  desktop->Type("RM-1001");
  desktop->Key("Tab");
  desktop->Type("2");
  ClickButton(adding, "OK");
  ASSERT_TRUE(WaitUntilGone(adding));
  // The amounts follow the desktop's locale: a point or a comma before the cents.
  auto shows = [](const SeenWindow& seen, const std::string& units, const std::string& cents) {
    return seen.Shows(units + "." + cents) || seen.Shows(units + "," + cents);
  };
  // The list paints its line after the totals are set: both are waited for.
  look = WaitForLook(orders,
                     [&](const SeenWindow& seen) { return shows(seen, "48", "90") && shows(seen, "97", "80 EUR"); });
  EXPECT_TRUE(shows(look, "48", "90")) << look.Dump();
  EXPECT_TRUE(shows(look, "97", "80 EUR")) << look.Dump();
  system->Screenshot("priced");

  // Saved under a name: a letter the system lacks is refused in the field, umlauts are kept.
  ChooseMenu(orders, {"Datei", "Speichern unter..."});
  TopWindow saveAs = WaitForDialog("Speichern unter");
  ASSERT_NE(saveAs.handle, nullptr);
  WaitForText(saveAs, "OK");
  desktop->Key("Greek_OMEGA");
  TopWindow refused = WaitForRefusal();
  ASSERT_NE(refused.handle, nullptr) << system->ViewerErrors();
  ExpectNamed(refused, "U+03A9");
  EXPECT_EQ(refused.title, "Ung\xFCltiges Zeichen") << "the German program's own words";
  system->Screenshot("refused-in-field");
  ClickButton(refused, "OK");
  ASSERT_TRUE(WaitUntilGone(refused));
  SeenWindow form = Look(saveAs);
  const SeenLine* field = nullptr;
  for (const SeenLine& line : form.Lines())
    if (line.kind == "window" && line.className == "Edit" && !field) field = &line;
  ASSERT_NE(field, nullptr) << form.Dump();
  EXPECT_EQ(field->text.find("\xCE\xA9"), std::string::npos) << form.Dump();
  Click(*field);
  desktop->Key("ctrl+a");
  desktop->Type("M\xC3\xBCller 1");
  ClickButton(saveAs, "OK");
  ASSERT_TRUE(WaitUntilGone(saveAs));
  ASSERT_NE(WaitForDialog("VARNO 4 Bestellliste - M\xFCller 1").handle, nullptr);
  EXPECT_TRUE(fs::exists(fs::path(system->Folder()) / "protokoll" / "M\xC3\xBCller 1.pro"));

  // Printed to the file the save dialog proposes: the order's name, umlaut included.
  ChooseMenu(orders, {"Datei", "Drucken..."});
  AnswerPrintDialog("umlaut-print-dialog");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  system->Screenshot("proposed-name");
  desktop->Key("Return");
  const fs::path proposed = Documents() / "VARNO 4 Bestellliste - M\xC3\xBCller 1.pdf";
  ASSERT_TRUE(WaitForFile(proposed)) << TitlesShown();
  Keep(proposed, "proposed");
  ExpectPrinted(proposed, {"RM-1001"});
  const std::string text = layer::testing::PdfFile(proposed.string()).Text(1);
  for (const char* amount : {"48.90", "97.80"}) {
    std::string comma = amount;
    comma[2] = ',';
    EXPECT_TRUE(text.find(amount) != std::string::npos || text.find(comma) != std::string::npos) << amount << " in\n" << text;
  }

  // Printed to a file whose name the person types.
  ChooseMenu(orders, {"Datei", "Drucken..."});
  AnswerPrintDialog("typed-print-dialog");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  const fs::path typed = Documents() / "Motor Uebersicht \xC3\xA4\xC3\xB6\xC3\x9F.pdf";
  desktop->Key("ctrl+a");
  desktop->Type(typed.string());
  desktop->Key("Return");
  ASSERT_TRUE(WaitForFile(typed)) << TitlesShown();

  // A letter the system lacks, typed in the save dialog: refused there, and the dialog asks again.
  ChooseMenu(orders, {"Datei", "Drucken..."});
  AnswerPrintDialog("refused-print-dialog");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  desktop->Key("ctrl+a");
  desktop->Type((Documents() / "Motor ").string());
  desktop->Key("kana_A");
  desktop->Type(".pdf");
  desktop->Key("Return");
  refused = WaitForRefusal();
  ASSERT_NE(refused.handle, nullptr) << TitlesShown();
  ExpectNamed(refused, "U+30A2");
  EXPECT_EQ(refused.title, "Ung\xFCltiges Zeichen") << "the German program's own words";
  system->Screenshot("refused-in-save-dialog");
  ClickButton(refused, "OK");
  ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
  desktop->Key("Escape");
  std::vector<std::string> names;
  layer::testing::WaitUntil([&] { return !WaitForSaveDialog(std::chrono::milliseconds(200)); });
  for (const auto& entry : fs::directory_iterator(Documents())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Motor Uebersicht \xC3\xA4\xC3\xB6\xC3\x9F.pdf",
                                             "VARNO 4 Bestellliste - M\xC3\xBCller 1.pdf"}));
}

// What the viewer and the desktop's save dialog say in a program language
// (texts in UTF-8).
struct ProgramLanguage {
  const char* name;
  const char* code;  // the viewer's program and data language
  const char* assembly;  // the start page's name of the motor's assembly
  const char* fileMenu;
  const char* printWithChoice;
  const char* printChoice;  // the caption of the viewer's choice of what to print
  const char* languageMenu;
  const char* chooseLanguage;
  const char* languageDialog;
  const char* switchKey;  // in the language dialog's first list: to the other language
  const char* viewMenu;
  const char* orderListEntry;
  const char* orderListTitle;
  // The save dialog.
  const char* saveTitle;
  std::vector<std::string> labels;
  std::vector<std::string> buttons;
  std::vector<std::string> columns;
};

const ProgramLanguage kGermanProgram{
    "German", "D", "Motor", "Datei", "Drucken mit Druckerauswahl...", "Drucken", "Sprache", "Sprache w\xC3\xA4hlen...",
    "Sprache w\xC3\xA4hlen", "Down", "Ansicht", "Bestellliste", "VARNO 4 Bestellliste", "Druckausgabe speichern unter",
    {"Suchen in:", "Dateiname:", "Dateien des Typs:"}, {"Speichern", "Abbrechen"},
    {"Name", "Gr\xC3\xB6\xC3\x9F" "e", "Typ", "\xC3\x84nderungsdatum"}};
const ProgramLanguage kEnglishProgram{
    "English", "GB", "Engine", "File", "Print with printer choice...", "Print", "Language", "Choose language...",
    "Choose language", "Up", "View", "Order list", "VARNO 4 order list", "Save Print Output As",
    {"Look in:", "File name:", "Files of type:"}, {"Save", "Cancel"}, {"Name", "Size", "Type", "Date Modified"}};

// A person's desktop: its language, its session, and the program language
// the person chose first and then switches to.
struct DesktopSetting {
  const char* name;
  std::vector<std::string> variables;
  const ProgramLanguage* first;
  const ProgramLanguage* then;
};

void PrintTo(const DesktopSetting& setting, std::ostream* out) { *out << setting.name; }

const DesktopSetting kGermanGnomeDesktop{
    "GermanGnomeDesktop", {"LANG=de_DE.UTF-8", "XDG_CURRENT_DESKTOP=GNOME"}, &kGermanProgram, &kEnglishProgram};
const DesktopSetting kEnglishDesktop{"EnglishDesktop", {"LANG=en_US.UTF-8"}, &kEnglishProgram, &kGermanProgram};

std::string Items(const std::vector<layer::testing::AccessibleItem>& items) {
  std::string text;
  for (const auto& item : items) text += item.role + ": \"" + item.name + "\"\n";
  return text;
}

// The desktop's save dialog of a print speaks the program's language, in
// any session of a German or an English desktop, also after the person
// switched the program's language: read by a screen reader's way, and
// seen in the screenshots.
class DesktopDialogJourney : public PrintJourney, public ::testing::WithParamInterface<DesktopSetting> {
 protected:
  void SetUp() override {
    PrintJourney::SetUp();
    if (IsSkipped()) return;
    accessible = std::make_unique<layer::testing::AccessibleDesktop>(desktop->Display(), buses.Path());
    if (!accessible->Running()) GTEST_SKIP() << "the dialog cannot be read: " << accessible->Problem();
  }
  void TearDown() override {
    PrintJourney::TearDown();
    accessible.reset();
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> variables = GetParam().variables;
    for (const std::string& variable : accessible->Environment()) variables.push_back(variable);
    return variables;
  }

  // The save dialog that a print brought up, read and then cancelled.
  void ExpectSaveDialogSpeaks(const ProgramLanguage& language, const std::string& step) {
    ASSERT_TRUE(WaitForSaveDialog()) << TitlesShown();
    std::vector<layer::testing::AccessibleItem> items;
    const auto shows = [&](const std::string& role, const std::string& name) {
      return std::ranges::any_of(items, [&](const auto& item) { return item.role == role && item.name == name; });
    };
    layer::testing::WaitUntil([&] {
      items = accessible->ItemsOfWindow(language.saveTitle);
      return shows("push button", language.buttons.back());
    });
    system->Screenshot(step);
    EXPECT_FALSE(items.empty()) << "no save dialog titled \"" << language.saveTitle << "\" (" << language.name
                                << "), the desktop shows: " << TitlesShown();
    for (const std::string& label : language.labels) EXPECT_TRUE(shows("label", label)) << label << " in\n" << Items(items);
    for (const std::string& button : language.buttons)
      EXPECT_TRUE(shows("push button", button)) << button << " in\n" << Items(items);
    for (const std::string& column : language.columns)
      EXPECT_TRUE(shows("column header", column)) << column << " in\n" << Items(items);
    desktop->Key("Escape");
    EXPECT_TRUE(layer::testing::WaitUntil([&] { return !WaitForSaveDialog(std::chrono::milliseconds(100)); }))
        << "Escape did not close the save dialog: " << TitlesShown();
    EXPECT_TRUE(WaitUntilPrintEnded()) << "the print did not end after its save dialog was cancelled: "
                                       << TitlesShown();
  }

  void PrintPageWithChoice(const TopWindow& viewer, const ProgramLanguage& language, const std::string& step) {
    ChooseMenu(viewer, {language.fileMenu, language.printWithChoice});
    ChoosePrintOption(language.printChoice, "OK");
    AnswerPrintDialog(step + "-print-dialog");
    ExpectSaveDialogSpeaks(language, step + "-save-dialog");
  }

  // The program language through the viewer's language dialog, whose first
  // list holds the program's languages, German first.
  void SwitchLanguage(const TopWindow& viewer, const ProgramLanguage& from, const ProgramLanguage& to) {
    ChooseMenu(viewer, {from.languageMenu, from.chooseLanguage});
    TopWindow dialog = WaitForDialog(Latin1(from.languageDialog));
    ASSERT_NE(dialog.handle, nullptr);
    WaitForText(dialog, "OK");
    desktop->Key(from.switchKey);
    desktop->Key("Return");
    ASSERT_TRUE(WaitUntilGone(dialog));
    const SeenWindow look = WaitForLook(viewer, [&](const SeenWindow& seen) { return seen.Shows(std::string("&") + to.fileMenu); });
    ASSERT_TRUE(look.Shows(std::string("&") + to.fileMenu)) << look.Dump();
  }

  layer::testing::TempFolder buses;
  std::unique_ptr<layer::testing::AccessibleDesktop> accessible;
};

TEST_P(DesktopDialogJourney, ThePrintsSaveDialogSpeaksTheProgramsLanguage) {
  const DesktopSetting& setting = GetParam();
  TopWindow viewer = StartViewerInLanguage(setting.first->code, Environment());
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, setting.first->assembly, "RM-2001"));
  PrintPageWithChoice(viewer, *setting.first, "first");

  ASSERT_NO_FATAL_FAILURE(SwitchLanguage(viewer, *setting.first, *setting.then));
  PrintPageWithChoice(viewer, *setting.then, "switched");

  // The order list, shown now, prints in the language the viewer gives it.
  ChooseMenu(viewer, {setting.then->viewMenu, setting.then->orderListEntry});
  TopWindow orders = WaitForDialog(setting.then->orderListTitle);
  ASSERT_NE(orders.handle, nullptr);
  WaitForLook(orders, [](const SeenWindow& seen) { return !seen.Empty() && seen.Lines().front().Has('a'); });
  desktop->Key("ctrl+p");
  AnswerPrintDialog("order-list-print-dialog", "Return");
  ExpectSaveDialogSpeaks(*setting.then, "order-list-save-dialog");
}

INSTANTIATE_TEST_SUITE_P(DesktopDialogJourney, DesktopDialogJourney, ::testing::Values(kGermanGnomeDesktop, kEnglishDesktop),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::print_journey
