// The desktop's session ends while a program of the installation waits for
// the person in a box or a dialog: the viewer's error box (at its start, or
// as it runs), the order list's save dialog or its question, the where-used
// search or its word that it found nothing; or while the where-used search
// reads a file of terabytes. The end reaches the program in the loop of
// that window, or between two parts of the file, and the program ends there
// as at a normal end: what it keeps is kept, nothing faults as its objects
// go, and the last program of the space removes the space's window table.
//
// The programs run in a space of their own, whose table this journey does
// not hold on to; it finds their windows in that table and drives them by
// keys alone.
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Journey.h"
#include "ipc/WindowRegistry.h"
#include "testing/HeldProgram.h"
#include "testing/OpenFiles.h"
#include "testing/SparseFile.h"
#include "win32/Codepage.h"
#include "win32/Paths.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::session_end_in_a_box_journey {
namespace {

namespace fs = std::filesystem;
using layer::ipc::WindowEntry;

constexpr const char* kDialogClass = "#32770";
constexpr const char* kMenuClass = "#32768";
constexpr const char* kNothingToFind = "XYZ-9";
constexpr const char* kSought = "RM-1001";

// What a person types and reads in one program language; titles as the
// programs hold them (Windows-1252).
struct Language {
  const char* name;
  const char* code;
  const char* viewMenu;        // the viewer's View menu, and its entry that shows the order list
  const char* orderListEntry;
  const char* whereUsedEntry;  // the entry of the viewer's Search menu (Alt+S)
  const char* fileMenu;        // the order list's File menu, and its "save as" entry
  const char* saveAsEntry;
  const char* noteBox;  // the viewer's error box, by the weight of what it reports
  const char* errorBox;
  const char* orderList;
  const char* insertLine;
  const char* saveAs;
  const char* whereUsed;
  // The order list's log before the kept order's path, when the session's
  // end ended it and when the viewer did (whichever heard of the end first).
  const char* keptBySession;
  const char* keptByViewer;
};
const Language kGerman{"German", "D", "alt+a", "b", "v", "alt+d", "u", "VARNO 4 Hinweis", "VARNO 4 Fehler",
                       "VARNO 4 Bestellliste",
                       "Position einf\xFCgen", "Speichern unter", "Verwendungsnachweis",
                       "Das Ende der Sitzung hat die Bestellliste beendet; ihre nicht gespeicherte Bestellung steht "
                       "jetzt in ",
                       "Der Viewer hat die Bestellliste beendet; ihre nicht gespeicherte Bestellung steht jetzt in "};
const Language kEnglish{"English", "GB", "alt+v", "o", "w", "alt+f", "a", "VARNO 4 note", "VARNO 4 error",
                        "VARNO 4 order list",
                        "Insert line", "Save as", "Where used",
                        "The end of the session ended the order list; its unsaved order was written to ",
                        "The viewer ended the order list; its unsaved order was written to "};

// The window open as the session ends.
enum class Box {
  kViewerAtStart,          // the viewer's error box at its start: its order list cannot start
  kViewerRunning,          // the viewer's error box as it runs: the where-used program cannot start
  kOrderListSaveAs,        // the order list's "save as" dialog, over an order not saved
  kOrderListQuestion,      // the order list's question whether to delete a line of that order
  kWhereUsedSearch,        // the where-used search
  kWhereUsedNothingFound,  // the where-used search's box that it found nothing
  kWhereUsedSearching,     // no window: the where-used search reads a file no search gets through
};

struct BoxCase {
  const char* name;
  Box box;
};
const BoxCase kBoxes[] = {
    {"ViewerErrorBoxAtStart", Box::kViewerAtStart},
    {"ViewerErrorBoxRunning", Box::kViewerRunning},
    {"OrderListSaveAs", Box::kOrderListSaveAs},
    {"OrderListQuestion", Box::kOrderListQuestion},
    {"WhereUsedSearch", Box::kWhereUsedSearch},
    {"WhereUsedNothingFound", Box::kWhereUsedNothingFound},
    {"WhereUsedSearching", Box::kWhereUsedSearching},
};
void PrintTo(const BoxCase& test, std::ostream* out) { *out << test.name; }

// How the session ends: SIGTERM or SIGHUP to every program of the space at
// once, as a logout sends them, or the X server's end; or Ctrl+C in the
// terminal that started the viewer, which reaches the viewer alone (the
// programs it started run in process groups of their own).
enum class Ending { kTerminated, kHungUp, kXServerGone, kInterrupted };
struct EndingCase {
  const char* name;
  Ending ending;
  const Language* language;
};
const EndingCase kEndings[] = {
    {"Terminated_German", Ending::kTerminated, &kGerman},
    {"Terminated_English", Ending::kTerminated, &kEnglish},
    {"HungUp_German", Ending::kHungUp, &kGerman},
    {"XServerGone_German", Ending::kXServerGone, &kGerman},
    {"XServerGone_English", Ending::kXServerGone, &kEnglish},
};
void PrintTo(const EndingCase& test, std::ostream* out) { *out << test.name; }
const EndingCase kInterruptions[] = {
    {"Interrupted_German", Ending::kInterrupted, &kGerman},
    {"Interrupted_English", Ending::kInterrupted, &kEnglish},
};

int SignalOf(Ending ending) {
  switch (ending) {
    case Ending::kTerminated: return SIGTERM;
    case Ending::kHungUp: return SIGHUP;
    case Ending::kInterrupted: return SIGINT;
    case Ending::kXServerGone: break;
  }
  return 0;
}

using Case = std::tuple<BoxCase, EndingCase>;

std::string CaseName(const Case& test) { return std::string(std::get<0>(test).name) + "_" + std::get<1>(test).name; }

bool Shown(const WindowEntry& entry) { return (entry.flags & layer::ipc::kWindowVisible) != 0; }

class SessionEndInABox : public Journey, public ::testing::WithParamInterface<Case> {
 protected:
  void TearDown() override {
    m_table.reset();
    // Whatever a failed journey left running ends here, with the table it held.
    std::vector<layer::testing::HeldProgram> left;
    for (pid_t program : ProgramsOfSpace(m_space)) left.emplace_back(program);
    for (const layer::testing::HeldProgram& program : left) program.Signal(SIGKILL);
    for (const layer::testing::HeldProgram& program : left)
      program.WaitForEnd(std::chrono::steady_clock::now() + layer::testing::kPatience);
    shm_unlink(TableName().c_str());
    Journey::TearDown();
  }

  Box TheBox() const { return std::get<0>(GetParam()).box; }
  const Language& TheLanguage() const { return *std::get<1>(GetParam()).language; }

  std::string TableName() const { return "/varno4-" + std::to_string(getuid()) + "-windows-" + m_space; }
  bool TableLeft() const { return fs::exists("/dev/shm" + TableName()); }

  // The first window of the space that wanted picks, once the desktop shows
  // it (waited for).
  std::optional<WindowEntry> WaitForWindow(const std::function<bool(const WindowEntry&)>& wanted) {
    std::optional<WindowEntry> found;
    layer::testing::WaitUntil([&] {
      if (!TableOpened()) return false;
      for (const WindowEntry& entry : m_table->Entries()) {
        if (!Shown(entry) || !wanted(entry)) continue;
        for (const std::string& title : desktop->ManagedTitles())
          if (title == layer::Cp1252ToUtf8(entry.title)) found = entry;
      }
      return found.has_value();
    });
    return found;
  }
  // The space's table, once its programs made it.
  bool TableOpened() {
    if (!m_table && TableLeft()) m_table = std::make_unique<layer::ipc::WindowRegistry>(TableName());
    return m_table != nullptr;
  }
  // A menu of the space shown, waited for: the desktop does not manage
  // menus, and the journey's own table is not the space's.
  bool WaitForMenu() {
    return layer::testing::WaitUntil([&] {
      if (!TableOpened()) return false;
      for (const WindowEntry& entry : m_table->Entries())
        if (Shown(entry) && entry.className == kMenuClass) return true;
      return false;
    });
  }
  // A window of a program whose title is that, or begins with it followed by " - ".
  std::optional<WindowEntry> WaitForTitle(const std::string& title, const std::string& className = "") {
    return WaitForWindow([&](const WindowEntry& entry) {
      const bool named = entry.title == title || entry.title.rfind(title + " - ", 0) == 0;
      return named && (className.empty() || entry.className == className);
    });
  }
  bool WaitUntilGone(const WindowEntry& window) {
    return layer::testing::WaitUntil([&] {
      const auto now = m_table->Find(window.handle);
      return !now || !Shown(*now);
    });
  }
  // Waits until the desktop gives the keyboard to the window with a title.
  bool KeyboardIn(const std::string& title) {
    const std::string shown = layer::Cp1252ToUtf8(title);
    return layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title.rfind(shown, 0) == 0; });
  }

  // Opens the box of the case; false when it did not come.
  bool OpenTheBox() {
    const Language& language = TheLanguage();
    if (TheBox() == Box::kViewerAtStart) return WaitForTitle(language.noteBox, kDialogClass).has_value();
    if (!KeyboardIn("RM 46")) return false;
    m_viewerShown = true;
    switch (TheBox()) {
      case Box::kViewerRunning:
        desktop->Key("alt+s");
        if (!WaitForMenu()) return false;
        desktop->Key(language.whereUsedEntry);
        return WaitForTitle(language.errorBox, kDialogClass).has_value();
      case Box::kOrderListSaveAs:
        if (!OrderOneLine()) return false;
        desktop->Key(language.fileMenu);
        desktop->Key(language.saveAsEntry);
        return WaitForTitle(language.saveAs).has_value();
      case Box::kOrderListQuestion:
        if (!OrderOneLine()) return false;
        desktop->Key("Delete");
        return WaitForTitle(language.orderList, kDialogClass).has_value();
      case Box::kWhereUsedSearch: return SearchShown();
      case Box::kWhereUsedNothingFound: {
        if (!SearchShown() || !KeyboardIn(language.whereUsed)) return false;
        desktop->Type(kNothingToFind);
        desktop->Key("Return");
        return WaitForWindow([&](const WindowEntry& entry) {
                 return entry.processId == m_whereUsed && entry.className == kDialogClass &&
                        entry.title != language.whereUsed;
               }).has_value();
      }
      case Box::kWhereUsedSearching:
        if (!SearchShown() || !KeyboardIn(language.whereUsed)) return false;
        desktop->Type(kSought);
        desktop->Key("Return");
        return layer::testing::WaitUntil(
            [&] { return layer::testing::HoldsOpen(static_cast<pid_t>(m_whereUsed), WhereUsedFile()); });
      case Box::kViewerAtStart: break;
    }
    return false;
  }

  // The order list shown from the viewer's menu, a line typed into its
  // insert dialog and taken: an order not saved.
  bool OrderOneLine() {
    const Language& language = TheLanguage();
    desktop->Key(language.viewMenu);
    desktop->Key(language.orderListEntry);
    if (!WaitForTitle(language.orderList) || !KeyboardIn(language.orderList)) return false;
    desktop->Key("Insert");
    const std::optional<WindowEntry> insert = WaitForTitle(language.insertLine);
    if (!insert || !KeyboardIn(language.insertLine)) return false;
    desktop->Type("RM-1001");
    desktop->Key("Tab");
    desktop->Type("2");
    desktop->Key("Return");
    return WaitUntilGone(*insert) && KeyboardIn(language.orderList);
  }

  std::string WhereUsedFile() const { return (fs::path(system->Folder()) / "data" / "vnw.bin").string(); }
  // A file of terabytes: the sample's records behind a hole that no search
  // gets through in a person's patience.
  bool MakeTheWhereUsedFileEndless() const {
    constexpr unsigned long long kRecordLength = 49;  // section VNW of rm46.prj
    const std::string sample = FileText(WhereUsedFile());
    return !sample.empty() &&
           layer::testing::WriteSparseFile(WhereUsedFile(), (4ull << 40) / kRecordLength * kRecordLength, sample);
  }

  bool SearchShown() {
    desktop->Key("alt+s");
    if (!WaitForMenu()) return false;
    desktop->Key(TheLanguage().whereUsedEntry);
    const std::optional<WindowEntry> search = WaitForTitle(TheLanguage().whereUsed);
    if (search) m_whereUsed = search->processId;
    return search.has_value();
  }

  void EndTheSession() {
    m_table.reset();  // the journey holds the table no longer
    const Ending ending = std::get<1>(GetParam()).ending;
    if (ending == Ending::kXServerGone) {
      desktop->EndServer();
      return;
    }
    if (ending == Ending::kInterrupted) {
      layer::testing::HeldProgram(system->ViewerProcess()).Signal(SIGINT);
      return;
    }
    std::vector<layer::testing::HeldProgram> programs;
    for (pid_t program : ProgramsOfSpace(m_space)) programs.emplace_back(program);
    for (const layer::testing::HeldProgram& program : programs)
      program.Signal(ending == Ending::kTerminated ? SIGTERM : SIGHUP);
  }

  void ExpectTheOrderKept() const {
    const Language& language = TheLanguage();
    const std::string note = KeptOrderNote(system->Folder());
    ASSERT_FALSE(note.empty()) << "the order list's log names no kept order";
    std::string said = language.keptBySession;
    std::size_t at = note.find(said);
    if (at == std::string::npos) at = note.find(said = language.keptByViewer);
    ASSERT_NE(at, std::string::npos) << note;
    const std::string kept = layer::HostPath(note.substr(at + said.size()));
    EXPECT_NE(FileText(kept).find("RM-1001"), std::string::npos) << "the kept order " << kept << " lacks the part";
  }

  void ExpectTheSearchKept() const {
    const std::string settings = FileText((fs::path(system->ProgramFolder()) / "v4vnw_user.ini").string());
    EXPECT_FALSE(IniValue(settings, "XPos").empty()) << "the search kept no place:\n" << settings;
    if (TheBox() == Box::kWhereUsedNothingFound) {
      EXPECT_NE(IniValue(settings, "LAST").find(kNothingToFind), std::string::npos) << settings;
    }
    if (TheBox() == Box::kWhereUsedSearching) {
      EXPECT_NE(IniValue(settings, "LAST").find(kSought), std::string::npos) << settings;
    }
  }

  const std::string m_space = "box-end-" + std::to_string(getpid()) + "-" + CaseName(GetParam());
  std::unique_ptr<layer::ipc::WindowRegistry> m_table;
  bool m_viewerShown = false;
  DWORD m_whereUsed = 0;
};

TEST_P(SessionEndInABox, TheProgramsEndAsAtANormalEnd) {
  const Language& language = TheLanguage();
  KeepLanguage(language.code);
  if (TheBox() == Box::kViewerAtStart)
    fs::rename(fs::path(system->Folder()) / "protokoll" / "protocol", fs::path(system->Folder()) / "protokoll" / "gone");
  if (TheBox() == Box::kViewerRunning) fs::remove(system->WhereUsedProgram());
  if (TheBox() == Box::kWhereUsedSearching) {
    ASSERT_TRUE(MakeTheWhereUsedFileEndless());
  }
  ASSERT_TRUE(system->StartViewer({}, {"VARNO_IPC_SPACE=" + m_space}));
  const bool opened = OpenTheBox();
  system->Screenshot("box");
  ASSERT_TRUE(opened) << "the box did not open";

  EndTheSession();
  // A viewer that loses its display before its start is over says so and
  // ends with an error status; one that runs ends as at a normal end, then
  // by the signal that asked it to end.
  const Ending ending = std::get<1>(GetParam()).ending;
  const bool displayLostAtStart = TheBox() == Box::kViewerAtStart && ending == Ending::kXServerGone;
  const int viewerEnd = displayLostAtStart ? 1 : ending == Ending::kXServerGone ? 0 : InstalledSystem::EndedBy(SignalOf(ending));
  EXPECT_EQ(system->WaitForViewerEnd(), viewerEnd) << "the viewer did not end as it should";
  std::vector<pid_t> running;
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return (running = ProgramsOfSpace(m_space)).empty(); }))
      << "programs of the installation run on:" << Listed(running);
  EXPECT_FALSE(TableLeft()) << "the programs left their window table " << TableName();
  EXPECT_TRUE(EndedWithoutFault(system->ViewerErrors())) << system->ViewerErrors();

  const std::string settings = FileText((fs::path(system->Folder()) / "varno4_user.ini").string());
  const std::string chosen = std::string("\"") + language.code + "\"";
  EXPECT_EQ(IniValue(settings, "Language"), chosen) << "the viewer's settings:\n" << settings;
  if (m_viewerShown) {
    EXPECT_FALSE(IniValue(settings, "WindowPos").empty()) << "the viewer kept no place:\n" << settings;
  }
  if (TheBox() == Box::kOrderListSaveAs || TheBox() == Box::kOrderListQuestion) ExpectTheOrderKept();
  if (TheBox() == Box::kWhereUsedSearch || TheBox() == Box::kWhereUsedNothingFound ||
      TheBox() == Box::kWhereUsedSearching)
    ExpectTheSearchKept();
}

INSTANTIATE_TEST_SUITE_P(Boxes, SessionEndInABox, ::testing::Combine(::testing::ValuesIn(kBoxes), ::testing::ValuesIn(kEndings)),
                         [](const auto& info) { return CaseName(info.param); });
// Ctrl+C reaches the search through the viewer, which ends the programs it started.
INSTANTIATE_TEST_SUITE_P(SearchUnderWay, SessionEndInABox,
                         ::testing::Combine(::testing::Values(BoxCase{"WhereUsedSearching", Box::kWhereUsedSearching}),
                                            ::testing::ValuesIn(kInterruptions)),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace catalogue::testing::session_end_in_a_box_journey
