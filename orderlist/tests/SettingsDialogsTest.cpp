// The booking settings and VAT rate dialogs on their commands: the flags
// shown, asking enabled only while raising is on once the user clicks it;
// the rates shown, a changed rate stored, a rate with more decimals
// rescaling the table, and the changed rates handed to the parts-info
// library.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProtocolFixture.h"
#include "orderlist/CMainFrame.h"
#include "orderlist/PartsInfoCalls.h"
#include "orderlist/res/resource.h"
#include "user/Dialogs.h"
#include "win32/UserWindows.h"

namespace {

using protocol_testing::Ini;

// Collects, in call order, each rate the dialog hands to the parts-info library through the
// replaced setVatRate hook; SetUp empties it.
std::vector<std::string> g_rates;
// Rebuilds the 64-bit value from its low and high 32-bit halves and records it as "value/decimals
// at index of count". For example, rate 75 with one decimal at index 1 of 2 is recorded as "75/1
// at 1 of 2".
void RecordRate(uint32_t low, uint32_t high, int decimals, int index, int count) {
  g_rates.push_back(std::to_string(static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low)) + "/" +
                    std::to_string(decimals) + " at " + std::to_string(index) + " of " + std::to_string(count));
}

class SettingsDialogs : public protocol_testing::ProtocolFrameTest {
 protected:
  // Installs the recording hook, then opens the frame with two rates, 16 and 7, under the [MWST]
  // section that Open writes.
  void SetUp() override {
    ProtocolFrameTest::SetUp();
    g_rates.clear();
    ThePartsInfoCalls().setVatRate = RecordRate;
    Open(Ini({"cnt=2", "00=16", "01=7"}));
  }
  // Resets every library hook, so no later test reaches RecordRate.
  void TearDown() override {
    ThePartsInfoCalls() = {};
    ProtocolFrameTest::TearDown();
  }
  // Writes the price settings with one currency (EUR, two decimals) and appends the given [MWST]
  // lines. It then reopens the frame so that the new file is read, destroying any frame already
  // open.
  void Open(const std::string& rates) {
    if (m_frame) m_frame->DestroyWindow();
    m_folder.Write("V4Preise.ini", Ini({"[SETTINGS]", "PreisCol=3", "[PREISE]", "Col=103", "Name1=EUR", "Komma1=2",
                                        "[MWST]"}) + rates);
    OpenFrame();
  }
  static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  static void Click(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
};

// Starts with raising off and asking on. The dialog must show both flags as stored, and asking
// starts enabled even though raising is unchecked.
TEST_F(SettingsDialogs, BookingSettings) {
  m_app->m_double_inc = false;
  m_app->m_ask_inc = true;
  bool raiseShown = true, askShown = false, askEnabledAtFirst = false, askEnabledAfterClick = false;
  std::string caption;
  Command(ID_BOOKING_SETTINGS, [&](HWND dialog) {
    char text[64] = "";
    GetWindowText(dialog, text, sizeof text);
    caption = text;
    raiseShown = Checked(dialog, IDC_RAISE_QUANTITY);
    askShown = Checked(dialog, IDC_ASK_BEFORE_RAISE);
    askEnabledAtFirst = Enabled(dialog, IDC_ASK_BEFORE_RAISE);
    // Three clicks on raising leave it on. The middle click turns raising off and disables asking;
    // the click on asking then turns asking off, and OK stores both.
    Click(dialog, IDC_RAISE_QUANTITY);
    askEnabledAfterClick = Enabled(dialog, IDC_ASK_BEFORE_RAISE);
    Click(dialog, IDC_RAISE_QUANTITY);
    EXPECT_FALSE(Enabled(dialog, IDC_ASK_BEFORE_RAISE));
    Click(dialog, IDC_RAISE_QUANTITY);
    Click(dialog, IDC_ASK_BEFORE_RAISE);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(caption, "Einstellungen") << "the menu's text, without its mnemonic";
  EXPECT_FALSE(raiseShown);
  EXPECT_TRUE(askShown);
  EXPECT_TRUE(askEnabledAtFirst);
  EXPECT_TRUE(askEnabledAfterClick);
  EXPECT_TRUE(m_app->m_double_inc);
  EXPECT_FALSE(m_app->m_ask_inc);

  // A second opening cancelled after one click must leave the stored flags as the first dialog set
  // them.
  Command(ID_BOOKING_SETTINGS, [](HWND dialog) {
    Click(dialog, IDC_RAISE_QUANTITY);
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_TRUE(m_app->m_double_inc);  // cancelled: kept
}

// Rates 16 and 7 show without decimals, and with two rates the third row is hidden. Typing 7,5
// with a decimal comma moves the table to one decimal, so both rates become 160 and 75, both are
// handed to the library, and the ini receives 7.5 with a point.
TEST_F(SettingsDialogs, ARateWithMoreDecimalsRescalesTheTable) {
  std::string shown0, edit1;
  bool row2Shown = true;
  RECT twoRows{};
  Command(ID_VAT_RATES, [&](HWND dialog) {
    char text[32] = "";
    GetDlgItemText(dialog, IDC_VAT_SHOWN, text, sizeof text);
    shown0 = text;
    GetDlgItemText(dialog, IDC_VAT_EDIT + 1, text, sizeof text);
    edit1 = text;
    row2Shown = IsWindowVisible(GetDlgItem(dialog, IDC_VAT_EDIT + 2)) != FALSE;
    GetWindowRect(dialog, &twoRows);
    SetDlgItemText(dialog, IDC_VAT_EDIT + 1, "7,5");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(shown0, "16 %");
  EXPECT_EQ(edit1, "7");
  EXPECT_FALSE(row2Shown);
  EXPECT_EQ(m_app->m_vat.Decimals(), 1);
  EXPECT_EQ(m_app->m_vat.Rates(), (std::vector<int64_t>{160, 75}));
  EXPECT_EQ(g_rates, (std::vector<std::string>{"160/1 at 0 of 2", "75/1 at 1 of 2"}));
  CString stored;
  // Reads back the stored text of rate 01 from the price ini.
  m_app->m_ini.ReadKey("MWST", "01", "", stored, m_app->m_price_ini, 1);
  EXPECT_STREQ(stored, "7.5");

  // Shown as 16,0 now; typed as 16 it keeps the table's decimals.
  g_rates.clear();
  // Row 0's text changes from 16,0 to 16, so only that row is handed on, still as 160 at one
  // decimal; the untouched row 1 is not.
  Command(ID_VAT_RATES, [&](HWND dialog) {
    char text[32] = "";
    GetDlgItemText(dialog, IDC_VAT_EDIT, text, sizeof text);
    EXPECT_STREQ(text, "16,0");
    SetDlgItemText(dialog, IDC_VAT_EDIT, "16");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(m_app->m_vat.Rates(), (std::vector<int64_t>{160, 75}));
  EXPECT_EQ(g_rates, std::vector<std::string>{"160/1 at 0 of 2"});

  // Seventeen rates: fifteen rows, the dialog at its full height.
  std::string seventeen = "cnt=17\r\n";
  // Builds keys 00 to 16, each rate equal to its index; indices below ten get a leading zero to
  // match the two-digit keys.
  for (int i = 0; i < 17; ++i) seventeen += (i < 10 ? "0" : "") + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  Open(seventeen);
  bool lastRowShown = false;
  RECT fifteenRows{};
  Command(ID_VAT_RATES, [&](HWND dialog) {
    lastRowShown = IsWindowVisible(GetDlgItem(dialog, IDC_VAT_EDIT + 14)) != FALSE;
    GetWindowRect(dialog, &fifteenRows);
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  // With 17 rates the fifteenth row (edit id offset 14) is visible, and the dialog is taller than
  // it was with two rows.
  EXPECT_TRUE(lastRowShown);
  EXPECT_GT(fifteenRows.bottom - fifteenRows.top, twoRows.bottom - twoRows.top);
}

// With cnt=0 the rates command opens no dialog and passes no rate to the library.
TEST_F(SettingsDialogs, WithoutRatesThereIsNoDialog) {
  Open(Ini({"cnt=0"}));
  int shown = 0;
  Command(ID_VAT_RATES, [&](HWND dialog) {
    ++shown;
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(g_rates.empty());
}

}  // namespace
