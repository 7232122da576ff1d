// The desktop's file dialog on a German X desktop of the test's own, three
// screens side by side. Its labels, buttons and columns speak the language
// of the thread that shows it, German or English, also when the thread
// changes its language between two dialogs; in a GNOME session too, where
// Qt would show GTK's dialog, which speaks the desktop's language. It behaves
// as one of the program's own windows: it opens on the screen of the window
// it was asked from, wherever the pointer rests, kept above that window;
// Return gives the name it shows, and a key typed right after goes to that
// window, not into the closed dialog's field; a folder's name or path typed
// and confirmed opens that folder. The test entry names the session
// (XDG_CURRENT_DESKTOP).
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "qt/GuiApplication.h"
#include "qt/HostedWindows.h"
#include "testing/PumpUntil.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/XDesktop.h"
#include "win32/DesktopIntegration.h"
#include "win32/Locale.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

constexpr const char* kTitle = "Druckausgabe speichern unter";

const std::vector<layer::testing::ScreenPlace> kThreeScreens{
    {0, 0, 1024, 768}, {1024, 0, 1024, 768}, {2048, 0, 1024, 768}};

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

// The characters the owner's window was typed.
std::string typedAtOwner;

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) typedAtOwner += static_cast<char>(wParam);
  return DefWindowProc(window, message, wParam, lParam);
}

// The desktop, with Qt started there once for all cases, in a process of
// its own; it ends with the process.
layer::testing::XDesktop& TheDesktop() {
  static const std::unique_ptr<layer::testing::XDesktop> desktop = [] {
    auto started = std::make_unique<layer::testing::XDesktop>(kThreeScreens);
    if (!started->Running()) return started;
    // A German desktop; the program's language is the thread's.
    setenv("DISPLAY", started->Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("QT_QPA_PLATFORMTHEME");
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    layer::EnsureGuiApplication();
    return started;
  }();
  return *desktop;
}

class DesktopFileDialogOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("VARNO_DESKTOP_DIALOG_TESTS"))
      GTEST_SKIP() << "runs in a test entry of its own, in a process of its own (VARNO_DESKTOP_DIALOG_TESTS)";
    desktop = &TheDesktop();
    if (!desktop->Running()) GTEST_SKIP() << "no desktop: " << desktop->Problem();
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    typedAtOwner.clear();
  }
  void TearDown() override {
    if (owner) DestroyWindow(owner);
    layer::PumpUntilIdle();
  }

  // A window of the program's at a place, shown and active: the one the dialog is asked from.
  void ShowOwner(const RECT& place) {
    WNDCLASSA ownerClass{};
    ownerClass.lpfnWndProc = OwnerProcedure;
    ownerClass.lpszClassName = "DialogOwner";
    ownerClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&ownerClass);
    owner = CreateWindowEx(0, "DialogOwner", "Besitzer", WS_OVERLAPPEDWINDOW, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    SetForegroundWindow(owner);
    ASSERT_TRUE(layer::testing::PumpUntil([&] { return desktop->KeyboardWindow().title == "Besitzer"; }))
        << "the owner did not get the keyboard";
  }

  // The owner's window on the desktop.
  unsigned long OwnersNativeWindow() const {
    QWidget* widget = layer::WidgetShowing(owner);
    return widget ? static_cast<unsigned long>(widget->winId()) : 0;
  }

  // The save dialog that the desktop shows, or one with id 0.
  layer::testing::DesktopWindow ShownDialog() const {
    for (const layer::testing::DesktopWindow& window : desktop->StackedWindows())
      if (window.title == kTitle) return window;
    return {};
  }

  // The window manager has framed the dialog the desktop shows and placed
  // the frame round it (a frame in the making is 1x1 at the screen's
  // corner); frame is that frame.
  bool Framed(const layer::testing::DesktopWindow& shown, layer::testing::DesktopWindow& frame) const {
    frame = shown.id ? desktop->FrameOf(shown.id) : layer::testing::DesktopWindow{};
    return shown.id != 0 && frame.id != shown.id && frame.width >= shown.width && frame.height >= shown.height;
  }

  // The dialog stands where the window manager placed it, and Qt knows so.
  bool Placed(const QFileDialog& dialog) const {
    const layer::testing::DesktopWindow shown = ShownDialog();
    layer::testing::DesktopWindow frame;
    return Framed(shown, frame) && dialog.geometry().topLeft() == QPoint(shown.x, shown.y);
  }

  // Shows the save dialog for Motor.pdf in the folder, asked from the owner
  // (if any), and hands it, each time Qt's thread looks at its events while
  // the dialog shows, to step until step says it is done with it; a dialog
  // still shown long after is cancelled. Whether the person chose; the path
  // chosen.
  bool Show(const std::function<bool(QFileDialog&)>& step, std::string& chosen,
            const std::function<bool(const std::string&)>& accepts = {}) {
    QTimer look;
    bool done = false;
    const auto end = std::chrono::steady_clock::now() + layer::testing::kPatience;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      if (!done) done = step(*dialog);
      if (dialog->isVisible() && std::chrono::steady_clock::now() > end) dialog->reject();
    });
    look.start(20);
    layer::DesktopFileChoice choice;
    choice.save = saving;
    choice.mustExist = !saving;
    choice.owner = owner;
    choice.title = kTitle;
    choice.filters = "PDF (*.pdf *.PDF)\nAlle Dateien (*)\n";
    choice.folder = folder / start;
    choice.name = "Motor.pdf";
    choice.defaultSuffix = "pdf";
    choice.accepts = accepts;
    return layer::ShowDesktopFileDialog(choice, chosen);
  }

  // Reads the dialog once it is on the screen, then cancels it.
  Seen ShowAndRead() {
    Seen seen;
    const auto end = std::chrono::steady_clock::now() + layer::testing::kPatience;
    std::string chosen;
    EXPECT_FALSE(Show(
        [&](QFileDialog& dialog) {
          if (ShownDialog().id == 0 && std::chrono::steady_clock::now() < end) return false;
          seen = Look(dialog);
          dialog.reject();
          return true;
        },
        chosen))
        << "cancelled";
    return seen;
  }

  layer::testing::XDesktop* desktop = nullptr;
  layer::testing::TempFolder folder;
  bool saving = true;  // a save dialog, else one that opens an existing file
  std::string start;   // the folder the dialog shows first, in folder
  HWND owner = nullptr;
};

TEST_F(DesktopFileDialogOnX, ItSpeaksTheLanguageOfTheThreadThatShowsIt) {
  folder.Write("Motor.pdf", "%PDF");
  for (const Language* language : {&kGerman, &kEnglish, &kGerman, &kEnglish}) {
    SCOPED_TRACE(language->name);
    SetThreadUILanguage(language->id);
    const Seen seen = ShowAndRead();
    EXPECT_TRUE(seen.qtsOwn) << "the dialog on the screen is not Qt's own";
    EXPECT_EQ(seen.labels, language->labels);
    EXPECT_EQ(seen.buttons, language->buttons);
    EXPECT_EQ(seen.columns, language->columns);
  }
  SetThreadUILanguage(0);
}

// Return and the next key reach the X server together, before Qt reads
// either: Qt hands the dialog both before its loop ends. The name proposed
// is a new file's, as a print proposes one.
TEST_F(DesktopFileDialogOnX, ReturnGivesTheNameShownAndTheNextKeyGoesToTheOwner) {
  ASSERT_NO_FATAL_FAILURE(ShowOwner(RECT{1200, 100, 1900, 600}));
  std::string chosen, keyboard;
  const bool answered = Show(
      [&](QFileDialog&) {
        keyboard = desktop->KeyboardWindow().title;
        if (keyboard != kTitle) return false;
        desktop->KeysInOneGo({"Return", "x"});
        return true;
      },
      chosen);
  EXPECT_TRUE(answered) << "the keyboard stayed with \"" << keyboard << "\"";
  EXPECT_EQ(chosen, folder / "Motor.pdf");
  EXPECT_TRUE(layer::testing::PumpUntil([] { return typedAtOwner == "x"; }))
      << "the owner was typed \"" << typedAtOwner << "\"";
}

// What the dialog shows of the person's choice.
struct Left {
  std::string folder;
  std::string name;
  std::string type;
  QRect place;
  bool operator==(const Left&) const = default;
};

void PrintTo(const Left& left, std::ostream* out) {
  *out << left.folder << " | " << left.name << " | " << left.type << " | " << left.place.x() << "," << left.place.y();
}

Left AsLeft(QFileDialog& dialog) {
  QLineEdit* field = dialog.findChild<QLineEdit*>("fileNameEdit");
  return {dialog.directory().absolutePath().toStdString(), field ? field->text().toStdString() : std::string(),
          dialog.selectedNameFilter().toStdString(), dialog.geometry()};
}

// The program does not let the name stand that the person gave (the person
// would not replace the file): the dialog comes back as the person left
// it, in the folder they went to, with the name they typed and the type
// they chose, where it stood; then it gives the name that the program
// lets stand.
TEST_F(DesktopFileDialogOnX, ARefusedNameBringsTheDialogBackAsThePersonLeftIt) {
  ASSERT_NO_FATAL_FAILURE(ShowOwner(RECT{200, 100, 900, 600}));
  layer::testing::TempFolder other;
  other.Write("Motor.pdf", "%PDF");
  std::vector<std::string> asked;
  std::vector<Left> shown;
  std::string chosen;
  const bool answered = Show(
      [&](QFileDialog& dialog) {
        if (shown.size() > asked.size() || !Placed(dialog)) return false;
        if (shown.empty()) {
          dialog.setDirectory(QString::fromStdString(other.Path()));
          dialog.selectNameFilter("Alle Dateien (*)");
          dialog.selectFile("Motor.pdf");
        }
        shown.push_back(AsLeft(dialog));
        desktop->Key("Return");
        return shown.size() == 2;
      },
      chosen, [&](const std::string& path) {
        asked.push_back(path);
        return asked.size() > 1;
      });
  EXPECT_TRUE(answered);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], other / "Motor.pdf");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].folder, std::filesystem::canonical(other.Path()).string());
  EXPECT_EQ(shown[0].name, "Motor.pdf");
  EXPECT_EQ(shown[0].type, "Alle Dateien (*)");
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_EQ(chosen, other / "Motor.pdf");
}

const char* const kBlankFolder = "\xC3\x96rdner mit Blank";

// The dialog over a test's folder that holds the file Motor.pdf and the
// folders other/deeper, kBlankFolder (an umlaut and blanks), a.pdf and
// Heim/Post (Heim is the home folder); the program's working folder holds
// the folder Arbeit, which the test's folder lacks.
class DesktopFileDialogFoldersOnX : public DesktopFileDialogOnX {
 protected:
  void SetUp() override {
    DesktopFileDialogOnX::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder.Write("Motor.pdf", "%PDF");
    for (const std::string made : {"other/deeper", kBlankFolder, "a.pdf", "Heim/Post"})
      std::filesystem::create_directories(folder / made);
    std::filesystem::create_directories(working / "Arbeit");
    workingBefore = std::filesystem::current_path();
    std::filesystem::current_path(working.Path());
    const char* home = std::getenv("HOME");
    homeBefore = home ? std::optional<std::string>(home) : std::nullopt;
    setenv("HOME", (folder / "Heim").c_str(), 1);
    static const bool keysGiven = [this] {
      desktop->GiveKeys({"Odiaeresis"});
      return true;
    }();
    (void)keysGiven;
    ASSERT_NO_FATAL_FAILURE(ShowOwner(RECT{200, 100, 900, 600}));
  }
  void TearDown() override {
    if (!workingBefore.empty()) std::filesystem::current_path(workingBefore);
    if (homeBefore) setenv("HOME", homeBefore->c_str(), 1);
    else unsetenv("HOME");
    DesktopFileDialogOnX::TearDown();
  }

  // Where on the screen the middle of a part of a widget lies.
  static QPoint Middle(const QWidget& widget, const QRect& part) { return widget.mapToGlobal(part.center()); }

  // Clicks the row of a name in the list the dialog shows, once the list
  // shows it; whether it did.
  bool ClickRow(QFileDialog& dialog, const std::string& name) {
    QAbstractItemView* view = nullptr;
    for (auto* each : dialog.findChildren<QAbstractItemView*>())
      if ((each->objectName() == "listView" || each->objectName() == "treeView") && each->isVisible()) view = each;
    auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (!model) return false;
    const QRect row = view->visualRect(model->index(QString::fromStdString(folder / name)));
    if (row.isEmpty()) return false;
    const QPoint middle = Middle(*view->viewport(), row);
    desktop->Click(middle.x(), middle.y());
    return true;
  }

  layer::testing::TempFolder working;
  std::filesystem::path workingBefore;
  std::optional<std::string> homeBefore;
};

// A name typed into the dialog and confirmed by Return, and what the dialog
// does then: it opens a folder, or answers with a path.
struct TypedCase {
  const char* name;
  bool saving;
  const char* start;    // the folder the dialog shows first
  std::string typed;    // "{folder}" stands for the test's folder's path
  const char* opens;    // the folder the dialog shows then; null when it answers
  const char* answers;  // the path it answers with
};

void PrintTo(const TypedCase& typed, std::ostream* out) { *out << typed.name; }

class DesktopFileDialogTypedOnX : public DesktopFileDialogFoldersOnX, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(DesktopFileDialogTypedOnX, ATypedFoldersNameOpensItAndAFilesNameAnswers) {
  const TypedCase& typed = GetParam();
  saving = typed.saving;
  start = typed.start;
  std::string text = typed.typed;
  if (const std::size_t at = text.find("{folder}"); at != std::string::npos) text.replace(at, 8, folder.Path());
  bool sent = false;
  std::string first, shown, leftInField;
  std::string chosen;
  const bool answered = Show(
      [&](QFileDialog& dialog) {
        const std::string now = dialog.directory().absolutePath().toStdString();
        if (!sent) {
          if (desktop->KeyboardWindow().title != kTitle) return false;
          first = now;
          desktop->Key("ctrl+a");
          desktop->Type(text);
          desktop->Key("Return");
          sent = true;
          return false;
        }
        if (now == first) return false;
        shown = now;
        const QLineEdit* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        leftInField = field ? field->text().toStdString() : "(no field)";
        dialog.reject();
        return true;
      },
      chosen);
  if (typed.opens) {
    EXPECT_FALSE(answered) << "answered with " << chosen;
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(shown, folder / typed.opens, error))
        << "shows \"" << shown << "\", not " << typed.opens;
    EXPECT_EQ(leftInField, "") << "the opened folder's name field is not emptied for the file's name";
  } else {
    EXPECT_TRUE(answered) << "opened \"" << shown << "\"";
    EXPECT_EQ(chosen, folder / typed.answers);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DesktopFileDialogTypedOnX,
    ::testing::Values(
        TypedCase{"AFoldersName", true, "", "other", "other", nullptr},
        TypedCase{"APathToAFolder", true, "", "other/deeper", "other/deeper", nullptr},
        TypedCase{"APathUpwards", true, "other", std::string("../") + kBlankFolder, kBlankFolder, nullptr},
        TypedCase{"ANameWithAnUmlautAndBlanks", true, "", kBlankFolder, kBlankFolder, nullptr},
        TypedCase{"AnAbsolutePath", true, "other", "{folder}/other/deeper", "other/deeper", nullptr},
        TypedCase{"TheHomeFolder", true, "", "~", "Heim", nullptr},
        TypedCase{"APathInTheHomeFolder", true, "", "~/Post", "Heim/Post", nullptr},
        TypedCase{"AFolderNamedWithTheSuffix", true, "", "a.pdf", "a.pdf", nullptr},
        TypedCase{"ANameThatTheSuffixMakesAFolders", true, "", "a", "a.pdf", nullptr},
        TypedCase{"AFolderOfTheWorkingFolderOnly", true, "", "Arbeit", nullptr, "Arbeit.pdf"},
        TypedCase{"AFilesName", true, "", "Motor.pdf", nullptr, "Motor.pdf"},
        TypedCase{"AFilesNameWithoutTheSuffix", true, "", "Motor", nullptr, "Motor.pdf"},
        TypedCase{"ANewName", true, "other", "Neu", nullptr, "other/Neu.pdf"},
        TypedCase{"APathToANewFile", true, "", std::string(kBlankFolder) + "/Bericht 1", nullptr,
                  "\xC3\x96rdner mit Blank/Bericht 1.pdf"},
        TypedCase{"AFoldersNameToOpen", false, "", "other", "other", nullptr},
        TypedCase{"AFilesNameToOpenWithoutTheSuffix", false, "", "Motor", nullptr, "Motor.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder picked in the list, then the Save button clicked, or the name
// field clicked into, and then Return: the path the dialog answers with.
// The Save button opens the folder picked, as picking it left the name as
// it was; Return in the name field answers with the name it shows.
struct PickCase {
  const char* name;
  bool saveButton;      // the Save button is clicked, else the name field
  const char* answers;  // in the test's folder
};

void PrintTo(const PickCase& pick, std::ostream* out) { *out << pick.name; }

class DesktopFileDialogPickOnX : public DesktopFileDialogFoldersOnX, public ::testing::WithParamInterface<PickCase> {};

TEST_P(DesktopFileDialogPickOnX, AFolderPickedInTheListKeepsTheName) {
  const PickCase& pick = GetParam();
  const std::string other = folder / "other";
  int step = 0;
  std::string leftInField;
  std::string chosen;
  const bool answered = Show(
      [&](QFileDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!field || !save) return false;
        QWidget& clicked = pick.saveButton ? static_cast<QWidget&>(*save) : *field;
        switch (step) {
          case 0:
            if (desktop->KeyboardWindow().title != kTitle || !ClickRow(dialog, "other")) return false;
            break;
          case 1: {
            if (dialog.selectedFiles().value(0).toStdString() != other) return false;
            const QPoint middle = Middle(clicked, clicked.rect());
            desktop->Click(middle.x(), middle.y());
            break;
          }
          case 2:
            if (pick.saveButton ? dialog.directory().absolutePath().toStdString() != other : !field->hasFocus())
              return false;
            leftInField = field->text().toStdString();
            desktop->Key("Return");
            break;
        }
        return ++step == 3;
      },
      chosen);
  EXPECT_EQ(step, 3);
  EXPECT_EQ(leftInField, "Motor.pdf");
  EXPECT_TRUE(answered);
  EXPECT_EQ(chosen, folder / pick.answers);
}

INSTANTIATE_TEST_SUITE_P(Picks, DesktopFileDialogPickOnX,
                         ::testing::Values(PickCase{"TheSaveButtonOpensIt", true, "other/Motor.pdf"},
                                           PickCase{"ReturnInTheNameFieldAnswersWithTheName", false, "Motor.pdf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the owner lies and where the pointer rests; the screen the dialog
// opens on (its index in kThreeScreens).
struct PlaceCase {
  const char* name;
  RECT owner;
  POINT pointer;
  std::size_t screen;
};

void PrintTo(const PlaceCase& place, std::ostream* out) { *out << place.name; }

class DesktopFileDialogPlaceOnX : public DesktopFileDialogOnX, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(DesktopFileDialogPlaceOnX, ItOpensWhollyOnItsOwnersScreenAboveTheOwner) {
  const PlaceCase& place = GetParam();
  desktop->MoveTo(place.pointer.x, place.pointer.y);
  ASSERT_NO_FATAL_FAILURE(ShowOwner(place.owner));
  const unsigned long ownersWindow = OwnersNativeWindow();
  ASSERT_NE(ownersWindow, 0u);
  layer::testing::DesktopWindow shown, frame;
  std::vector<layer::testing::DesktopWindow> stacking;
  std::string chosen;
  Show(
      [&](QFileDialog& dialog) {
        shown = ShownDialog();
        stacking = desktop->StackedWindows();
        if (!Framed(shown, frame)) return false;
        dialog.reject();
        return true;
      },
      chosen);
  ASSERT_NE(shown.id, 0u) << "the desktop did not show the dialog";
  const layer::testing::ScreenPlace& screen = kThreeScreens[place.screen];
  EXPECT_TRUE(frame.x >= screen.x && frame.y >= screen.y && frame.x + frame.width <= screen.x + screen.width &&
              frame.y + frame.height <= screen.y + screen.height)
      << "the dialog is shown at " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height
      << ", not wholly on the screen at " << screen.x << "," << screen.y;
  EXPECT_EQ(shown.transientFor, ownersWindow) << "the dialog is not kept above its owner";
  std::vector<unsigned long> order;
  for (const layer::testing::DesktopWindow& window : stacking)
    if (window.id == ownersWindow || window.id == shown.id) order.push_back(window.id);
  EXPECT_EQ(order, (std::vector<unsigned long>{ownersWindow, shown.id})) << "the dialog is not above its owner";
}

INSTANTIATE_TEST_SUITE_P(
    Places, DesktopFileDialogPlaceOnX,
    ::testing::Values(PlaceCase{"OnTheMiddleScreenThePointerOnTheLeft", {1200, 100, 1900, 600}, {300, 300}, 1},
                      PlaceCase{"OnTheRightScreenThePointerOnTheLeft", {2200, 50, 3000, 700}, {300, 300}, 2},
                      PlaceCase{"MostlyOnTheMiddleScreenThePointerOnTheRight", {700, 100, 1700, 700}, {2500, 300}, 1},
                      PlaceCase{"AtTheMiddleScreensRightEdge", {1800, 500, 2040, 760}, {300, 300}, 1},
                      PlaceCase{"OnTheLeftScreenThePointerOnTheRight", {100, 100, 800, 600}, {2500, 300}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
