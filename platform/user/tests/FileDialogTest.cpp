// The file dialogs through a presenter that answers as a person would: the
// request made of the program's record, the chosen path written back with
// its parts, and the checks the flags ask for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "testing/TempFolder.h"
#include "user/CommonDialogs.h"
#include "win32/Locale.h"
#include "win32/Paths.h"

using namespace layer::testing;

namespace {

// Answers every dialog with the next of its answers ("" is Cancel) and keeps the requests.
class Answers {
 public:
  explicit Answers(std::vector<std::string> answers, int filter = 0)
      : m_answers(std::move(answers)),
        m_previous(layer::SetFileDialogPresenter([this, filter](const layer::FileDialogRequest& request, std::string& path,
                                                                int& filterIndex) {
          requests.push_back(request);
          if (m_next >= m_answers.size() || m_answers[m_next].empty()) return false;
          path = m_answers[m_next++];
          filterIndex = filter;
          return true;
        })) {}
  ~Answers() { layer::SetFileDialogPresenter(m_previous); }
  std::vector<layer::FileDialogRequest> requests;

 private:
  std::vector<std::string> m_answers;
  std::size_t m_next = 0;
  layer::FileDialogPresenter m_previous;
};

// Boxes answered with the given button, their texts written down.
class BoxAnswers {
 public:
  explicit BoxAnswers(int answer)
      : m_previous(layer::SetMessageBoxPresenter([this, answer](HWND, const char* text, const char*, UINT) {
          texts.push_back(text);
          return answer;
        })) {}
  ~BoxAnswers() { layer::SetMessageBoxPresenter(m_previous); }
  std::vector<std::string> texts;

 private:
  layer::MessageBoxPresenter m_previous;
};

struct Record {
  char file[64] = {};
  char title[32] = {};
  OPENFILENAME ofn{};
  explicit Record(const char* filter, const char* extension = nullptr, DWORD flags = 0) {
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrFilter = filter;
    ofn.lpstrDefExt = extension;
    ofn.Flags = flags;
  }
};

const char kTextFilter[] = "Textdateien (*.TXT)\0*.TXT\0Alle Dateien (*.*)\0*.*\0";

// The thread speaks a language while it lives.
class ThreadLanguage {
 public:
  explicit ThreadLanguage(WORD primary) { SetThreadUILanguage(MAKELANGID(primary, SUBLANG_DEFAULT)); }
  ~ThreadLanguage() { SetThreadUILanguage(0); }
};

TEST(FileDialogs, TheRequestCarriesFiltersFolderAndNameAndTheAnswerItsParts) {
  ThreadLanguage german(LANG_GERMAN);
  Answers answers({"C:\\orders\\liste"}, 1);
  Record record(kTextFilter, "TXT", OFN_HIDEREADONLY);
  std::strcpy(record.file, "alt.txt");
  record.ofn.lpstrInitialDir = "C:\\orders";
  record.ofn.nFilterIndex = 1;
  ASSERT_TRUE(GetSaveFileName(&record.ofn));
  ASSERT_EQ(answers.requests.size(), 1u);
  const layer::FileDialogRequest& request = answers.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Speichern unter");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].first, "Textdateien (*.TXT)");
  EXPECT_EQ(request.filters[1].second, "*.*");
  EXPECT_EQ(request.filterIndex, 0);
  EXPECT_EQ(request.initialFolder, "C:\\orders");
  EXPECT_EQ(request.initialName, "alt.txt");
  // The default extension is added to a name without one.
  EXPECT_STREQ(record.file, "C:\\orders\\liste.TXT");
  EXPECT_EQ(record.ofn.nFileOffset, 10);
  EXPECT_EQ(record.ofn.nFileExtension, 16);
  EXPECT_STREQ(record.title, "liste.TXT");
  EXPECT_EQ(record.ofn.nFilterIndex, 2u);
}

TEST(FileDialogs, CancelIsNoError) {
  Answers answers({""});
  Record record(kTextFilter);
  EXPECT_FALSE(GetOpenFileName(&record.ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST(FileDialogs, APathLongerThanTheBufferFailsAndTellsTheSizeNeeded) {
  std::string path = "C:\\" + std::string(80, 'a') + ".txt";
  Answers answers({path});
  Record record(kTextFilter);
  EXPECT_FALSE(GetOpenFileName(&record.ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed;
  std::memcpy(&needed, record.file, sizeof needed);
  EXPECT_EQ(needed, path.size() + 1);
}

// "No" to replacing a file that the person chose in another folder than the
// dialog began in brings the dialog back as they left it: in that folder,
// with that name and the type they chose.
TEST(FileDialogs, OverwritingAnExistingFileIsAskedAndNoBringsTheDialogBackAsThePersonLeftIt) {
  TempFolder begun, other;
  other.Write("da.txt", "alt");
  Answers answers({other / "da.txt", other / "neu.txt"}, 1);
  BoxAnswers boxes(IDNO);
  Record record(kTextFilter, "txt", OFN_OVERWRITEPROMPT);
  const std::string initialFolder = *layer::SystemPath(begun.Path());
  record.ofn.lpstrInitialDir = initialFolder.c_str();
  ASSERT_TRUE(GetSaveFileName(&record.ofn));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("da.txt"), std::string::npos);
  ASSERT_EQ(answers.requests.size(), 2u);
  EXPECT_EQ(answers.requests[1].initialFolder, *layer::SystemPath(other.Path()));
  EXPECT_EQ(answers.requests[1].initialName, "da.txt");
  EXPECT_EQ(answers.requests[1].filterIndex, 1);
  EXPECT_EQ(std::string(record.file), *layer::SystemPath(other.Path()) + "/neu.txt");
  EXPECT_EQ(other.Read("da.txt"), "alt");
}

TEST(FileDialogs, AFileThatMustExistButDoesNotIsRefusedWithAMessage) {
  TempFolder folder;
  folder.Write("da.pro", "PRO");
  Answers answers({folder / "fehlt.pro", folder / "da.pro"});
  BoxAnswers boxes(IDOK);
  Record record("Auftr\xE4ge\0*.pro\0", nullptr, OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileName(&record.ofn));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("fehlt.pro"), std::string::npos);
  EXPECT_STREQ(record.title, "da.pro");
}

// A name chosen or typed in the desktop's dialog comes to the system with its
// umlauts; one with a letter Windows-1252 lacks is refused where it was
// typed: a box names the letter, and the dialog asks again.
TEST(FileDialogs, ANameWithALetterWindows1252LacksIsRefusedAndAskedAgain) {
  TempFolder folder;
  BoxAnswers boxes(IDOK);
  Answers answers({folder / "Motor \xCE\xA9.pdf", folder / "Motor Uebersicht \xC3\xA4\xC3\xB6\xC3\x9F.pdf"});
  Record record("PDF\0*.pdf\0", "pdf");
  std::strcpy(record.file, "Bestellung M\xFCller 1.pdf");
  ASSERT_TRUE(GetSaveFileName(&record.ofn));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("U+03A9"), std::string::npos) << boxes.texts[0];
  ASSERT_EQ(answers.requests.size(), 2u);
  EXPECT_EQ(answers.requests[1].initialName, "Bestellung M\xFCller 1.pdf");
  EXPECT_EQ(std::string(record.file), *layer::SystemPath(folder.Path()) + "/Motor Uebersicht \xE4\xF6\xDF.pdf");
}

TEST(FileDialogs, AHostPathInsideADrivesFolderComesBackInTheSystemsForm) {
  TempFolder folder;
  std::string previous = layer::DriveFolder('Q');
  layer::SetDriveFolder('Q', folder.Path());
  EXPECT_EQ(layer::PlatformPathOf(folder / "auftr\xC3\xA4ge/a.pro"), "Q:\\auftr\xE4ge\\a.pro");
  EXPECT_EQ(layer::PlatformPathOf(folder.Path()), "Q:\\");
  EXPECT_EQ(layer::PlatformPathOf(folder.Path() + "x/a"), layer::SystemPath(folder.Path() + "x/a"));
  Answers answers({folder / "a.pro"});
  Record record("Auftr\xE4ge\0*.pro\0");
  ASSERT_TRUE(GetOpenFileName(&record.ofn));
  EXPECT_STREQ(record.file, "Q:\\a.pro");
  layer::SetDriveFolder('Q', previous);
}

// The dialog's own words (its title when the program gives none, its
// questions and refusals) speak the language of the thread that shows it.
TEST(FileDialogs, ItsOwnWordsSpeakTheLanguageOfTheThreadThatShowsIt) {
  struct Case {
    const char* name;
    WORD language;
    const char* saveTitle;
    const char* openTitle;
    const char* overwrite;
    const char* missingFile;
    const char* missingPath;
  };
  const Case cases[] = {
      {"German", LANG_GERMAN, "Speichern unter", "\xD6" "ffnen", "da.txt existiert bereits.\nSoll die Datei ersetzt werden?",
       "fehlt.txt\nDie Datei wurde nicht gefunden.", "Der Pfad existiert nicht."},
      {"English", LANG_ENGLISH, "Save As", "Open", "da.txt already exists.\nDo you want to replace it?",
       "fehlt.txt\nFile not found.", "Path does not exist."},
      {"German again", LANG_GERMAN, "Speichern unter", "\xD6" "ffnen",
       "da.txt existiert bereits.\nSoll die Datei ersetzt werden?", "fehlt.txt\nDie Datei wurde nicht gefunden.",
       "Der Pfad existiert nicht."},
  };
  TempFolder folder;
  folder.Write("da.txt", "alt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadLanguage language(c.language);
    BoxAnswers boxes(IDYES);
    Answers answers({folder / "da.txt", folder / "fehlt.txt", folder / "da.txt", folder / "nirgends/da.txt", folder / "da.txt"});
    Record saved(kTextFilter, nullptr, OFN_OVERWRITEPROMPT);
    ASSERT_TRUE(GetSaveFileName(&saved.ofn));
    Record opened(kTextFilter, nullptr, OFN_FILEMUSTEXIST);
    ASSERT_TRUE(GetOpenFileName(&opened.ofn));
    Record elsewhere(kTextFilter, nullptr, OFN_PATHMUSTEXIST);
    ASSERT_TRUE(GetOpenFileName(&elsewhere.ofn));
    ASSERT_EQ(answers.requests.size(), 5u);
    EXPECT_EQ(answers.requests[0].title, c.saveTitle);
    EXPECT_EQ(answers.requests[1].title, c.openTitle);
    ASSERT_EQ(boxes.texts.size(), 3u);
    EXPECT_NE(boxes.texts[0].find(c.overwrite), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[1].find(c.missingFile), std::string::npos) << boxes.texts[1];
    EXPECT_NE(boxes.texts[2].find(c.missingPath), std::string::npos) << boxes.texts[2];
  }
}

TEST(FileDialogs, WithoutAPresenterOnAScreenNobodySeesTheDialogIsCancelled) {
  Record record(kTextFilter);
  EXPECT_FALSE(GetOpenFileName(&record.ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

}  // namespace
