// The order list's dialogs by the keyboard alone, in German and in English,
// each on a desktop of its language: a person lights a line of the list,
// goes to one of the desktop's save dialogs (Export as a text file,
// cancelled or answered with a name; a print to the PDF file) or to the
// order list's own Save as, and the next arrow key moves the lit line on at
// once. "No" to the question whether a file is to be replaced brings the
// desktop's dialog back as the person left it: Return there asks again for
// the file the person chose. A folder's name typed there opens the folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Journey.h"
#include "win32/Codepage.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::order_list_dialogs_journey {
namespace {

namespace fs = std::filesystem;

// What a person types and reads in one program language (texts in UTF-8).
struct Language {
  const char* name;
  const char* code;    // the viewer's program and data language
  const char* locale;  // the desktop's
  const char* viewerViewKeys;  // opens the viewer's View menu
  const char* orderListKey;    // its entry that shows the order list
  const char* title;
  const char* insertLine;       // the caption of the dialog that inserts a line
  const char* exportKeys[3];    // File, Export, As a text file
  const char* saveAsKeys[2];    // File, Save as
  const char* saveAsCaption;    // of the order list's own dialog
  const char* exportCaption;    // of the desktop's dialog that asks where the text goes
  const char* printCaption;     // of the desktop's dialog that asks where the print goes
  const char* replaceQuestion;  // a part of the question whether a file is replaced
};

const Language kGerman{"German",
                       "D",
                       "LANG=de_DE.UTF-8",
                       "alt+a",
                       "b",
                       "VARNO 4 Bestellliste",
                       "Position einf\xC3\xBCgen",
                       {"alt+d", "e", "t"},
                       {"alt+d", "u"},
                       "Speichern unter",
                       "Speichern unter",
                       "Druckausgabe speichern unter",
                       "existiert bereits"};
const Language kEnglish{"English",
                        "GB",
                        "LANG=en_US.UTF-8",
                        "alt+v",
                        "o",
                        "VARNO 4 order list",
                        "Insert line",
                        {"alt+f", "e", "t"},
                        {"alt+f", "a"},
                        "Save as",
                        "Save As",
                        "Save Print Output As",
                        "already exists"};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// The ways a person leaves the list for a dialog and comes back to it.
enum class Away {
  kExportCancelled,  // the desktop's dialog of Export as a text file, closed by Escape
  kExportWritten,    // the same, answered with a name by Return
  kPrintedToPdf,     // the print dialog and the desktop's dialog of the PDF file, both by Return
  kOwnSaveAs,        // the order list's own Save as, closed by Escape
};

const char* Named(Away away) {
  switch (away) {
    case Away::kExportCancelled: return "the export's dialog, cancelled";
    case Away::kExportWritten: return "the export's dialog, answered with a name";
    case Away::kPrintedToPdf: return "a print to the PDF file";
    case Away::kOwnSaveAs: return "the order list's own Save as";
  }
  return "";
}

// The line of the list drawn lit (its index), -1 when none is.
int LitLine(const SeenWindow& look) {
  for (const SeenLine& line : look.Lines())
    if (line.kind == "row" && line.Has('s')) return std::stoi(line.key);
  return -1;
}

class OrderListDialogsJourney : public Journey, public ::testing::WithParamInterface<Language> {
 protected:
  const Language& Speaks() const { return GetParam(); }

  // The viewer started in the language on a desktop of that language, and
  // the order list shown by the viewer's keys, with two lines inserted by
  // its own; null when it did not come.
  TopWindow OrderListWithTwoLines() {
    const Language& language = Speaks();
    TopWindow viewer = StartViewerInLanguage(language.code, {language.locale});
    if (!viewer.handle) return {};
    desktop->Key(language.viewerViewKeys);
    WaitForOpenMenu();
    desktop->Key(language.orderListKey);
    TopWindow orderList = WaitForDialog(Latin1(language.title));
    if (!orderList.handle) return {};
    for (const char* part : {"RM-1001", "RM-1002"}) {
      EXPECT_TRUE(ComesOnTopAndActive(orderList)) << Stacking();
      desktop->Key("Insert");
      TopWindow insert = WaitForDialog(Latin1(language.insertLine));
      if (!insert.handle) return {};
      WaitForText(insert, "OK");
      desktop->Type(part);
      desktop->Key("Tab");
      desktop->Type("2");
      desktop->Key("Return");
      EXPECT_TRUE(WaitUntilGone(insert));
    }
    if (!layer::testing::WaitUntil([&] { return OrderLineCount(orderList) == 2; })) return {};
    return orderList;
  }

  // The lit line becomes one (waited for); the line lit.
  int LitLineBecomes(const TopWindow& orderList, int line) const {
    int lit = -1;
    layer::testing::WaitUntil([&] { return (lit = LitLine(Look(orderList))) == line; });
    return lit;
  }

  // Whether the desktop gives a window of a title its keyboard (waited for).
  bool KeyboardGoesTo(const std::string& title) {
    return layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title == title; });
  }

  void TypeKeys(const std::vector<const char*>& keys) {
    for (const char* key : keys) desktop->Key(key);
  }

  // File > Export > As a text file: the desktop's dialog, with the keyboard.
  void OpenExportDialog() {
    const Language& language = Speaks();
    TypeKeys({std::begin(language.exportKeys), std::end(language.exportKeys)});
    ASSERT_TRUE(KeyboardGoesTo(language.exportCaption))
        << "the export's dialog did not get the keyboard; it is with \"" << desktop->KeyboardWindow().title << "\"";
    system->Screenshot("export-dialog");
  }

  // Ctrl+P, and Return in the printer's dialog: the desktop's dialog that
  // asks where the PDF file goes, with the keyboard.
  void OpenPrintSaveDialog() {
    const Language& language = Speaks();
    desktop->Key("ctrl+p");
    TopWindow printer = layer::testing::WaitForWindow([](const TopWindow& window) {
      const SeenWindow seen = layer::testing::Look(window.handle);
      return window.visible && (seen.Shows("Ausgabe in &Datei umleiten") || seen.Shows("Print to fi&le"));
    });
    ASSERT_NE(printer.handle, nullptr) << "Ctrl+P opened no printer's dialog";
    ASSERT_TRUE(KeyboardGoesTo(layer::Cp1252ToUtf8(printer.title))) << "the printer's dialog did not get the keyboard";
    desktop->Key("Return");
    ASSERT_TRUE(KeyboardGoesTo(language.printCaption))
        << "Return in the printer's dialog brought no \"" << language.printCaption << "\" with the keyboard";
    system->Screenshot("print-dialog");
  }

  // Types a path into the desktop's dialog's name field, over what it holds.
  void TypePath(const fs::path& path) {
    desktop->Key("ctrl+a");
    desktop->Type(path.string());
  }

  fs::path Documents() const { return fs::path(system->Home()) / "Documents"; }

  static std::size_t FilesIn(const fs::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator each(folder, error), end; !error && each != end; each.increment(error)) ++count;
    return count;
  }

  // The order list's question whether a file is replaced (waited for).
  TopWindow ReplaceQuestion(const TopWindow& orderList) {
    return layer::testing::WaitForWindow([&](const TopWindow& window) {
      return window.visible && window.processId == orderList.processId && window.className == "#32770" &&
             Look(window).FindContaining("text", Speaks().replaceQuestion) != nullptr;
    });
  }

  // Leaves the list for a dialog one way and comes back to it by keys.
  void GoAwayAndBack(Away away) {
    const Language& language = Speaks();
    switch (away) {
      case Away::kExportCancelled:
        OpenExportDialog();
        if (HasFatalFailure()) return;
        desktop->Key("Escape");
        return;
      case Away::kExportWritten: {
        OpenExportDialog();
        if (HasFatalFailure()) return;
        const fs::path written = fs::path(system->Home()) / "Liste.txt";
        TypePath(written);
        desktop->Key("Return");
        EXPECT_TRUE(layer::testing::WaitUntil([&] { return fs::exists(written) && fs::file_size(written) > 0; }))
            << "the export wrote no " << written;
        return;
      }
      case Away::kPrintedToPdf: {
        const std::size_t before = FilesIn(Documents());
        OpenPrintSaveDialog();
        if (HasFatalFailure()) return;
        desktop->Key("Return");
        EXPECT_TRUE(layer::testing::WaitUntil([&] { return FilesIn(Documents()) > before; }))
            << "the order was not printed to a file";
        EXPECT_TRUE(PrintEnded()) << "the print did not end";
        return;
      }
      case Away::kOwnSaveAs: {
        TypeKeys({std::begin(language.saveAsKeys), std::end(language.saveAsKeys)});
        TopWindow saveAs = WaitForDialog(Latin1(language.saveAsCaption));
        ASSERT_NE(saveAs.handle, nullptr);
        ASSERT_TRUE(KeyboardGoesTo(language.saveAsCaption)) << "its Save as did not get the keyboard";
        desktop->Key("Escape");
        EXPECT_TRUE(WaitUntilGone(saveAs));
        return;
      }
    }
  }

  // The order list in front again, the next arrow key moves the lit line
  // from one line to the other; a key that went astray is reported with
  // the way back before it, and the person clicks the line to go on, so
  // that each way back is judged on its own. The line lit after.
  int ArrowMovesTheLitLine(const TopWindow& orderList, int line, const std::string& way) {
    EXPECT_TRUE(ComesOnTopAndActive(orderList)) << "the order list did not come back to the front after " << way
                                                << ":\n" << Stacking();
    const int next = 1 - line;
    const std::string key = next > line ? "Down" : "Up";
    desktop->Key(key);
    const int lit = LitLineBecomes(orderList, next);
    EXPECT_EQ(lit, next) << key << " after " << way << " did not move the lit line from line " << line + 1 << " ("
                         << system->Screenshot("lost-after-" + way) << "):\n" << Look(orderList).Dump();
    if (lit == next) return next;
    const SeenWindow look = Look(orderList);
    for (const SeenLine& row : look.Lines())
      if (row.kind == "row" && row.key == std::to_string(next)) Click(row);
    return LitLineBecomes(orderList, next);
  }
};

// After each way back the next arrow key moves the lit line, Up and Down in
// turn between the two lines.
TEST_P(OrderListDialogsJourney, TheListHasTheKeysAgainAsEachDialogCloses) {
  TopWindow orderList = OrderListWithTwoLines();
  ASSERT_NE(orderList.handle, nullptr);
  int line = LitLineBecomes(orderList, 1);
  ASSERT_EQ(line, 1) << "the second line is not lit after it was inserted:\n" << Look(orderList).Dump();
  system->Screenshot("two-lines");
  for (Away away : {Away::kOwnSaveAs, Away::kExportCancelled, Away::kExportWritten, Away::kPrintedToPdf}) {
    const std::string way = Named(away);
    SCOPED_TRACE(way);
    GoAwayAndBack(away);
    if (HasFatalFailure()) return;
    const int lit = ArrowMovesTheLitLine(orderList, line, way);
    ASSERT_EQ(lit, 1 - line) << "a click did not light the line either";
    line = lit;
  }
  system->Screenshot("done");
}

// The path of another folder's file typed into the export's dialog, "No"
// to replacing it: the dialog is back as the person left it, and Return
// there asks again for that file, which "Yes" then replaces.
TEST_P(OrderListDialogsJourney, NoToReplacingAFileBringsTheDialogBackAsThePersonLeftIt) {
  const Language& language = Speaks();
  const fs::path other = fs::path(system->Home()) / "Listen";
  fs::create_directories(other);
  const fs::path chosen = other / "a.txt";
  std::ofstream(chosen) << "alt";
  TopWindow orderList = OrderListWithTwoLines();
  ASSERT_NE(orderList.handle, nullptr);
  ASSERT_TRUE(ComesOnTopAndActive(orderList)) << Stacking();

  OpenExportDialog();
  if (HasFatalFailure()) return;
  TypePath(chosen);
  desktop->Key("Return");
  TopWindow question = ReplaceQuestion(orderList);
  ASSERT_NE(question.handle, nullptr) << "Return asked nothing about " << chosen;
  system->Screenshot("question");
  desktop->Key("n");  // its button "No"
  ASSERT_TRUE(WaitUntilGone(question)) << "\"n\" did not answer the question";
  ASSERT_TRUE(KeyboardGoesTo(language.exportCaption))
      << "the export's dialog did not come back with the keyboard; it is with \"" << desktop->KeyboardWindow().title << "\"";
  system->Screenshot("dialog-back");

  desktop->Key("Return");
  question = ReplaceQuestion(orderList);
  ASSERT_NE(question.handle, nullptr) << "Return in the dialog that came back asked nothing about " << chosen;
  EXPECT_NE(Look(question).FindContaining("text", chosen.string()), nullptr) << Look(question).Dump();
  desktop->Key("Return");  // its first button, "Yes"
  EXPECT_TRUE(WaitUntilGone(question)) << "Return did not answer the question";
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return FileText(chosen.string()).find("RM-1002") != std::string::npos; }))
      << chosen << " holds \"" << FileText(chosen.string()) << "\"";
  EXPECT_FALSE(fs::exists(fs::path(system->Folder()) / "protokoll" / "a.txt")) << "a.txt went where the dialog began";
  int line = LitLineBecomes(orderList, 1);
  ASSERT_EQ(line, 1);
  ArrowMovesTheLitLine(orderList, line, "the export's dialog that came back");
}

// A folder's name, or a path to one, typed into the desktop's dialog and
// confirmed by Return opens that folder, as the platform's dialog does: the
// print's PDF file and the exported text go where the person went, no file
// is named as a folder, and a folder that only the program's working folder
// holds is no folder to open elsewhere.
TEST_P(OrderListDialogsJourney, AFoldersNameTypedIntoTheDesktopsDialogOpensTheFolder) {
  const fs::path deeper = Documents() / "other" / "deeper";
  fs::create_directories(deeper);
  const fs::path overview = Documents() / "\xC3\x9C" "bersicht 2";
  fs::create_directories(overview / "other");
  // The order list's working folder is its own, where its program lies.
  const fs::path working = fs::path(system->Folder()) / "protokoll" / "Arbeit";
  fs::create_directories(working);
  TopWindow orderList = OrderListWithTwoLines();
  ASSERT_NE(orderList.handle, nullptr);
  desktop->GiveKeys({"Udiaeresis"});
  const auto typeAndConfirm = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      TypePath(name);
      desktop->Key("Return");
    }
  };

  ASSERT_TRUE(ComesOnTopAndActive(orderList)) << Stacking();
  OpenPrintSaveDialog();
  if (HasFatalFailure()) return;
  typeAndConfirm({"other", "deeper", "Liste"});
  const fs::path printed = deeper / "Liste.pdf";
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return fs::exists(printed) && fs::file_size(printed) > 0; }))
      << "the order was not printed to " << printed << " (" << system->Screenshot("print-not-there") << ")";
  EXPECT_TRUE(PrintEnded()) << "the print did not end";
  EXPECT_FALSE(fs::exists(Documents() / "other.pdf"));
  EXPECT_FALSE(fs::exists(Documents() / "other" / "deeper.pdf"));

  ASSERT_TRUE(ComesOnTopAndActive(orderList)) << Stacking();
  OpenExportDialog();
  if (HasFatalFailure()) return;
  typeAndConfirm({overview.string(), "other", "Arbeit"});
  const fs::path exported = overview / "other" / "Arbeit.TXT";
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return FileText(exported.string()).find("RM-1002") != std::string::npos; }))
      << "the order was not exported to " << exported << " (" << system->Screenshot("export-not-there") << ")";
  EXPECT_FALSE(fs::exists(overview / "other.TXT"));
  EXPECT_EQ(FilesIn(working), 0u);
  ArrowMovesTheLitLine(orderList, LitLineBecomes(orderList, 1), "the dialogs that opened folders");
}

INSTANTIATE_TEST_SUITE_P(OrderListDialogsJourney, OrderListDialogsJourney, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::order_list_dialogs_journey
