// The desktop's file dialog, on a German X desktop of the test's own: its
// labels, buttons and columns speak the language of the thread that shows
// it, German or English, also when the thread changes its language between
// two dialogs; in a GNOME session too, where Qt would show GTK's dialog,
// which speaks the desktop's language. The test entry names the session
// (XDG_CURRENT_DESKTOP).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "qt/GuiApplication.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/XDesktop.h"
#include "win32/DesktopIntegration.h"
#include "win32/Locale.h"

namespace {

// What a person reads in the dialog, its mnemonics' marks left out.
struct Seen {
  bool qtsOwn = false;  // Qt's dialog is on the screen, not one it stands in for
  std::vector<std::string> labels;
  std::vector<std::string> buttons;
  std::vector<std::string> columns;
};

std::string Read(QString text) { return text.remove('&').toStdString(); }

Seen Look(QFileDialog& dialog) {
  Seen seen;
  seen.qtsOwn = dialog.isVisible() && !dialog.testAttribute(Qt::WA_DontShowOnScreen);
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (!label->text().isEmpty()) seen.labels.push_back(Read(label->text()));
  for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
    for (QAbstractButton* button : box->buttons()) seen.buttons.push_back(Read(button->text()));
  for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
    QAbstractItemModel* model = view->model();
    for (int column = 0; model && column < model->columnCount(); ++column)
      seen.columns.push_back(Read(model->headerData(column, Qt::Horizontal).toString()));
  }
  return seen;
}

// Shows the save dialog for the calling thread and reads it once it is on
// the screen; Cancel closes it.
Seen ShowAndRead(const std::string& folder) {
  Seen seen;
  QTimer look;
  const auto end = std::chrono::steady_clock::now() + layer::testing::kPatience;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    const bool late = std::chrono::steady_clock::now() > end;
    if (!dialog || (!dialog->isVisible() && !late)) return;
    seen = Look(*dialog);
    dialog->reject();
  });
  look.start(50);
  layer::DesktopFileChoice choice;
  choice.save = true;
  choice.title = "Druckausgabe speichern unter";
  choice.filters = "PDF (*.pdf *.PDF)\n";
  choice.folder = folder;
  choice.name = "Motor.pdf";
  std::string chosen;
  EXPECT_FALSE(layer::ShowDesktopFileDialog(choice, chosen)) << "cancelled";
  return seen;
}

struct Language {
  const char* name;
  LANGID id;
  std::vector<std::string> labels;
  std::vector<std::string> buttons;
  std::vector<std::string> columns;
};

const Language kGerman{"German",
                       MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
                       {"Suchen in:", "Dateiname:", "Dateien des Typs:"},
                       {"Speichern", "Abbrechen"},
                       {"Name", "Gr\xC3\xB6\xC3\x9F" "e", "Typ", "\xC3\x84nderungsdatum"}};
const Language kEnglish{"English",
                        MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
                        {"Look in:", "File name:", "Files of type:"},
                        {"Save", "Cancel"},
                        {"Name", "Size", "Type", "Date Modified"}};

}  // namespace

TEST(DesktopFileDialogOnX, ItSpeaksTheLanguageOfTheThreadThatShowsIt) {
  if (!std::getenv("VARNO_DESKTOP_DIALOG_TESTS"))
    GTEST_SKIP() << "runs in a test entry of its own, in a process of its own (VARNO_DESKTOP_DIALOG_TESTS)";
  layer::testing::XDesktop desktop(1024, 768);
  if (!desktop.Running()) GTEST_SKIP() << "no desktop: " << desktop.Problem();
  // A German desktop; the program's language is the thread's.
  setenv("DISPLAY", desktop.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  unsetenv("QT_QPA_PLATFORMTHEME");
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  ASSERT_TRUE(layer::EnsureGuiApplication());
  ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
  layer::testing::TempFolder folder;
  folder.Write("Motor.pdf", "%PDF");

  for (const Language* language : {&kGerman, &kEnglish, &kGerman, &kEnglish}) {
    SCOPED_TRACE(language->name);
    SetThreadUILanguage(language->id);
    const Seen seen = ShowAndRead(folder / "");
    EXPECT_TRUE(seen.qtsOwn) << "the dialog on the screen is not Qt's own";
    EXPECT_EQ(seen.labels, language->labels);
    EXPECT_EQ(seen.buttons, language->buttons);
    EXPECT_EQ(seen.columns, language->columns);
  }
  SetThreadUILanguage(0);
}
