// The sample installation as a person first meets it: every program's main
// commands are there and lead somewhere, addresses are entered and an order
// mailed with them, a part typed by its number shows its description, the
// delivery date is typed and printed in the program's language, and a copy
// of the installation that lacks a file says which.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Journey.h"
#include "testing/PdfFile.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::sample_installation_journey {
namespace {

namespace fs = std::filesystem;

// The order list's form: the count of its lines.
constexpr long long kLineCount = 1159;
// The order list's address choice: the customer's, the supplier's and the dealer's book buttons.
constexpr long long kCustomerBook = 1084;
constexpr long long kSupplierBook = 1091;
constexpr long long kDealerBook = 1214;
// An address card's fields: name, company, e-mail; the button that keeps a new card.
constexpr long long kCardName = 1059;
constexpr long long kCardCompany = 1061;
constexpr long long kCardMail = 1069;
constexpr long long kSaveNewCard = 1108;
// The order list's parts-info command (its toolbar button).
constexpr long long kPartsInfoCommand = 277;
// The order data's delivery date.
constexpr long long kDeliveryDate = 1011;
// The error dialog's text.
constexpr long long kErrorText = 3003;

class SampleInstallationJourney : public Journey {
 protected:
  // The order list shown through the viewer's View menu, waited for.
  TopWindow ShowOrderList(const TopWindow& viewer, const std::string& viewMenu, const std::string& entry,
                          const std::string& title) {
    ChooseMenu(viewer, {viewMenu, entry});
    TopWindow orderList = WaitForDialog(title);
    if (orderList.handle) WaitForLook(orderList, [](const SeenWindow& seen) { return ControlWithId(seen, kLineCount); });
    return orderList;
  }

  std::string ControlText(const TopWindow& window, long long id) const {
    const SeenWindow look = Look(window);
    const SeenLine* control = ControlWithId(look, id);
    return control ? control->text : std::string();
  }

  // A line typed into the order list's insert dialog.
  void InsertLine(const TopWindow& orderList, const std::vector<std::string>& path, const std::string& caption,
                  const std::string& part, const std::string& count) {
    const std::string before = ControlText(orderList, kLineCount);
    ChooseMenu(orderList, path);
    TopWindow insert = WaitForDialog(caption);
    ASSERT_NE(insert.handle, nullptr);
    WaitForText(insert, "OK");
    desktop->Type(part);
    desktop->Key("Tab");
    desktop->Type(count);
    ClickButton(insert, "OK");
    ASSERT_TRUE(WaitUntilGone(insert));
    layer::testing::WaitUntil([&] { return ControlText(orderList, kLineCount) != before; });
  }

  // Whether a look shows a text that contains a part.
  static bool ShowsPart(const SeenWindow& look, const std::string& part) {
    for (const auto& line : look.Lines())
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }

  // The box or dialog of a program that comes up, by a part of a text it shows.
  TopWindow WaitForBoxShowing(const std::string& text, std::chrono::milliseconds limit = layer::testing::kPatience) {
    TopWindow box = layer::testing::WaitForWindow(
        [&](const TopWindow& window) {
          return window.className == "#32770" && ShowsPart(layer::testing::Look(window.handle), text);
        },
        limit);
    if (!box.handle) {
      std::string shown;
      for (const auto& window : layer::testing::TopWindows())
        shown += "\n  " + window.className + " \"" + window.title + "\" " + (window.visible ? "shown:\n" : "hidden\n") +
                 (window.visible ? layer::testing::Look(window.handle).Dump() : std::string());
      ADD_FAILURE() << "no box shows \"" << text << "\"; the windows are:" << shown;
    }
    return box;
  }

  // A box's or dialog's text that contains a part.
  std::string TextContaining(const TopWindow& box, const std::string& part) {
    const SeenWindow look = Look(box);
    for (const auto& line : look.Lines())
      if (line.text.find(part) != std::string::npos) return line.text;
    return std::string();
  }

  // Every entry of a menu bar's menu is enabled and labelled; the menu is closed again.
  void ExpectMenuEnabled(const TopWindow& window, const std::string& menu) {
    ChooseMenu(window, {menu});
    const SeenWindow look = WaitForOpenMenu();
    int entries = 0;
    for (const auto& line : look.Lines()) {
      if (line.kind != "menu" || line.Has('-')) continue;
      ++entries;
      EXPECT_FALSE(Label(line.text).empty()) << menu << ": an entry without text\n" << look.Dump();
      EXPECT_FALSE(line.Has('g')) << menu << ": \"" << Label(line.text) << "\" is greyed\n" << look.Dump();
    }
    EXPECT_GT(entries, 0) << menu << " offers nothing:\n" << look.Dump();
    // Closed as a person does who only looked: a click beside it, on the status bar.
    const SeenWindow frame = Look(window);
    for (const auto& line : frame.Lines())
      if (line.kind == "window" && line.className == "msctls_statusbar32") {
        desktop->Click(line.place.right - 40, line.MiddleY());
        break;
      }
    layer::testing::WaitUntil([] {
      for (const auto& open : layer::testing::TopWindows())
        if (open.visible && open.className == "#32768") return false;
      return true;
    });
  }

  // A command of a menu that opens a dialog: the dialog comes with its texts
  // and closes with a button.
  struct Lead {
    std::vector<std::string> path;
    const char* dialog;  // a part of its caption (Windows-1252)
    const char* close;
  };
  void ExpectLeadsToADialog(const TopWindow& window, const Lead& lead) {
    ChooseMenu(window, lead.path);
    TopWindow dialog = WaitForDialog(lead.dialog);
    ASSERT_NE(dialog.handle, nullptr) << lead.path.back() << " opens nothing; the programs said:\n" << system->ViewerErrors();
    const SeenWindow look = WaitForText(dialog, lead.close);
    ExpectAllLabelled(look, lead.path.back());
    ClickButton(dialog, lead.close);
    EXPECT_TRUE(WaitUntilGone(dialog)) << lead.path.back();
  }

  std::string MailSent() const {
    std::string mail;
    layer::testing::WaitUntil([&] {
      std::ifstream in(system->MailFile());
      mail.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return !mail.empty();
    });
    return mail;
  }

  // A mailto: address as the mail program reads it: each "%xx" the byte it stands for.
  static std::string Decoded(const std::string& address) {
    std::string text;
    for (std::size_t i = 0; i < address.size(); ++i) {
      if (address[i] == '%' && i + 2 < address.size()) {
        text += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        text += address[i];
      }
    }
    return text;
  }

  fs::path Installed(const std::string& file) const { return fs::path(system->Folder()) / file; }
};

TEST_F(SampleInstallationJourney, TheViewersMenusAreEnabledAndLeadSomewhere) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, "Motor", "RM-2001"));
  for (const char* menu : {"Datei", "Ansicht", "Gehe zu", "Suchen", "Sprache", "Hilfe"}) ExpectMenuEnabled(viewer, menu);
  const Lead leads[] = {
      {{"Datei", "Drucken"}, "Drucken", "Abbrechen"},
      {{"Datei", "Drucken mit Druckerauswahl..."}, "Drucken", "Abbrechen"},
      {{"Suchen", "Verwendungsnachweis..."}, "Verwendungsnachweis", "Abbrechen"},
      {{"Sprache", "Sprache w\xC3\xA4hlen..."}, "Sprache w", "Abbrechen"},
      {{"Hilfe", "Info \xC3\xBC" "ber VARNO 4..."}, "VARNO 4", "OK"},
  };
  for (const Lead& lead : leads) ExpectLeadsToADialog(viewer, lead);
  TopWindow orderList = ShowOrderList(viewer, "Ansicht", "Bestellliste", "VARNO 4 Bestellliste");
  EXPECT_NE(orderList.handle, nullptr) << "View - Order list shows nothing";
  system->Screenshot("order-list");
  BackToViewer(viewer);
  ChooseMenu(viewer, {"Gehe zu", "Startseite"});
  WaitForText(viewer, "Geh\xC3\xA4use");
  system->Screenshot("home");
}

TEST_F(SampleInstallationJourney, TheOrderListsMenusAreEnabledAndLeadSomewhere) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  TopWindow orderList = ShowOrderList(viewer, "Ansicht", "Bestellliste", "VARNO 4 Bestellliste");
  ASSERT_NE(orderList.handle, nullptr);
  // While the order is new and unchanged, opening another asks nothing first.
  const Lead beforeALine[] = {
      {{"Datei", "\xC3\x96" "ffnen..."}, "Bestellung \xF6" "ffnen", "Abbrechen"},
      {{"Datei", "Bestellungen verwalten..."}, "Bestellungen verwalten", "OK"},
      {{"Datei", "Einstellungen..."}, "Einstellungen", "Abbrechen"},
      {{"Bearbeiten", "Adressen..."}, "Adressen", "OK"},
      {{"Bearbeiten", "Bestelldaten..."}, "Bestelldaten", "Abbrechen"},
      {{"Bearbeiten", "Bestellvarianten..."}, "Bestellvarianten", "Abbrechen"},
      {{"Bearbeiten", "Versandarten..."}, "Versandarten", "Abbrechen"},
      {{"Bearbeiten", "Mehrwertsteuer..."}, "Mehrwertsteuer", "Abbrechen"},
      {{"?", "Info..."}, "Info", "OK"},
  };
  for (const Lead& lead : beforeALine) ExpectLeadsToADialog(orderList, lead);
  // With a line every entry is there for it.
  InsertLine(orderList, {"Bearbeiten", "Position einf\xC3\xBCgen"}, "Position einf", "RM-1001", "1");
  for (const char* menu : {"Datei", "Bearbeiten", "Ansicht", "?"}) ExpectMenuEnabled(orderList, menu);
  system->Screenshot("order-list");
  const Lead withALine[] = {
      {{"Datei", "Speichern unter..."}, "Speichern unter", "Abbrechen"},
      {{"Bearbeiten", "Position bearbeiten"}, "Anzahl \xE4ndern", "Abbrechen"},
  };
  for (const Lead& lead : withALine) ExpectLeadsToADialog(orderList, lead);
}

// The Edit menu's addresses: a supplier and a dealer entered into their
// books there, then the order mailed to the supplier.
TEST_F(SampleInstallationJourney, AddressesEnteredThroughTheOrderListReachTheMail) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  TopWindow orderList = ShowOrderList(viewer, "Ansicht", "Bestellliste", "VARNO 4 Bestellliste");
  ASSERT_NE(orderList.handle, nullptr);
  InsertLine(orderList, {"Bearbeiten", "Position einf\xC3\xBCgen"}, "Position einf", "RM-1001", "2");

  ChooseMenu(orderList, {"Bearbeiten", "Adressen..."});
  TopWindow choice = WaitForDialog("Adressen");
  ASSERT_NE(choice.handle, nullptr);
  SeenWindow look = WaitForText(choice, "Lieferant");
  ExpectAllLabelled(look, "the address choice");
  struct Entered {
    long long book;
    const char* caption;
    const char* name;
    const char* company;
    const char* mail;
  };
  const Entered addresses[] = {
      {kSupplierBook, "Lieferant", "Ersatzteildienst", "Gartenteile GmbH", "bestellung@gartenteile.example"},
      {kDealerBook, "H\xE4ndler", "Maier", "Maier Motorgeraete", "maier@haendler.example"},
      {kCustomerBook, "Kunde", "Schmidt", "Gartenbau Schmidt", "schmidt@kunde.example"},
  };
  for (const Entered& address : addresses) {
    look = Look(choice);
    const SeenLine* button = ControlWithId(look, address.book);
    ASSERT_NE(button, nullptr) << look.Dump();
    EXPECT_TRUE(button->Has('e')) << "the book's button is greyed:\n" << look.Dump();
    ClickControl(choice, address.book);
    TopWindow book = WaitForDialog(address.caption);
    ASSERT_NE(book.handle, nullptr);
    WaitForLook(book, [](const SeenWindow& seen) { return !seen.Texts("menu").empty(); });
    ChooseMenu(book, {"Karteikarte"});
    for (const auto& [field, text] : {std::pair{kCardName, address.name}, std::pair{kCardCompany, address.company},
                                      std::pair{kCardMail, address.mail}}) {
      ASSERT_TRUE(ClickIntoField(book, field));
      desktop->Type(text);
    }
    system->Screenshot("card-" + std::to_string(address.book));
    ClickControl(book, kSaveNewCard);
    ClickButton(book, "\xC3\x9C" "bernehmen");
    ASSERT_TRUE(WaitUntilGone(book));
    WaitForText(choice, address.company);
  }
  system->Screenshot("addresses");
  ClickButton(choice, "OK");
  ASSERT_TRUE(WaitUntilGone(choice));

  ChooseMenu(orderList, {"Datei", "Als Mail senden..."});
  TopWindow box = WaitForBoxShowing("Die Bestellung wurde an das Mailprogramm \xC3\xBC" "bergeben.");
  ASSERT_NE(box.handle, nullptr);
  ClickButton(box, "OK");
  const std::string mail = Decoded(MailSent());
  EXPECT_NE(mail.find("to=bestellung@gartenteile.example"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Lieferant\r\nGartenteile GmbH\r\nErsatzteildienst\r\n"), std::string::npos) << mail;
  // The customer's e-mail is labelled as the address card labels it, not with a menu's words.
  EXPECT_NE(mail.find("Kunde\r\nGartenbau Schmidt\r\nSchmidt\r\nE-Mail : schmidt@kunde.example\r\n"),
            std::string::npos)
      << mail;
  EXPECT_EQ(mail.find("senden..."), std::string::npos) << mail;
}

// A part typed by its number in parts info shows its description, and the
// line ordered from there has it too.
TEST_F(SampleInstallationJourney, APartTypedByNumberShowsItsDescriptionAndOrdersWithIt) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  TopWindow orderList = ShowOrderList(viewer, "Ansicht", "Bestellliste", "VARNO 4 Bestellliste");
  ASSERT_NE(orderList.handle, nullptr);
  // The toolbar's parts-info button.
  const SeenWindow bar = WaitForLook(orderList, [](const SeenWindow& seen) {
    for (const auto& line : seen.Lines())
      if (line.kind == "tool" && line.id == kPartsInfoCommand) return true;
    return false;
  });
  const SeenLine* button = nullptr;
  for (const auto& line : bar.Lines())
    if (line.kind == "tool" && line.id == kPartsInfoCommand) button = &line;
  ASSERT_NE(button, nullptr) << bar.Dump();
  EXPECT_TRUE(button->Has('e')) << bar.Dump();
  Click(*button);
  TopWindow ask = WaitForDialog("Teile-Informationen");
  ASSERT_NE(ask.handle, nullptr);
  WaitForText(ask, "Teilenummer:");
  desktop->Type("RM-2002");
  ClickButton(ask, "OK");
  TopWindow info = layer::testing::WaitForWindow([&](const TopWindow& window) {
    return window.handle != ask.handle && window.title == "Teile-Informationen";
  });
  ASSERT_NE(info.handle, nullptr) << "no parts-info window, or one without its caption";
  SeenWindow look = WaitForText(info, "Z\xC3\xBCndkerze");
  ExpectAllLabelled(look, "the parts-info window");
  system->Screenshot("parts-info");
  ClickButton(info, "Bestellen");
  ASSERT_TRUE(WaitUntilGone(info));
  look = WaitForText(orderList, "RM-2002");
  EXPECT_TRUE(look.Shows("Z\xC3\xBCndkerze")) << look.Dump();
  system->Screenshot("ordered");
}

// The delivery date in the program language's form: typed so, refused
// otherwise with the form named, and printed so beside the order's date.
struct DateLanguage {
  const char* name;
  const char* code;
  const char* title;
  std::vector<std::string> orderData;
  const char* orderDataCaption;
  std::vector<std::string> print;
  const char* wrong;
  const char* right;
  const char* refusal;
  const char* dateForm;  // strftime's
};
const DateLanguage kGerman{"German", "D", "VARNO 4 Bestellliste", {"Bearbeiten", "Bestelldaten..."}, "Bestelldaten",
                           {"Datei", "Drucken..."}, "12/20/2026", "20.12.2026",
                           "Der Liefertermin ist kein g\xC3\xBCltiges Datum. Bitte in der Form TT.MM.JJJJ eingeben.",
                           "%d.%m.%Y"};
const DateLanguage kEnglish{"English", "GB", "VARNO 4 order list", {"Edit", "Order data..."}, "Order data",
                            {"File", "Print..."}, "12/20/2026", "20/12/2026",
                            "The delivery date is not a valid date. Please enter it as DD/MM/YYYY.", "%d/%m/%Y"};

class DeliveryDateJourney : public SampleInstallationJourney, public ::testing::WithParamInterface<DateLanguage> {};

TEST_P(DeliveryDateJourney, IsTypedAndPrintedInTheProgramLanguagesForm) {
  if (!layer::testing::PdfFile::ToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  const DateLanguage& language = GetParam();
  TopWindow viewer = StartViewerInLanguage(language.code);
  ASSERT_NE(viewer.handle, nullptr);
  const bool german = std::string(language.code) == "D";
  TopWindow orderList = ShowOrderList(viewer, german ? "Ansicht" : "View", german ? "Bestellliste" : "Order list",
                                      language.title);
  ASSERT_NE(orderList.handle, nullptr);
  ChooseMenu(orderList, language.orderData);
  TopWindow dialog = WaitForDialog(language.orderDataCaption);
  ASSERT_NE(dialog.handle, nullptr);
  const SeenWindow look = WaitForText(dialog, "OK");
  const SeenLine* date = ControlWithId(look, kDeliveryDate);
  ASSERT_NE(date, nullptr) << look.Dump();
  Click(*date);
  desktop->Type(language.wrong);
  ClickButton(dialog, "OK");
  TopWindow refusal = WaitForBoxShowing(language.refusal);
  ASSERT_NE(refusal.handle, nullptr);
  system->Screenshot("refused");
  ClickButton(refusal, "OK");
  ASSERT_TRUE(WaitUntilGone(refusal));
  Click(*date);
  desktop->Key("ctrl+a");
  desktop->Type(language.right);
  ClickButton(dialog, "OK");
  ASSERT_TRUE(WaitUntilGone(dialog)) << "the date " << language.right << " is refused";

  // Printed to the PDF printer's file, named in the save dialog.
  ChooseMenu(orderList, language.print);
  TopWindow print = layer::testing::WaitForWindow([](const TopWindow& window) {
    return window.title == "Drucken" || window.title == "Print";
  });
  ASSERT_NE(print.handle, nullptr);
  ClickButton(print, "OK");
  const fs::path chosen = fs::path(system->Home()) / "bestellung.pdf";
  ASSERT_TRUE(layer::testing::WaitUntil([&] {
    for (const std::string& title : desktop->ManagedTitles())
      if (title == "Save Print Output As" || title == "Druckausgabe speichern unter") return true;
    return false;
  }));
  desktop->Key("ctrl+a");
  desktop->Type(chosen.string());
  desktop->Key("Return");
  ASSERT_TRUE(layer::testing::WaitUntil([&] { return fs::exists(chosen) && fs::file_size(chosen) > 0; }));
  layer::testing::PdfFile pdf(chosen.string());
  std::string text;
  for (int page = 1; page <= pdf.Pages(); ++page) text += pdf.Text(page);
  char today[16] = {};
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, language.dateForm, std::localtime(&now));
  EXPECT_NE(text.find(language.right), std::string::npos) << text;
  EXPECT_NE(text.find(today), std::string::npos) << today << " in\n" << text;
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, DeliveryDateJourney, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy of the installation that lacks one of its files: what a person
// reads about it, once.
struct Damage {
  const char* name;
  const char* removed;  // in the installation's folder
  const char* said;     // a part of what a box says
};

class DamagedInstallationJourney : public SampleInstallationJourney, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedInstallationJourney, NamesWhatIsMissing) {
  const Damage& damage = GetParam();
  ASSERT_TRUE(fs::remove(Installed(damage.removed))) << damage.removed;
  ASSERT_TRUE(system->StartViewer());
  const std::string removed = fs::path(damage.removed).filename().string();
  const bool orderListAsked = removed == "preise.ddm";
  if (orderListAsked) {
    TopWindow viewer = system->WaitForViewer();
    ASSERT_NE(viewer.handle, nullptr) << system->ViewerErrors();
    ChooseMenu(viewer, {"Ansicht", "Bestellliste"});
  }
  TopWindow box = WaitForBoxShowing(damage.said);
  ASSERT_NE(box.handle, nullptr) << system->ViewerErrors();
  const SeenWindow look = Look(box);
  ExpectAllLabelled(look, "the box");
  if (removed != "protocol") {
    EXPECT_NE(TextContaining(box, removed), "") << "the box does not name " << removed;
  }
  system->Screenshot("box");
  ClickButton(box, removed == "protocol" ? "Schlie\xC3\x9F" "en" : "OK");
  ASSERT_TRUE(WaitUntilGone(box));
  TopWindow viewer = system->WaitForViewer();
  ASSERT_NE(viewer.handle, nullptr) << "the viewer does not go on:\n" << system->ViewerErrors();
  if (removed == "protocol") {
    // The order list that the installation names is not there: asking for it says so, once.
    ChooseMenu(viewer, {"Ansicht", "Bestellliste"});
    TopWindow unreachable = WaitForBoxShowing("Die Bestellliste ist nicht erreichbar");
    ASSERT_NE(unreachable.handle, nullptr);
    system->Screenshot("unreachable");
    ClickButton(unreachable, "Schlie\xC3\x9F" "en");
    EXPECT_TRUE(WaitUntilGone(unreachable));
  }
  // Named once: nothing more comes up.
  system->Screenshot("after");
  for (const auto& window : layer::testing::TopWindows())
    EXPECT_FALSE(window.visible && window.className == "#32770" && ShowsPart(layer::testing::Look(window.handle), damage.said))
        << "the box came again: " << window.title;
}

INSTANTIATE_TEST_SUITE_P(
    , DamagedInstallationJourney,
    ::testing::Values(Damage{"MessageTable", "data/meldungen.dud", "The message file"},
                      Damage{"DataTexts", "data/texte.dud", "Textdatei"},
                      Damage{"PriceDatabase", "protokoll/preise.ddm", "Preisdatei"},
                      Damage{"OrderListProgram", "protokoll/protocol",
                             "Fehler 310: Die Bestellliste kann nicht gestartet werden"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::sample_installation_journey
