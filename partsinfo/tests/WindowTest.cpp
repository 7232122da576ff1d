// The parts-info window run modally as the order list opens it: its rows and
// prices, ordering with a quantity, rows that arrive while it is open, the
// note, history and service buttons, and where it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "comctl/CommCtrl.h"
#include "interfaces/ProtocolCommands.h"
#include "mfc/CDC.h"
#include "partsinfo/CPartsInfoDlg.h"
#include "partsinfo/tests/PartsInfoFixture.h"
#include "user/Dialogs.h"
#include "win32/Clock.h"
#include "win32/Gdi.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

using namespace partsinfo_testing;

namespace {

std::string TextOf(HWND window, int id) {
  char text[256] = {};
  // Reads at most 255 characters; the zeroed buffer gives an empty string when nothing is copied.
  GetWindowText(GetDlgItem(window, id), text, sizeof text);
  return text;
}

bool Shown(HWND window, int id) { return IsWindowVisible(GetDlgItem(window, id)) != FALSE; }
bool Enabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
// Counts the list view's items, which are the rows the window holds.
int RowsShown(HWND window) { return static_cast<int>(SendMessage(GetDlgItem(window, IDC_PARTS_LIST), LVM_GETITEMCOUNT, 0, 0)); }

void Press(HWND window, int id) {
  // Sent rather than posted, so the window's command handler has finished when Press returns.
  SendMessage(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// A click on a row of the list, as the list tells its window of it.
void ClickRow(HWND window, int row) {
  HWND list = GetDlgItem(window, IDC_PARTS_LIST);
  LVITEM state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // state.state is still 0 here, and index -1 applies it to every item, clearing all selection and
  // focus.
  SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  // The row is selected before the click is reported, so a handler that reads the selection finds
  // it.
  SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = list;
  click.hdr.idFrom = IDC_PARTS_LIST;
  click.hdr.code = NM_CLICK;
  click.iItem = row;
  // The NM_CLICK goes to the dialog, just as the list would send it to its parent.
  SendMessage(window, WM_NOTIFY, IDC_PARTS_LIST, reinterpret_cast<LPARAM>(&click));
}

class PartsInfoWindow : public PartsInfoTest {
 protected:
  void SetUp() override {
    PartsInfoTest::SetUp();
    // Six button sets in four states give 24 one-colour bitmap files under bmp/.
    for (const char* set : {"notizja", "notiznein", "vor", "nach", "baugruppe", "dienst"})
      for (const char* state : {"U", "D", "F", "X"})
        m_folder.Write(std::string("bmp/") + set + state + ".BMP", BitmapFile(16, 16, 0, 96, 160));
  }
  std::string Buttons() const {
    // Each set is named by its path without the state letter and .BMP, matching the files that
    // SetUp writes.
    const std::string base = m_folder / "bmp/";
    return Ini({"[BUTTON]", "NotizYes=" + base + "notizja", "NotizNo=" + base + "notiznein",
                "HistoryVor=" + base + "vor", "HistoryNach=" + base + "nach", "Assembly=" + base + "baugruppe",
                "Service1=" + base + "dienst"});
  }
  // Opens the window on a block; the script works it while it is up.
  void Open(CPartsInfoApp& app, const std::string& block, std::function<void(HWND)> script, int tag = TIF_COMMAND_SHOW) {
    // ran limits the script to the first modal window; the script must close that window, or Post
    // does not return.
    bool ran = false;
    layer::ModalHook previous = layer::SetModalHook([&](HWND window) {
      if (ran) return;  // boxes the window shows are answered by the fixture
      ran = true;
      script(window);
    });
    Post(app, block, tag);
    layer::SetModalHook(previous);
    EXPECT_TRUE(ran);
    // Once Post has returned, the application must no longer count the window as open.
    EXPECT_FALSE(app.m_window_open);
  }
};

TEST_F(PartsInfoWindow, ShowsAPartWithItsPricesAndOrdersAQuantity) {
  auto app = Start();
  Open(*app, Bytes("\0K-100\0Pumpe\0\0\0"), [&](HWND window) {
    char caption[64] = {};
    GetWindowText(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Teile Information");
    EXPECT_EQ(TextOf(window, IDOK), "&Bestellen");
    EXPECT_EQ(TextOf(window, IDC_QUANTITY_LABEL), "Menge");
    EXPECT_EQ(RowsShown(window), 1);
    EXPECT_EQ(TextOf(window, IDC_PRICE1_LABEL), "EUR :");
    EXPECT_EQ(TextOf(window, IDC_PRICE1), "123,45");
    EXPECT_EQ(TextOf(window, IDC_PRICE2_LABEL), "DEM :");
    // 123,45 × 1,95583 = 241,447…, which rounded to two places gives the DEM price.
    EXPECT_EQ(TextOf(window, IDC_PRICE2), "241,45");
    EXPECT_EQ(TextOf(window, IDC_VAT_LABEL), "MwSt");
    EXPECT_EQ(TextOf(window, IDC_VAT), "16,0%");
    EXPECT_EQ(TextOf(window, IDC_DISCOUNT), "R5");
    EXPECT_EQ(TextOf(window, IDC_QUANTITY), "1");
    EXPECT_TRUE(Enabled(window, IDOK));
    // The quantity is typed before ordering; the answer's first field is 3.
    SetDlgItemText(window, IDC_QUANTITY, "3");
    Press(window, IDOK);
  });
  EXPECT_EQ(Answers(PROTOCOL_CMD_ORDER_ANSWER),
            std::vector<std::string>{Bytes("3\0K-100\0Pumpe\0Geh\xe4use\0" "12345\0" "1\0" "R5\0" "\0")});
  // The window's place is kept for the next time.
  const std::string user = m_folder.Read("user/QorV4TIF_User.ini");
  EXPECT_NE(user.find("XPos="), std::string::npos);
  EXPECT_NE(user.find("YPos="), std::string::npos);
}

TEST_F(PartsInfoWindow, APartWithoutPriceShowsZeroAndHidesTheRest) {
  auto app = Start();
  Open(*app, Bytes("2\0K-300\0\0\0\0"), [&](HWND window) {
    EXPECT_EQ(TextOf(window, IDC_PRICE1), "0,00");
    EXPECT_TRUE(Shown(window, IDC_PRICE1));
    for (int id : {IDC_PRICE2, IDC_VAT, IDC_DISCOUNT, IDC_DISCOUNT_LABEL}) EXPECT_FALSE(Shown(window, id)) << id;
    Press(window, IDOK);
  });
  // The price is 0, and the field that holds R5 for K-100 is empty.
  EXPECT_EQ(Answers(PROTOCOL_CMD_ORDER_ANSWER), std::vector<std::string>{Bytes("2\0K-300\0\0\0" "0\0" "0\0" "\0" "\0")});
}

TEST_F(PartsInfoWindow, StaysOpenForFurtherOrdersWhileItHoldsSeveralRows) {
  auto app = Start();
  bool openAfterOrder = false;
  Open(*app, Bytes("1\0K-100\0\0\0" "2\0K-200\0\0\0" "3\0K-300\0\0\0\0"), [&](HWND window) {
    EXPECT_EQ(RowsShown(window), 3);
    // Row 1 is K-200 with quantity 2; its quantity and its 10,00 price replace those of the first
    // row.
    ClickRow(window, 1);
    EXPECT_EQ(TextOf(window, IDC_QUANTITY), "2");
    EXPECT_EQ(TextOf(window, IDC_PRICE1), "10,00");
    Press(window, IDOK);
    // Read before IDCANCEL: with three rows, the order leaves the window open.
    openAfterOrder = IsWindow(window) && IsWindowVisible(window);
    Press(window, IDCANCEL);
  });
  EXPECT_TRUE(openAfterOrder);
  // Only the one order is answered; IDCANCEL sends nothing.
  EXPECT_EQ(Answers(PROTOCOL_CMD_ORDER_ANSWER).size(), 1u);
}

TEST_F(PartsInfoWindow, AnOrderTheOrderListDoesNotTakeIsReportedAndTheRowStays) {
  auto app = Start();
  // Created and destroyed at once, the handle names no window, so the order cannot be delivered.
  HWND gone = CreateWindow("Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  app->m_order_window = gone;
  bool stillOpen = false;
  Open(*app, Bytes("1\0K-100\0\0\0\0"), [&](HWND window) {
    Press(window, IDOK);
    // The refused order leaves the row in place and the window open.
    stillOpen = IsWindow(window) && RowsShown(window) == 1;
    Press(window, IDCANCEL);
  });
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(m_boxes.size(), 1u);
  // The fixture's presenter recorded exactly one box, and its text reports the refusal.
  EXPECT_NE(m_boxes[0].find("nicht angenommen"), std::string::npos);
}

TEST_F(PartsInfoWindow, EveryRowOfABlockReachesTheOpenWindow) {
  auto app = Start();
  Open(*app, Bytes("1\0K-100\0\0\0\0"), [&](HWND window) {
    // A second block that arrives while the window is open replaces the row with the block's two
    // rows; its first row, K-200, becomes current.
    Post(*app, Bytes("4\0K-200\0\0\0" "5\0K-300\0\0\0\0"), TIF_COMMAND_SHOW);
    EXPECT_EQ(RowsShown(window), 2);
    EXPECT_EQ(TextOf(window, IDC_QUANTITY), "4");
    EXPECT_EQ(TextOf(window, IDC_PRICE1), "10,00");
    Press(window, IDCANCEL);
  });
  // Nothing was ordered, so no answer reached the order list.
  EXPECT_TRUE(m_orderList.copies.empty());
}

TEST_F(PartsInfoWindow, AnOrderThatFailsThePartChecksOpensTheWindowWithoutOrdering) {
  WriteSettings("", Buttons());
  auto app = Start();
  // Changed after Start, these checks make the order of K-200 below fail, so the window opens
  // instead of answering.
  app->SetPartChecks(3, 1, 1);
  Open(
      *app, Bytes("1\0K-200\0\0\0\0"),
      [&](HWND window) {
        EXPECT_FALSE(Enabled(window, IDOK));
        ClickRow(window, 0);
        EXPECT_FALSE(Enabled(window, IDOK));  // decided by the failed order
        // WM_COMMAND reaches the handler even though the button is disabled; the empty copies at
        // the end show that nothing was ordered.
        Press(window, IDOK);
        Press(window, IDC_LATER_PART);  // P200 has a later part: P100, which may be ordered
        EXPECT_EQ(TextOf(window, IDC_HEADER), "Nachfolger von K-200");
        EXPECT_EQ(RowsShown(window), 1);
        EXPECT_TRUE(Enabled(window, IDOK));
        Press(window, IDCANCEL);
      },
      TIF_COMMAND_ORDER);
  EXPECT_TRUE(m_orderList.copies.empty());
}

TEST_F(PartsInfoWindow, HistoryButtonsShowTheEarlierPartsAndTheAssembly) {
  WriteSettings("", Buttons());
  auto app = Start();
  Open(*app, Bytes("1\0K-100\0\0\0\0"), [&](HWND window) {
    EXPECT_TRUE(Shown(window, IDC_EARLIER_PART));
    EXPECT_FALSE(Shown(window, IDC_LATER_PART));
    EXPECT_TRUE(Shown(window, IDC_ASSEMBLY));
    EXPECT_FALSE(Shown(window, IDC_HEADER)) << "an empty header shows as an empty label";
    Press(window, IDC_EARLIER_PART);
    EXPECT_EQ(TextOf(window, IDC_HEADER), "Vorg\xe4nger von K-100");
    EXPECT_TRUE(Shown(window, IDC_HEADER));
    // The earlier parts of K-100 fill two rows, the first of them with quantity 2.
    EXPECT_EQ(RowsShown(window), 2);
    EXPECT_EQ(TextOf(window, IDC_QUANTITY), "2");
    ClickRow(window, 0);
    EXPECT_EQ(TextOf(window, IDC_QUANTITY), "2");
    Press(window, IDCANCEL);
  });
}

TEST_F(PartsInfoWindow, TheNoteButtonMakesTheNoteAndStartsTheEditor) {
  const std::string editor = NoteEditor();
  WriteSettings("NotizEditor=" + editor + "\r\n", Buttons());
  auto app = Start();
  Open(*app, Bytes("1\0K-100\0\0\0\0"), [&](HWND window) {
    EXPECT_TRUE(Shown(window, IDC_NOTE));
    // No note exists yet for P100 before the button is pressed.
    EXPECT_FALSE(app->m_window->m_has_note);
    Press(window, IDC_NOTE);
    Press(window, IDCANCEL);
  });
  EXPECT_TRUE(m_folder.Exists("user/Notizen/Teile/P100.notiz"));
  // The editor gets just the file name, having been started in the notes folder.
  EXPECT_EQ(NoteEditorArguments(), "P100.notiz\n");
}

TEST_F(PartsInfoWindow, AServiceButtonAppearsForAPartWithItsDocument) {
  m_folder.Write("docs/p100.pdf", "%PDF");
  // Service 1 is on, with docs as its folder and /bin/true as its viewer; only p100.pdf exists
  // there.
  WriteSettings("Service1=1\r\nServiceCol1=2\r\nServiceDir1=" + (m_folder / "docs") + "\r\nServiceView1=/bin/true\r\n",
                Buttons());
  auto app = Start();
  Open(*app, Bytes("1\0K-100\0\0\0" "1\0K-300\0\0\0\0"), [&](HWND window) {
    EXPECT_TRUE(Shown(window, IDC_SERVICE1));
    EXPECT_TRUE(Enabled(window, IDC_SERVICE1));
    // The path joins the folder and p100.pdf with a backslash.
    EXPECT_EQ(app->m_window->m_service_paths[0], CString((m_folder / "docs").c_str()) + "\\p100.pdf");
    ClickRow(window, 1);
    // K-300 has no document, so selecting its row hides the button.
    EXPECT_FALSE(Shown(window, IDC_SERVICE1));
    Press(window, IDCANCEL);
  });
}

// A place stored on another screen opens the window wholly on this one
// (the offscreen screen's work area is all of it), pulled in no further than
// onto its edge; closed, the window stores where it really was.
struct StoredPlaceCase {
  const char* name;
  // x and y are the raw XPos and YPos texts written to the settings.
  const char* x;
  const char* y;
  int left;  // where the window opens; -1: flush with the screen's right edge
  int top;   // -1: flush with its bottom edge
};
// Prints a case by its name in gtest's messages.
void PrintTo(const StoredPlaceCase& c, std::ostream* out) { *out << c.name; }

class PartsInfoStoredPlace : public PartsInfoWindow, public ::testing::WithParamInterface<StoredPlaceCase> {};

TEST_P(PartsInfoStoredPlace, OpensTheWindowWhollyOnTheScreen) {
  m_folder.Write("user/QorV4TIF_User.ini",
                 Ini({"[SYSTEM]", std::string("XPos=") + GetParam().x, std::string("YPos=") + GetParam().y}));
  auto app = Start();
  RECT placed{};
  Open(*app, Bytes("1\0K-100\0\0\0\0"), [&](HWND window) {
    GetWindowRect(window, &placed);
    Press(window, IDCANCEL);
  });
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_GT(placed.right, placed.left);
  // For BeyondTheRight, XPos 100000 gives left = screen width − window width, and the top of 20 is
  // kept.
  EXPECT_EQ(placed.left, GetParam().left < 0 ? width - (placed.right - placed.left) : GetParam().left);
  EXPECT_EQ(placed.top, GetParam().top < 0 ? height - (placed.bottom - placed.top) : GetParam().top);
  const std::string user = m_folder.Read("user/QorV4TIF_User.ini");
  // The stored place is where the window really was, each line closed by CR LF.
  EXPECT_NE(user.find("XPos=" + std::to_string(placed.left) + "\r\n"), std::string::npos) << user;
  EXPECT_NE(user.find("YPos=" + std::to_string(placed.top) + "\r\n"), std::string::npos) << user;
}

// FarthestASettingHolds uses int's limits and BeyondTheCoordinates uses values outside 32 bits;
// both still open flush right at the top.
INSTANTIATE_TEST_SUITE_P(Places, PartsInfoStoredPlace,
                         ::testing::Values(StoredPlaceCase{"BeyondTheRight", "100000", "20", -1, 20},
                                           StoredPlaceCase{"BeyondTheBottom", "30", "100000", 30, -1},
                                           StoredPlaceCase{"LeftOfAndAboveTheScreen", "-400", "-300", 0, 0},
                                           StoredPlaceCase{"FarthestASettingHolds", "2147483647", "-2147483648", -1, 0},
                                           StoredPlaceCase{"BeyondTheCoordinates", "4294967296", "-99999999999", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a stored place the window opens centred on the screen it belongs
// to: here, with no order list shown and no program of the system that
// started this one, the primary screen (the offscreen screen, whose work
// area is all of it).
TEST_F(PartsInfoWindow, WithoutAStoredPlaceOpensCentredOnTheScreen) {
  auto app = Start();
  RECT placed{};
  Open(*app, Bytes("1\0K-100\0\0\0\0"), [&](HWND window) {
    GetWindowRect(window, &placed);
    Press(window, IDCANCEL);
  });
  ASSERT_GT(placed.right, placed.left);
  // Centred means that left + right equals the screen width; the tolerance of 1 allows for an odd
  // difference.
  EXPECT_NEAR(placed.left + placed.right, GetSystemMetrics(SM_CXSCREEN), 1);
  EXPECT_NEAR(placed.top + placed.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
}

TEST_F(PartsInfoWindow, ADoubleClickOnADividerFitsTheColumnToItsWidestText) {
  auto app = Start();
  int fitted = 0, expected = 0;
  Open(*app, Bytes("1\0K-100\0Kreiselpumpe mit Geh\xe4use\0\0\0"), [&](HWND window) {
    HWND list = GetDlgItem(window, IDC_PARTS_LIST);
    // Column 2, which holds the name, is narrowed to 30 pixels first, so fitting has to widen it.
    SendMessage(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(30, 0));
    NMHEADER note{};
    // The header is given as the sender, as a real double-click on a divider would report it.
    note.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    note.hdr.code = HDN_DIVIDERDBLCLICK;
    note.iItem = 2;
    SendMessage(list, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    fitted = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 2, 0));
    expected = static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0,
                                            reinterpret_cast<LPARAM>("Kreiselpumpe mit Geh\xe4use"))) + 24;
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(fitted, expected);
}

TEST(PartsInfoColumns, ATextWiderThanItsColumnIsCutWithTwoDots) {
  HDC screen = GetDC(nullptr);
  CDC* dc = CDC::FromHandle(screen);
  const CString text = "Kreiselpumpe mit Geh\xe4use";
  const int full = dc->GetTextExtent(text).cx;
  // At its full width, the text comes back unchanged.
  EXPECT_STREQ(FitColumnText(*dc, text, full), text);
  const CString cut = FitColumnText(*dc, text, full / 2);
  EXPECT_EQ(cut.Right(2), "..");
  EXPECT_LT(cut.GetLength(), text.GetLength());
  // Only the text before the dots is measured against the half width.
  EXPECT_LE(dc->GetTextExtent(cut.Left(cut.GetLength() - 2)).cx, full / 2);
  // At width 0 nothing of the text is kept, only the two dots.
  EXPECT_STREQ(FitColumnText(*dc, text, 0), "..");
  ReleaseDC(nullptr, screen);
}

}  // namespace
