// The channel to a started order-list program in a process of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Main/CConfirmListDlg.h"
#include "Main/CWV4ExtPrg.h"
#include "Main/tests/EngineFixture.h"
#include "foundation/CIniClass.h"
#include "interfaces/ProtocolCommands.h"
#include "ipc/CrossProcessWindows.h"
#include "orderlist/ProtocolCommandLine.h"
#include "testing/FolderNames.h"
#include "testing/WaitFor.h"
#include "win32/CrossProcess.h"
#include "win32/MessageBox.h"
#include "win32/Process.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Copies the bytes into a CDynBuf by explicit length, so the embedded zero bytes that separate
// fields and rows survive; std::string("EN\0", 3) gives three bytes, which the log shows as
// 454E00.
CDynBuf Block(const std::string& bytes) {
  CDynBuf block;
  block.Append(bytes.data(), static_cast<int>(bytes.size()));
  return block;
}

// The user's choice in the confirmation list, without the dialog.
class ChoosingViewer : public CViewerApp {
 public:
  // Keeps the display block as raw bytes for the test to compare, and on IDOK narrows the dialog's
  // data to the rows flagged in chosen; the returned answer then goes back to the caller as if the
  // person had pressed that button.
  INT_PTR RunConfirmList(CConfirmListDlg& dialog) override {
    shownRows = std::string(static_cast<const char*>(*dialog.m_display), dialog.m_display->GetLength());
    if (answer == IDOK) CConfirmListDlg::KeepChosenRows(*dialog.m_data, chosen);
    return answer;
  }
  // IDOK by default, so tests that never set it order whatever is passed.
  INT_PTR answer = IDOK;
  // One flag per row of the list, in the order the rows are shown.
  std::vector<bool> chosen;
  std::string shownRows;
};

class ProtocolProgramTest : public varno::testing::EngineFixture {
 protected:
  // Gives the app a real, visible main window titled "VARNO 4" without running InitInstance, and
  // sets up only the globals the order-list start reads.
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "VarnoViewerFrame";
    RegisterClass(&windowClass);
    app.m_hMainWnd = CreateWindow("VarnoViewerFrame", "VARNO 4", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    theGlobals.m_papp = &app;
    theGlobals.m_pini = new CIniClass;
    theGlobals.m_pextprg = new CExtPrg;
    // Entry 7 names the program that writes the log; entry 8 names one that cannot be started, so
    // the ini's Protocol number picks a working or failing start.
    folder.Write("extern.txt", "7:0:\"orderlist_standin.exe\",\r\n8:0:\"no_such_program.exe\",\r\n");
    theGlobals.m_pextprg->Load((folder / "extern.txt").c_str());
    // Tests write this ini themselves, or leave it out for the missing-ini case.
    theGlobals.m_main_prj_file = (folder / "varno4.ini").c_str();
    // These two values appear in every start line as "-DL DE -PL EN".
    theGlobals.m_language = "DE";
    theGlobals.m_prg_language = "EN";
    // The started program writes its log to this path, which the tests read after it ends.
    setenv("VARNO_ORDERLIST_LOG", (folder / "orderlist.log").c_str(), 1);
  }
  void TearDown() override {
    // A program that was started is closed through its own channel before anything else is torn
    // down; the wait below then keeps it from outliving the test and writing into the next test's
    // folder.
    if (app.m_prot_pid != 0 && (app.m_prot_found || app.FindProtocolWindow())) {
      DWORD_PTR ignored = 0;
      SendMessageTimeout(app.m_prot_wnd, RegisterWindowMessage(VARNO4_PROTOCOL_COMMAND_NAME), PROTOCOL_CMD_CLOSE, 0,
                         SMTO_NORMAL, layer::testing::kPatienceMilliseconds, &ignored);
    }
    WaitForEnd(app.m_prot_pid);
    DestroyWindow(app.m_hMainWnd);
    theGlobals.m_papp = nullptr;
    delete theGlobals.m_pini;
    delete theGlobals.m_pextprg;
    theGlobals.m_pini = nullptr;
    theGlobals.m_pextprg = nullptr;
    // The path globals are cleared here because several tests set them, and the next test's start
    // line would otherwise carry them.
    theGlobals.m_main_prj_file.Empty();
    theGlobals.m_teilestamm.Empty();
    theGlobals.m_duden.Empty();
    theGlobals.m_chduden.Empty();
    unsetenv("VARNO_ORDERLIST_LOG");
    // Some tests set a start delay; unsetting it keeps later starts fast.
    unsetenv("VARNO_ORDERLIST_START_DELAY");
    EngineFixture::TearDown();
  }

  // A zero id, or a process that cannot be opened, returns at once; otherwise this waits up to the
  // patience and gives no result.
  static void WaitForEnd(DWORD processId) {
    HANDLE process = processId ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
    if (process == nullptr) return;
    WaitForSingleObject(process, layer::testing::kPatienceMilliseconds);
    CloseHandle(process);
  }
  // The wait for input idle lets the program create its window before the first command looks for
  // it.
  bool StartAndWait() {
    if (!app.StartProtocol()) return false;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, app.m_prot_pid);
    WaitForInputIdle(process, layer::testing::kPatienceMilliseconds);
    CloseHandle(process);
    return true;
  }
  // Ends the program through the channel and gives its log.
  std::vector<std::string> CloseAndReadLog() {
    // Looks for the window first when the viewer has not, so that m_prot_wnd is the program's
    // window.
    if (!app.m_prot_found) app.FindProtocolWindow();
    // Posted behind what the viewer posted before: a sent close would be
    // taken first, and the program would end with those still waiting.
    PostMessage(app.m_prot_wnd, RegisterWindowMessage(VARNO4_PROTOCOL_COMMAND_NAME), PROTOCOL_CMD_CLOSE, 0);
    // The log is read only once the process has ended, so every line it writes is in the file.
    WaitForEnd(app.m_prot_pid);
    std::vector<std::string> lines;
    std::istringstream in(folder.Read("orderlist.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ChoosingViewer app;
  layer::testing::TempFolder folder;
};

struct StartCase {
  const char* name;
  // Null means no ini is written at all.
  const char* ini;
  // The code expected in the oldest entry of the error trace.
  int error;
};

class ProtocolStartFailure : public ProtocolProgramTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ProtocolStartFailure, LeavesItsErrorForTheCaller) {
  if (GetParam().ini != nullptr) folder.Write("varno4.ini", GetParam().ini);
  EXPECT_FALSE(app.StartProtocol());
  // The start's own entry is the oldest; a failed run leaves its reason above it.
  ASSERT_NE(theGlobals.m_error_trace_oldest, nullptr);
  EXPECT_EQ(theGlobals.m_error_trace_oldest->error_code, GetParam().error);
  EXPECT_EQ(app.m_prot_pid, 0u);
  // The start reports nothing itself; showing the error is left to its caller.
  EXPECT_TRUE(dialog->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtocolStartFailure,
                         ::testing::Values(StartCase{"NoIniFile", nullptr, 413},
                                           StartCase{"NoProtocolKey", "[SYSTEM]\r\nExtern=x\r\n", 414},
                                           StartCase{"EmptyProtocolKey", "[SYSTEM]\r\nProtocol=\r\n", 414},
                                           StartCase{"NumberNotInTheList", "[SYSTEM]\r\nProtocol=3\r\n", 415},
                                           StartCase{"ProgramDoesNotStart", "[SYSTEM]\r\nProtocol=8\r\n", 415}),
                         [](const auto& info) { return std::string(info.param.name); });

// m_teilestamm is set before the start so the start line carries it as -TS between single quotes.
TEST_F(ProtocolProgramTest, StartedProgramIsFoundAndReceivesTheCommandsBytes) {
  folder.Write("varno4.ini", "[SYSTEM]\r\nProtocol=7\r\n");
  theGlobals.m_teilestamm = "C:\\CAT\\PARTS.ddm";
  ASSERT_TRUE(StartAndWait());
  CDynBuf language = Block(std::string("EN\0", 3));
  CDynBuf dictionaries = Block(std::string("A.ddm\0B.ddm\0", 12));
  CDynBuf dataLanguage = Block(std::string("DE\0", 3));
  CDynBuf parts = Block(std::string("P.ddm\0", 6));
  // A return of 1 means the command went out; the first send is also the one that finds the
  // window, as the next line checks.
  EXPECT_EQ(app.SendProtocolData(PROTOCOL_CMD_PROGRAM_LANGUAGE, &language), 1);
  EXPECT_TRUE(app.m_prot_found);
  EXPECT_EQ(app.SendProtocolData(PROTOCOL_CMD_DICTIONARIES, &dictionaries), 1);
  EXPECT_EQ(app.SendProtocolData(PROTOCOL_CMD_DATA_LANGUAGE, &dataLanguage), 1);
  EXPECT_EQ(app.SendProtocolData(PROTOCOL_CMD_PARTS_DATABASE, &parts), 1);
  // One row goes without asking, its list's closing byte dropped.
  CDynBuf one = Block(std::string("K1\0" "2\0" "\0" "\0", 7));
  // Seven bytes go in as "K1", "2", a row end and a list end; the log shows six, 4B3100320000, the
  // last byte dropped. With TRUE they go as command 6, with FALSE (the next call) as command 4.
  app.SendPartsToProtocol(1, 2, nullptr, nullptr, &one, TRUE);
  CDynBuf info = Block(std::string("K2\0" "1\0" "\0" "\0", 7));
  app.SendPartsToProtocol(1, 2, nullptr, nullptr, &info, FALSE);

  std::vector<std::string> log = CloseAndReadLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "start  -DL DE -PL EN -TS 'C:\\CAT\\PARTS.ddm'");
  // Each log line names the command's number and then its bytes in hex, so "A.ddm\0B.ddm\0"
  // appears as 412E64646D00422E64646D00.
  for (const char* line : {"copy 7 454E00 1", "copy 18 412E64646D00422E64646D00 1", "copy 19 444500 1",
                           "copy 20 502E64646D00 1", "copy 6 4B3100320000 1", "copy 4 4B3200310000 1", "post 8 1",
                           "post 1 0"})
    EXPECT_THAT(log, Contains(std::string(line)));
  EXPECT_TRUE(dialog->shown.empty());
}

TEST_F(ProtocolProgramTest, OrderListThatEndedIsStartedAgainAndGetsTheNextPart) {
  folder.Write("varno4.ini", "[SYSTEM]\r\nProtocol=7\r\n");
  ASSERT_TRUE(StartAndWait());
  CDynBuf first = Block(std::string("K1\0" "\0" "\0", 5));
  app.SendPartsToProtocol(1, 1, nullptr, nullptr, &first, TRUE);
  // Kept to show that the part after the close started a new process.
  const DWORD firstPid = app.m_prot_pid;
  CloseAndReadLog();

  CDynBuf second = Block(std::string("K2\0" "\0" "\0", 5));
  app.SendPartsToProtocol(1, 1, nullptr, nullptr, &second, TRUE);
  EXPECT_NE(app.m_prot_pid, firstPid);
  std::vector<std::string> log = CloseAndReadLog();
  // Both runs write into the one log: four lines each, the second start at index 4.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[4], "start  -DL DE -PL EN");
  EXPECT_THAT(log, UnorderedElementsAre("start  -DL DE -PL EN", "copy 6 4B310000 1", "post 8 1", "post 1 0",
                                        "start  -DL DE -PL EN", "copy 6 4B320000 1", "post 8 1", "post 1 0"));
  EXPECT_TRUE(dialog->shown.empty());  // no error: the order arrived
}

// What the person does after the order list was killed, where it could not
// say that its list went: the list that was shown is gone, and the order
// list started again keeps its list hidden until it is asked to show it.
struct AfterTheKill {
  const char* name;
  // What the person does once the killed program's process has ended.
  void (*act)(ChoosingViewer& app);
  BOOL shown;  // the viewer's note that the list is shown, afterwards
  const char* arrived;  // what the order list started again got, "" for nothing
};

// Gives the test name in gtest's output instead of the struct's bytes.
void PrintTo(const AfterTheKill& c, std::ostream* out) { *out << c.name; }

class ProtocolKilled : public ProtocolProgramTest, public ::testing::WithParamInterface<AfterTheKill> {};

TEST_P(ProtocolKilled, TheViewerNotesTheListHiddenAndShowsItAtTheFirstAsking) {
  const AfterTheKill& c = GetParam();
  folder.Write("varno4.ini", "[SYSTEM]\r\nProtocol=7\r\n");
  ASSERT_TRUE(StartAndWait());
  ASSERT_TRUE(app.FindProtocolWindow());
  // Set by hand, as the program would have said, so the test can see whether the viewer takes it
  // back.
  theGlobals.m_prot_visible = TRUE;  // the list said it was shown
  const DWORD killed = app.m_prot_pid;
  // SIGKILL ends the program with no chance to tell the viewer that its list went.
  ASSERT_EQ(kill(static_cast<pid_t>(killed), SIGKILL), 0);
  WaitForEnd(killed);
  // Emptied so that only what the program started again writes is checked.
  folder.Write("orderlist.log", "");

  c.act(app);
  EXPECT_EQ(theGlobals.m_prot_visible, c.shown);
  // An empty arrived means nothing should start the program again, so the killed id must stay in
  // m_prot_pid.
  if (*c.arrived == '\0') {
    EXPECT_EQ(app.m_prot_pid, killed) << "started again unasked";
  } else {
    EXPECT_NE(app.m_prot_pid, killed);
    EXPECT_THAT(CloseAndReadLog(), Contains(std::string(c.arrived)));
  }
  // Reset so that later tests do not start with the list noted as shown.
  theGlobals.m_prot_visible = FALSE;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolKilled,
    ::testing::Values(
        AfterTheKill{"ALookAtTheTick", [](ChoosingViewer& app) { app.NoteEndedProtocol(); }, FALSE, ""},
        AfterTheKill{"AnOrder",
                     [](ChoosingViewer& app) {
                       // A one-row part, one field wide; the restarted program logs it as copy 6
                       // 4B310000.
                       CDynBuf part = Block(std::string("K1\0" "\0" "\0", 5));
                       app.SendPartsToProtocol(1, 1, nullptr, nullptr, &part, TRUE);
                     },
                     FALSE, "copy 6 4B310000 1"},
        AfterTheKill{"TheOrderListEntry", [](ChoosingViewer& app) { app.RunViewerCommand(app.m_hMainWnd, nullptr, 306); },
                     TRUE, "post 2 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// On a busy machine the order-list program may still be starting when the
// first command goes out: the command waits for it instead of reporting a
// missing window.
TEST_F(ProtocolProgramTest, ACommandWaitsForAnOrderListThatIsStillStarting) {
  folder.Write("varno4.ini", "[SYSTEM]\r\nProtocol=7\r\n");
  // The program waits 300 milliseconds before it is ready. StartProtocol is called directly here,
  // not StartAndWait, so the first command meets a program that is still starting.
  setenv("VARNO_ORDERLIST_START_DELAY", "300", 1);
  ASSERT_TRUE(app.StartProtocol());
  CDynBuf language = Block(std::string("EN\0", 3));
  EXPECT_EQ(app.SendProtocolData(PROTOCOL_CMD_PROGRAM_LANGUAGE, &language), 1);
  EXPECT_TRUE(dialog->shown.empty()) << dialog->shown.front().second;
  EXPECT_THAT(CloseAndReadLog(), Contains(std::string("copy 7 454E00 1")));
}

// An order-list program that takes longer to start than the viewer's own
// start waits for it (a sanitized build at a load of 60 on 8 processors):
// however long, the part ordered meanwhile arrives, and nothing is reported.
struct SlowStart {
  const char* name;
  // When true, the part's own send starts the program again, after the kill, with the delay.
  bool killedBefore;  // the part starts the order list again after a kill
  const char* delayMilliseconds;
};

void PrintTo(const SlowStart& c, std::ostream* out) { *out << c.name; }

class ProtocolSlowToStart : public ProtocolProgramTest, public ::testing::WithParamInterface<SlowStart> {};

// For the killed case the delay is set only after the kill, so only the start caused by the part
// is slow.
TEST_P(ProtocolSlowToStart, ThePartOrderedMeanwhileArrives) {
  const SlowStart& c = GetParam();
  folder.Write("varno4.ini", "[SYSTEM]\r\nProtocol=7\r\n");
  if (c.killedBefore) {
    ASSERT_TRUE(StartAndWait());
    ASSERT_TRUE(app.FindProtocolWindow());
    const DWORD killed = app.m_prot_pid;
    ASSERT_EQ(kill(static_cast<pid_t>(killed), SIGKILL), 0);
    WaitForEnd(killed);
  }
  setenv("VARNO_ORDERLIST_START_DELAY", c.delayMilliseconds, 1);
  if (!c.killedBefore) ASSERT_TRUE(app.StartProtocol());
  // Emptied after the start, so only the part's lines and the close are checked.
  folder.Write("orderlist.log", "");

  CDynBuf part = Block(std::string("K1\0" "\0" "\0", 5));
  app.SendPartsToProtocol(1, 1, nullptr, nullptr, &part, TRUE);
  EXPECT_TRUE(dialog->shown.empty()) << dialog->shown.front().second;
  EXPECT_THAT(CloseAndReadLog(), Contains(std::string("copy 6 4B310000 1")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtocolSlowToStart,
                         ::testing::Values(SlowStart{"AtTheViewersStart", false, "6000"},
                                           SlowStart{"StartedAgainAfterAKill", true, "11000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The paths of a catalogue in any folder that people name reach the order
// list whole: the command line the viewer writes and the started program
// gets is taken apart by the order list's own reader.
TEST_F(ProtocolProgramTest, PathsInFoldersOfAnyNameReachTheOrderListWhole) {
  folder.Write("varno4.ini", "[SYSTEM]\r\nProtocol=7\r\n");
  const auto& folders = layer::testing::kAwkwardFolderNames;
  // Names are taken three at a time for the three paths, and this check keeps first + 2 inside the
  // array.
  static_assert(std::size(layer::testing::kAwkwardFolderNames) % 3 == 0);
  for (size_t first = 0; first < std::size(folders); first += 3) {
    theGlobals.m_duden = CString("C:\\") + folders[first] + "\\texte.dud";
    theGlobals.m_chduden = CString("C:\\") + folders[first + 1] + "\\schluessel.dud";
    theGlobals.m_teilestamm = CString("C:\\") + folders[first + 2] + "\\teile.ddm";
    folder.Write("orderlist.log", "");
    ASSERT_TRUE(StartAndWait());
    const std::vector<std::string> log = CloseAndReadLog();
    ASSERT_FALSE(log.empty());
    ASSERT_EQ(log.front().rfind("start ", 0), 0u) << log.front();
    // substr(6) drops "start " and keeps the second space, which begins the arguments.
    const ProtocolCommandLine line = ProtocolCommandLine::Parse(log.front().substr(6).c_str());
    // An option that is missing reads as "<unset>", so it fails the comparison instead of matching
    // an empty path.
    auto taken = [](const std::optional<CString>& value) { return std::string(value.value_or("<unset>")); };
    EXPECT_EQ(taken(line.dataLanguage), "DE") << log.front();
    EXPECT_EQ(taken(line.textsByNumber), std::string(theGlobals.m_duden)) << log.front();
    EXPECT_EQ(taken(line.textsByKey), std::string(theGlobals.m_chduden)) << log.front();
    EXPECT_EQ(taken(line.partsMaster), std::string(theGlobals.m_teilestamm)) << log.front();
  }
  // The path's quotes doubled between the quotes around it.
  theGlobals.m_duden.Empty();
  theGlobals.m_chduden.Empty();
  theGlobals.m_teilestamm = "C:\\O'Brien's Kataloge\\teile.ddm";
  folder.Write("orderlist.log", "");
  ASSERT_TRUE(StartAndWait());
  EXPECT_EQ(CloseAndReadLog().front(), "start  -DL DE -PL EN -TS 'C:\\O''Brien''s Kataloge\\teile.ddm'");
}

struct ConfirmCase {
  const char* name;
  INT_PTR answer;
  std::vector<bool> chosen;
  // "" means no copy line is expected at all.
  const char* sent;  // hex of the sent block, "" when nothing is sent
};

class ProtocolConfirmation : public ProtocolProgramTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ProtocolConfirmation, OnlyTheChosenRowsAreOrdered) {
  folder.Write("varno4.ini", "[SYSTEM]\r\nProtocol=7\r\n");
  ASSERT_TRUE(StartAndWait());
  app.answer = GetParam().answer;
  app.chosen = GetParam().chosen;
  // Three rows of two columns; display holds the shown pairs, and lines holds the rows to order,
  // each ending with an empty field, with one more zero byte closing the list.
  CDynBuf titles = Block(std::string("Nr\0Teil\0", 8));
  CDynBuf display = Block(std::string("1\0A\0" "2\0B\0" "3\0C\0" "\0", 13));
  CDynBuf lines = Block(std::string("A\0" "1\0" "\0" "B\0" "2\0" "\0" "C\0" "3\0" "\0" "\0", 16));
  app.SendPartsToProtocol(3, 2, &titles, &display, &lines, TRUE);
  // The dialog must be shown the display block byte for byte.
  EXPECT_EQ(app.shownRows, std::string(static_cast<const char*>(display), display.GetLength()));
  std::vector<std::string> log = CloseAndReadLog();
  std::vector<std::string> copies;
  for (const std::string& line : log)
    if (line.rfind("copy ", 0) == 0) copies.push_back(line);
  // NoneChosen and Cancelled must send no copy at all. Otherwise exactly one copy 6 holds the
  // chosen rows; Middle, for example, sends only "B", "2" and the closing byte, 4200320000.
  if (*GetParam().sent == '\0') EXPECT_TRUE(copies.empty());
  else EXPECT_THAT(copies, ElementsAre(std::string("copy 6 ") + GetParam().sent + " 1"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolConfirmation,
    ::testing::Values(ConfirmCase{"FirstAndLast", IDOK, {true, false, true}, "410031004300330000"},
                      ConfirmCase{"Middle", IDOK, {false, true, false}, "4200320000"},
                      ConfirmCase{"NoneChosen", IDOK, {false, false, false}, ""},
                      ConfirmCase{"Cancelled", IDCANCEL, {true, true, true}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
