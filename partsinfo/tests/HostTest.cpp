// A host program that loads the library as the order list does and works it
// through its eleven exported functions only: set-up, an order and a text
// request answered byte for byte, and the window opened modally, ordering a
// quantity and opening a note.
#include <gtest/gtest.h>

#include <cstdlib>

#include "interfaces/ProtocolCommands.h"
#include "interfaces/QORV4TIF.h"
#include "partsinfo/res/resource.h"
#include "partsinfo/tests/PartsInfoFixture.h"
#include "qt/Screenshot.h"
#include "user/Dialogs.h"
#include "win32/Module.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

using namespace partsinfo_testing;

namespace {

// The library's functions, found by name in the loaded library.
struct Library {
  // Each pointer has the exported function's own type through decltype, so every call is checked
  // against the interface; a pointer stays null when its name is not found.
  decltype(&TIF_PreTranslateMessage) preTranslateMessage;
  decltype(&TIF_NewCommand) newCommand;
  decltype(&TIF_Init) init;
  decltype(&TIF_SetColumnTitles) setColumnTitles;
  decltype(&TIF_LoadDictionaries) loadDictionaries;
  decltype(&TIF_SetDataLanguage) setDataLanguage;
  decltype(&TIF_OpenPartsDatabase) openPartsDatabase;
  decltype(&TIF_SetTextRequest) setTextRequest;
  decltype(&TIF_OpenPriceDatabase) openPriceDatabase;
  decltype(&TIF_SetVatRate) setVatRate;
  decltype(&TIF_SetPartChecks) setPartChecks;
  bool complete = true;  // loaded, with every function found
};

// complete is and-ed with each lookup, so one missing name leaves it false whatever the later
// lookups find.
template <typename F>
void Bind(HMODULE module, const char* name, F& function, bool& complete) {
  function = reinterpret_cast<F>(GetProcAddress(module, name));
  complete = complete && function;
}

// The library reads the user's locale when it is loaded, so the host loads
// it once the locale is German, as the order list on a German desktop does.
Library& Loaded() {
  // A function-local static is built once, on the first call, so every test shares one loaded
  // library and a failed load is not retried.
  static Library library = [] {
    layer::SetUserLocale(kGerman);
    Library functions{};
    HMODULE module = LoadLibrary("QORV4TIF.dll");
    // complete starts from whether the load succeeded, and Bind keeps a failed load false through
    // all eleven lookups.
    functions.complete = module != nullptr;
    Bind(module, "TIF_PreTranslateMessage", functions.preTranslateMessage, functions.complete);
    Bind(module, "TIF_NewCommand", functions.newCommand, functions.complete);
    Bind(module, "TIF_Init", functions.init, functions.complete);
    Bind(module, "TIF_SetColumnTitles", functions.setColumnTitles, functions.complete);
    Bind(module, "TIF_LoadDictionaries", functions.loadDictionaries, functions.complete);
    Bind(module, "TIF_SetDataLanguage", functions.setDataLanguage, functions.complete);
    Bind(module, "TIF_OpenPartsDatabase", functions.openPartsDatabase, functions.complete);
    Bind(module, "TIF_SetTextRequest", functions.setTextRequest, functions.complete);
    Bind(module, "TIF_OpenPriceDatabase", functions.openPriceDatabase, functions.complete);
    Bind(module, "TIF_SetVatRate", functions.setVatRate, functions.complete);
    Bind(module, "TIF_SetPartChecks", functions.setPartChecks, functions.complete);
    return functions;
  }();
  return library;
}

class HostTest : public PartsInfoTest {
 protected:
  void SetUp() override {
    PartsInfoTest::SetUp();
    // Ends the test when anything is missing, so no test body calls through a null pointer.
    ASSERT_TRUE(Loaded().complete) << "QORV4TIF.dll did not load with its eleven functions";
  }
  // The order list's start, in its order.
  void StartLibrary(int columns = kColumnsWithPrice) {
    Library& tif = Loaded();
    tif.init(columns, kColumnTitles, m_orderList.window, 0, 1, Home().c_str(), "D", (m_folder / "catalogue").c_str(),
             UserDir().c_str());
    tif.setDataLanguage("D");
    tif.loadDictionaries(BuiltFile("catalogue.dud").c_str(), BuiltFile("catalogue.dud").c_str());
    tif.openPartsDatabase(BuiltFile("parts.ddm").c_str());
    const CString prices = BuiltFile("prices.ddm").c_str();
    uint32_t low = 0, high = 0;
    // The openPriceDatabase export takes the factor 1.95583 as the two 32-bit values filled here,
    // where the fixture's class method takes the double.
    TifSplitDouble(1.95583, low, high);
    tif.openPriceDatabase(&prices, "EUR", "DEM", 2, 2, 1, low, high);
    // The export takes one argument more than the fixture's SetVatRate; 160 is the 16,0 % rate the
    // text answer shows.
    tif.setVatRate(7, 0, 0, 0, 2);
    tif.setVatRate(160, 0, 1, 1, 2);
    tif.setPartChecks(3, 0, 0);
  }
  // Posts as the order list does: the registered message, the block length in wParam and the
  // command object in lParam; returns 1 when handled and 0 when the message is left to the host.
  int Send(const std::string& block, int tag) {
    MSG msg{};
    msg.message = RegisterWindowMessage(PROTOCOL_TO_TIF_CMD_NAME);
    msg.wParam = block.size();
    msg.lParam = reinterpret_cast<LPARAM>(Loaded().newCommand(block.data(), static_cast<int>(block.size()), tag));
    return Loaded().preTranslateMessage(&msg);
  }
};

TEST_F(HostTest, AnOrderAndATextRequestAreAnsweredThroughTheExports) {
  StartLibrary();
  // The quantity field is empty, yet the answer starts with 1; 12345 is the 123,45 EUR that the
  // text answer shows.
  EXPECT_EQ(Send(Bytes("\0K-100\0Pumpe\0\0\0"), TIF_COMMAND_ORDER), 1);
  EXPECT_EQ(Answers(PROTOCOL_CMD_ORDER_ANSWER),
            std::vector<std::string>{Bytes("1\0K-100\0Pumpe\0\0" "12345\0" "1\0" "R5\0" "\0\0" "\0")});

  CDynBuf request;
  // The window to answer comes first as a 32-bit value, then the key and its NUL, then an empty
  // second string.
  request.AppendLong(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_orderList.window)));
  request.Append("K-100");
  request.Append('\0');
  request.Append('\0');
  Loaded().setTextRequest(&request);
  MSG msg{};
  // The message carries no parameters: the library answers the request stored by setTextRequest.
  msg.message = TIF_TEXT_REQUEST_MSG;
  EXPECT_EQ(Loaded().preTranslateMessage(&msg), 1);
  EXPECT_EQ(Answers(PROTOCOL_CMD_TEXT_ANSWER), std::vector<std::string>{Bytes("123,45 EUR MwSt 16,0%\0")});

  // The GB titles switch the label to VAT while the numbers keep their German commas; back() skips
  // the first answer, which is still recorded.
  Loaded().setColumnTitles(kColumnTitles, "GB");
  Loaded().preTranslateMessage(&msg);
  EXPECT_EQ(Answers(PROTOCOL_CMD_TEXT_ANSWER).back(), Bytes("123,45 EUR VAT 16,0%\0"));
}

TEST_F(HostTest, TheWindowOpensModallyOrdersAQuantityAndOpensANote) {
  const std::string editor = NoteEditor();
  for (const char* state : {"U", "D", "F", "X"})
    m_folder.Write(std::string("bmp/notiz") + state + ".BMP", BitmapFile(16, 16, 200, 180, 0));
  WriteSettings("NotizEditor=" + editor + "\r\n",
                Ini({"[BUTTON]", "NotizYes=" + (m_folder / "bmp/notiz"), "NotizNo=" + (m_folder / "bmp/notiz")}));
  StartLibrary();
  bool ran = false;
  char price[32] = {};
  // Only the first call runs the script; later modal windows, such as the boxes the fixture
  // answers, pass through.
  layer::ModalHook previous = layer::SetModalHook([&](HWND window) {
    if (ran) return;
    ran = true;
    // K-200, the block's first row, is the current row when the window opens.
    GetDlgItemText(window, IDC_PRICE1, price, sizeof price);
    if (const char* folder = std::getenv("VARNO_SCREENSHOT_DIR")) {
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      EXPECT_TRUE(layer::SaveWindowPng(window, std::string(folder) + "/PartsInfo.png"));
    }
    // Opening the note for K-200 makes P200.notiz and starts the editor script, before the order
    // is made.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(IDC_NOTE, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_NOTE)));
    SetDlgItemText(window, IDC_QUANTITY, "6");
    SendMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    // Two rows: the window stays for further orders.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
  });
  // Returns only once the script has closed the modal window.
  EXPECT_EQ(Send(Bytes("2\0K-200\0Mutter\0\0" "1\0K-100\0Pumpe\0\0\0"), TIF_COMMAND_SHOW), 1);
  // Restored so the script cannot run in later tests.
  layer::SetModalHook(previous);
  EXPECT_TRUE(ran);
  EXPECT_STREQ(price, "10,00");
  // Only the order of 6 is answered; its price 1000 matches the 10,00 read above.
  EXPECT_EQ(Answers(PROTOCOL_CMD_ORDER_ANSWER),
            std::vector<std::string>{Bytes("6\0K-200\0Mutter\0\0" "1000\0" "0\0" "\0" "\0")});
  EXPECT_TRUE(m_folder.Exists("user/Notizen/Teile/P200.notiz"));
  // Only the file name is passed, so the editor runs in the notes folder.
  EXPECT_EQ(NoteEditorArguments(), "P200.notiz\n");
}

TEST_F(HostTest, OtherMessagesAreLeftToTheHost) {
  StartLibrary();
  MSG msg{};
  msg.message = WM_USER + 5;
  // WM_USER + 5 is neither message the library handles, so it returns 0 and the host dispatches it
  // itself.
  EXPECT_EQ(Loaded().preTranslateMessage(&msg), 0);
}

}  // namespace
