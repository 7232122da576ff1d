// The desktop's session ends while a person works: a logout or a shut-down
// sends SIGTERM to the running programs, a session that went sends SIGHUP,
// and the X server may go before them; or the person types Ctrl+C in the
// terminal that started the viewer (SIGINT). Each program ends as at a
// normal end: the viewer keeps its settings and ends the order list, the
// order list keeps the order it was not told to save, and the last program
// of a space removes the space's window table. Then each ends by the signal
// that asked it to end, so that the shell that started it stops.
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Journey.h"
#include "ipc/WindowRegistry.h"
#include "testing/HeldProgram.h"
#include "win32/Paths.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::session_end_journey {
namespace {

namespace fs = std::filesystem;

constexpr long long kOrderEntry = 32777;  // the table's context menu

struct Language {
  const char* name;
  const char* code;
  const char* housing;
  // The order list's log before the kept order's path, when the session's
  // end ended it and when the viewer did (whichever heard of the end first).
  const char* keptBySession;
  const char* keptByViewer;
  const char* whereUsedEntryKey;  // the Search menu's where-used entry
  const char* whereUsedCaption;
  const char* fileMenuKey;      // with Alt: the File menu
  const char* printWithChoiceKey;  // its entry that prints with the printer's dialog
  const char* printChoice;      // the caption of the viewer's choice of what to print
  const char* saveTitle;        // the desktop's save dialog of a print to the PDF printer
  const char* displayGone;      // a program's line when its display went; %s stands for the display
};
const Language kGerman{"German",
                       "D",
                       "Geh\xC3\xA4use",
                       "Das Ende der Sitzung hat die Bestellliste beendet; ihre nicht gespeicherte Bestellung steht "
                       "jetzt in ",
                       "Der Viewer hat die Bestellliste beendet; ihre nicht gespeicherte Bestellung steht jetzt in ",
                       "v",
                       "Verwendungsnachweis",
                       "d",
                       "a",
                       "Drucken",
                       "Druckausgabe speichern unter",
                       "die Anzeige %s f\xC3\xBCr die Fenster ist nicht erreichbar"};
const Language kEnglish{"English",
                        "GB",
                        "Housing",
                        "The end of the session ended the order list; its unsaved order was written to ",
                        "The viewer ended the order list; its unsaved order was written to ",
                        "w",
                        "Where used",
                        "f",
                        "c",
                        "Print",
                        "Save Print Output As",
                        "the display %s to show the windows on cannot be reached"};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// How the session ends for the programs: SIGTERM to both at once, SIGHUP
// to both, the X server's end, or SIGTERM that reaches the order list while
// the viewer still runs (the viewer's comes once the order list has ended);
// or Ctrl+C in the viewer's terminal, which reaches the viewer alone (the
// order list runs in a process group of its own), or SIGINT to both; or a
// logout that ends the X server and signals both at the same moment.
enum class Ending {
  kTerminated,
  kHungUp,
  kXServerGone,
  kOrderListFirst,
  kInterrupted,
  kInterruptedEach,
  kLoggedOut
};

struct EndCase {
  const char* name;
  const Language* language;
  Ending ending;
  bool inTheSaveDialog = false;  // the viewer shows the print's save dialog as the session ends
};

void PrintTo(const EndCase& test, std::ostream* out) { *out << test.name; }

const EndCase kEndCases[] = {
    {"Terminated_German", &kGerman, Ending::kTerminated},
    {"Terminated_English", &kEnglish, Ending::kTerminated},
    {"HungUp_German", &kGerman, Ending::kHungUp},
    {"HungUp_English", &kEnglish, Ending::kHungUp},
    {"XServerGone_German", &kGerman, Ending::kXServerGone},
    {"XServerGone_English", &kEnglish, Ending::kXServerGone},
    {"OrderListFirst_German", &kGerman, Ending::kOrderListFirst},
    {"OrderListFirst_English", &kEnglish, Ending::kOrderListFirst},
    {"TerminatedInTheSaveDialog_German", &kGerman, Ending::kTerminated, true},
    {"TerminatedInTheSaveDialog_English", &kEnglish, Ending::kTerminated, true},
    {"HungUpInTheSaveDialog_German", &kGerman, Ending::kHungUp, true},
    {"CtrlCInTheViewersTerminal_German", &kGerman, Ending::kInterrupted},
    {"CtrlCInTheViewersTerminal_English", &kEnglish, Ending::kInterrupted},
    {"InterruptedEach_German", &kGerman, Ending::kInterruptedEach},
    {"InterruptedEach_English", &kEnglish, Ending::kInterruptedEach},
    {"LoggedOutWithTheXServer_German", &kGerman, Ending::kLoggedOut},
    {"LoggedOutWithTheXServer_English", &kEnglish, Ending::kLoggedOut},
};

// Whether the desktop shows a window with a title.
bool Shows(const layer::testing::XDesktop& desktop, const std::string& title) {
  const std::vector<std::string> titles = desktop.ManagedTitles();
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// Prints the viewer's page to the PDF printer by keys, as far as the
// desktop's save dialog that asks where the file goes (waited for): the
// viewer's choice of what to print and the printer's dialog, which proposes
// the PDF printer, each answered with Return once it has the keyboard. The
// printer's dialog speaks the desktop's language.
bool OpenThePrintsSaveDialog(layer::testing::XDesktop& desktop, const Language& language) {
  desktop.Key(std::string("alt+") + language.fileMenuKey);
  desktop.Key(language.printWithChoiceKey);
  layer::testing::DesktopWindow choice;
  if (!layer::testing::WaitUntil([&] { return (choice = desktop.KeyboardWindow()).title == language.printChoice; }))
    return false;
  desktop.Key("Return");
  if (!layer::testing::WaitUntil([&] {
        const layer::testing::DesktopWindow printer = desktop.KeyboardWindow();
        return printer.id != choice.id && (printer.title == "Drucken" || printer.title == "Print");
      }))
    return false;
  desktop.Key("Return");
  return layer::testing::WaitUntil([&] { return Shows(desktop, language.saveTitle); });
}

class SessionEndJourney : public Journey, public ::testing::WithParamInterface<EndCase> {
 protected:
  // The programs: the viewer, then the order list.
  void EndTheSession(Ending ending, const std::vector<layer::testing::HeldProgram>& programs) {
    switch (ending) {
      case Ending::kXServerGone: desktop->EndServer(); return;
      case Ending::kOrderListFirst:
        programs.back().Signal(SIGTERM);
        EXPECT_TRUE(programs.back().WaitForEnd(std::chrono::steady_clock::now() + layer::testing::kPatience))
            << "the order list runs on";
        programs.front().Signal(SIGTERM);
        return;
      case Ending::kInterrupted: programs.front().Signal(SIGINT); return;
      case Ending::kLoggedOut: {
        // Whichever the programs hear of first, the other comes while their end runs.
        std::thread server([this] { desktop->EndServer(); });
        for (const layer::testing::HeldProgram& program : programs) program.Signal(SIGTERM);
        server.join();
        return;
      }
      default:
        for (const layer::testing::HeldProgram& program : programs) program.Signal(SignalOf(ending));
    }
  }
  static int SignalOf(Ending ending) {
    switch (ending) {
      case Ending::kHungUp: return SIGHUP;
      case Ending::kInterrupted:
      case Ending::kInterruptedEach: return SIGINT;
      default: return SIGTERM;
    }
  }
  // How the viewer ends: by the signal that reached it, once it has kept
  // what it keeps; where only its display went, with success.
  static int ViewerEnd(Ending ending) {
    return ending == Ending::kXServerGone ? 0 : InstalledSystem::EndedBy(SignalOf(ending));
  }
};

// An order collected and not saved, the viewer moved since it started: the
// session's end leaves the order in a file of its own, named in the order
// list's log, and the viewer's settings with the place it had.
TEST_P(SessionEndJourney, TheUnsavedOrderAndTheSettingsAreKept) {
  const Language& language = *GetParam().language;
  TopWindow viewer = StartViewerInLanguage(language.code);
  ASSERT_NE(viewer.handle, nullptr);
  const TopWindow orderList = OrderList();
  ASSERT_NE(orderList.handle, nullptr);
  ASSERT_TRUE(OpenAssembly(viewer, language.housing, "RM-1003"));
  const SeenWindow page = WaitForText(viewer, "RM-1001");
  const SeenLine* part = page.Find("text", "RM-1001");
  ASSERT_NE(part, nullptr) << page.Dump();
  RightClick(*part);
  ChooseContextEntry(kOrderEntry);
  ASSERT_TRUE(layer::testing::WaitUntil([&] { return OrderLineCount(orderList) == 1; }))
      << "the order did not reach the order list:\n" << Look(orderList).Dump();
  system->Screenshot("ordered");
  const RECT place = Place(viewer);
  const fs::path viewerSettings = fs::path(system->Folder()) / "varno4_user.ini";
  const fs::path orderListSettings = fs::path(system->Folder()) / "protokoll" / "v4prot_user.ini";
  fs::remove(viewerSettings);
  fs::remove(orderListSettings);
  if (GetParam().inTheSaveDialog) {
    BackToViewer(viewer);
    ASSERT_TRUE(OpenThePrintsSaveDialog(*desktop, language)) << "no save dialog: " << Stacking();
    system->Screenshot("save-dialog");
  }

  std::vector<layer::testing::HeldProgram> programs;
  programs.emplace_back(system->ViewerProcess());
  programs.emplace_back(static_cast<pid_t>(orderList.processId));
  EndTheSession(GetParam().ending, programs);
  EXPECT_EQ(system->WaitForViewerEnd(), ViewerEnd(GetParam().ending)) << "the viewer did not end as it should";
  EXPECT_TRUE(programs.back().WaitForEnd(std::chrono::steady_clock::now() + layer::testing::kPatience))
      << "the order list runs on";

  const std::string note = KeptOrderNote(system->Folder());
  ASSERT_FALSE(note.empty()) << "the order list's log names no kept order";
  std::size_t said = note.find(language.keptBySession);
  std::size_t length = std::string(language.keptBySession).size();
  // Ended first, the order list keeps the order itself; else the viewer's end may have reached it before.
  if (said == std::string::npos && GetParam().ending != Ending::kOrderListFirst) {
    said = note.find(language.keptByViewer);
    length = std::string(language.keptByViewer).size();
  }
  ASSERT_NE(said, std::string::npos) << note;
  const std::string kept = layer::HostPath(note.substr(said + length));
  EXPECT_NE(FileText(kept).find("RM-1001"), std::string::npos) << "the kept order " << kept << " lacks the part";
  const std::string settings = FileText(viewerSettings.string());
  EXPECT_EQ(IniValue(settings, "WindowPos"), std::to_string(place.left) + "," + std::to_string(place.top))
      << "the viewer's settings:\n" << settings;
  EXPECT_TRUE(fs::exists(orderListSettings)) << "the order list kept no settings";
  const std::string errors = system->ViewerErrors();
  EXPECT_TRUE(EndedWithoutFault(errors)) << errors;
  if (GetParam().ending == Ending::kXServerGone) {
    // In the program's own words and language, not in Qt's.
    std::string gone = std::string("varno4: ") + language.displayGone + "\n";
    gone.replace(gone.find("%s"), 2, desktop->Display());
    EXPECT_NE(errors.find(gone), std::string::npos) << errors;
    EXPECT_EQ(errors.find("X11 connection"), std::string::npos) << errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, SessionEndJourney, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A person starts the viewer from a shell's loop in a terminal and types
// Ctrl+C there, which interrupts the shell and the viewer at once: the
// viewer keeps what it keeps and ends by the interrupt, so that the loop
// stops instead of starting the next viewer, and the shell ends by it too,
// as after any program that Ctrl+C ended. The order list ends with the
// viewer.
class SessionEndInAShellLoop : public Journey, public ::testing::WithParamInterface<Language> {};

TEST_P(SessionEndInAShellLoop, CtrlCEndsTheViewerAndStopsTheLoop) {
  const Language& language = GetParam();
  KeepLanguage(language.code);
  const pid_t shell = system->StartShell("for i in 1 2; do echo \"start $i\" >&2; \"$0\"; done", {}, "shell.err");
  ASSERT_GT(shell, 0);
  const TopWindow viewer = layer::testing::WaitForWindow([](const TopWindow& window) {
    return window.visible && window.enabled && window.title.find("RM 46") != std::string::npos;
  });
  ASSERT_NE(viewer.handle, nullptr) << "the viewer shows no face: " << system->Errors("shell.err");
  ASSERT_NE(OrderList().handle, nullptr);
  ASSERT_TRUE(layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title.find("RM 46") != std::string::npos; }))
      << "the viewer did not get the keyboard";
  const RECT place = Place(viewer);
  const fs::path viewerSettings = fs::path(system->Folder()) / "varno4_user.ini";
  fs::remove(viewerSettings);
  layer::testing::HeldProgram viewerProgram(static_cast<pid_t>(viewer.processId));

  kill(-shell, SIGINT);  // the terminal's Ctrl+C: its foreground job, the shell and the viewer
  EXPECT_EQ(system->WaitForEnd(shell), InstalledSystem::EndedBy(SIGINT)) << system->Errors("shell.err");
  EXPECT_TRUE(viewerProgram.WaitForEnd(std::chrono::steady_clock::now() + layer::testing::kPatience))
      << "the viewer runs on";
  const std::string said = system->Errors("shell.err");
  EXPECT_NE(said.find("start 1\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("start 2"), std::string::npos) << "the loop went on:\n" << said;
  EXPECT_TRUE(EndedWithoutFault(said)) << said;
  EXPECT_TRUE(layer::testing::WaitUntil([] { return layer::testing::TopWindows().empty(); }))
      << "a program of the installation runs on";
  const std::string settings = FileText(viewerSettings.string());
  EXPECT_EQ(IniValue(settings, "WindowPos"), std::to_string(place.left) + "," + std::to_string(place.top))
      << "the viewer's settings:\n" << settings;
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, SessionEndInAShellLoop, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

// The programs of a space of their own (which this test does not hold on to)
// that the session ends all at once: the viewer, its order list and the
// where-used search. The last one to end removes the space's window table.
class SessionEndOfASpace : public Journey, public ::testing::WithParamInterface<Language> {
 protected:
  std::string TableName() const { return "/varno4-" + std::to_string(getuid()) + "-windows-" + m_space; }
  void StartThreePrograms(std::set<pid_t>& programs);

  // The programs' windows, as this test finds them in the space's table: the
  // processes of those that satisfy wanted (waited for), all of them.
  std::set<pid_t> ProgramsOnceShown(const std::function<bool(const layer::ipc::WindowEntry&)>& wanted) {
    layer::ipc::WindowRegistry table(TableName());
    std::set<pid_t> programs;
    const bool shown = layer::testing::WaitUntil([&] {
      programs.clear();
      bool found = false;
      for (const auto& entry : table.Entries()) {
        programs.insert(static_cast<pid_t>(entry.processId));
        found = found || wanted(entry);
      }
      return found;
    });
    if (!shown) programs.clear();
    return programs;
  }

  // The session ends for the programs: a signal reaches all of them at
  // once, or the viewer alone (Ctrl+C in its terminal; the programs it
  // started run in process groups of their own). Each ends as at a normal
  // end, then by the signal, and the last one removes the window table.
  void EndTheSessionOf(const std::set<pid_t>& programs, int signal = SIGTERM, bool viewerAlone = false) {
    std::vector<layer::testing::HeldProgram> held{programs.begin(), programs.end()};
    for (const layer::testing::HeldProgram& program : held)
      if (!viewerAlone || program.Pid() == system->ViewerProcess()) program.Signal(signal);
    const auto deadline = std::chrono::steady_clock::now() + layer::testing::kPatience;
    for (const layer::testing::HeldProgram& program : held)
      EXPECT_TRUE(program.WaitForEnd(deadline)) << "program " << program.Pid() << " runs on";
    EXPECT_EQ(system->WaitForViewerEnd(), InstalledSystem::EndedBy(signal)) << "the viewer did not end as it should";
    const std::string left = "/dev/shm" + TableName();
    EXPECT_FALSE(fs::exists(left)) << "the programs left their window table " << left;
    EXPECT_TRUE(EndedWithoutFault(system->ViewerErrors())) << system->ViewerErrors();
    shm_unlink(TableName().c_str());
  }

  const std::string m_space = "session-end-" + std::to_string(getpid()) + "-" + GetParam().code;
};

// Starts the viewer in the space, and its where-used search by keys: the
// viewer, its order list and the search run (waited for).
void SessionEndOfASpace::StartThreePrograms(std::set<pid_t>& programs) {
  const Language& language = GetParam();
  KeepLanguage(language.code);
  ASSERT_TRUE(system->StartViewer({}, {"VARNO_IPC_SPACE=" + m_space}));
  const pid_t viewer = system->ViewerProcess();
  auto shownViewer = [&](const layer::ipc::WindowEntry& entry) {
    return entry.processId == static_cast<DWORD>(viewer) && (entry.flags & layer::ipc::kWindowVisible) &&
           entry.title.find("RM 46") != std::string::npos;
  };
  ASSERT_FALSE(ProgramsOnceShown(shownViewer).empty()) << "the viewer showed no window";
  // The person types once the viewer has the keyboard.
  ASSERT_TRUE(layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title.find("RM 46") != std::string::npos; }))
      << "the viewer did not get the keyboard";
  desktop->Key("alt+s");
  desktop->Key(language.whereUsedEntryKey);
  const std::string caption = Latin1(language.whereUsedCaption);
  programs = ProgramsOnceShown([&](const layer::ipc::WindowEntry& entry) {
    return (entry.flags & layer::ipc::kWindowVisible) && entry.title.find(caption) != std::string::npos;
  });
  system->Screenshot("where-used");
  ASSERT_EQ(programs.size(), 3u) << "the viewer, the order list and the where-used search do not all run";
}

TEST_P(SessionEndOfASpace, ProgramsEndedTogetherLeaveNoWindowTable) {
  std::set<pid_t> programs;
  ASSERT_NO_FATAL_FAILURE(StartThreePrograms(programs));
  EndTheSessionOf(programs);
}

// Ctrl+C in the terminal that started the viewer ends it as the session's
// end does, and the programs it started end with it.
TEST_P(SessionEndOfASpace, CtrlCInTheViewersTerminalEndsItsProgramsAndLeavesNoWindowTable) {
  std::set<pid_t> programs;
  ASSERT_NO_FATAL_FAILURE(StartThreePrograms(programs));
  EndTheSessionOf(programs, SIGINT, true);
}

// The viewer shows the print's save dialog as the session ends for all
// programs of the space: the dialog closes as cancelled, and the programs
// end as at a normal end, the last one removing the window table.
TEST_P(SessionEndOfASpace, TheSaveDialogClosesAndTheProgramsLeaveNoWindowTable) {
  const Language& language = GetParam();
  KeepLanguage(language.code);
  ASSERT_TRUE(system->StartViewer({}, {"VARNO_IPC_SPACE=" + m_space}));
  const pid_t viewer = system->ViewerProcess();
  const std::set<pid_t> programs = ProgramsOnceShown([&](const layer::ipc::WindowEntry& entry) {
    return entry.processId == static_cast<DWORD>(viewer) && (entry.flags & layer::ipc::kWindowVisible) &&
           entry.title.find("RM 46") != std::string::npos;
  });
  ASSERT_FALSE(programs.empty()) << "the viewer showed no window";
  ASSERT_TRUE(layer::testing::WaitUntil([&] { return desktop->KeyboardWindow().title.find("RM 46") != std::string::npos; }))
      << "the viewer did not get the keyboard";
  ASSERT_TRUE(OpenThePrintsSaveDialog(*desktop, language)) << "no save dialog: " << Stacking();
  system->Screenshot("save-dialog");

  const std::set<pid_t> running = ProgramsOnceShown([](const layer::ipc::WindowEntry&) { return true; });
  EndTheSessionOf(running);
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, SessionEndOfASpace, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::session_end_journey
