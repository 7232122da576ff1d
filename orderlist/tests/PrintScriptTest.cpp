// The order's print script: head, labels, header values on one line each,
// addresses, column titles (the price column's own title left out when
// prices are not shown), one data block per line and the totals; a script
// that cannot be made is reported and printing is enabled again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProtocolFixture.h"
#include "orderlist/CMainFrame.h"
#include "interfaces/QorVod32.h"
#include "orderlist/OrderHeader.h"
#include "win32/Clock.h"

namespace {

using protocol_testing::Ini;
using protocol_testing::Line;
using protocol_testing::StandardSettings;

// Each test calls Open first: it writes the installation and user settings, starts the program,
// sets the price display and two header texts, adds one order line and only then creates the frame
// whose PrintScript or OnPrint the test drives.
class PrintScript : public protocol_testing::ProtocolTest {
 protected:
  void Open(int display) {
    // The title form named here comes back in the script as a USE FORMULAR line with the test
    // folder's path in front of it.
    m_folder.Write("V4Prot.ini", StandardSettings() + Ini({"[PROTOCOL_VOD]", "TitleForm=titel.vfm"}));
    // The customer address has I00 and I05 filled and I07 empty; the full script holds only
    // FCUST00 and FCUST05, so an empty address field gives no line.
    m_folder.Write("v4prot_user.ini", Ini({"[ADR_KUNDE]", "I00=K-1", "I05=Weg 9", "I07="}));
    m_app = Start();
    ASSERT_TRUE(m_app->m_constructed) << Log();
    m_app->m_price_display = display;
    m_app->m_header_texts[kOrderNumber] = "B-7";
    // The purpose's CR LF is printed as " \\" so both parts stand on one FZWECK line, as the full
    // expected script shows.
    m_app->m_header_texts[kOrderPurpose] = "Teil 1\r\nTeil 2";
    m_view = std::make_unique<CProtocolView>(*m_app);
    // Price 1999 and quantity 2 show up in the data block as 19,99 and as a line total of 2 ×
    // 19,99 = 39,98, which is also FSUM.
    const OrderItem line = Line("A1", "2", "Schraube", 1999, 1);
    m_view->AddOrderLines(nullptr, &line, 1);
    m_frame = new CMainFrame(m_app.get(), m_view.get());
    ASSERT_TRUE(m_frame->Create(nullptr, "Protokoll"));
  }
  void TearDown() override {
    // An ASSERT in Open can end the test before the frame exists, so the frame is destroyed only
    // when it was made.
    if (m_frame) m_frame->DestroyWindow();
    ProtocolTest::TearDown();
  }
  std::string Script() const {
    // The version text passed here becomes the "REM VOD 9.9" line; the buffer is copied by its own
    // length, not up to a terminator.
    const CDynBuf script = m_frame->PrintScript("9.9");
    return std::string(static_cast<const char*>(script), static_cast<size_t>(script.GetLength()));
  }

  std::unique_ptr<CProtocolApp> m_app;
  std::unique_ptr<CProtocolView> m_view;
  CMainFrame* m_frame = nullptr;
};

TEST_F(PrintScript, TheWholeOrderWithPricesShown) {
  Open(kPricesCurrency1);
  const std::string expected =
      "REM VARNO IV Version 4.0.1\r\nREM VOD 9.9\r\n\r\n"
      "USE FORMULAR \"" + m_folder.Path() + "\\titel.vfm\" TITLE\r\n\r\n\r\nKILLAFTERPRINT\r\n"
      "PRINT FRAME TBESTNR STATIC Bestellnummer\r\nPRINT FRAME TBESTART STATIC Auftragsart\r\n"
      "PRINT FRAME TVART STATIC Versandart\r\nPRINT FRAME TTERMIN STATIC Liefertermin\r\n"
      "PRINT FRAME TPERS01 STATIC Sachbearbeiter\r\nPRINT FRAME TLIEFER STATIC Lieferadresse\r\n"
      "PRINT FRAME THAENDL STATIC H\xe4ndler\r\nPRINT FRAME TCUST STATIC Kunde\r\n"
      "PRINT FRAME TDATUM STATIC Datum\r\nPRINT FRAME TPAGE STATIC Seite\r\nPRINT FRAME TZWECK STATIC Zweck\r\n"
      "PRINT FRAME TBEST STATIC Bestellung\r\nPRINT FRAME TSUPP STATIC Lieferant\r\n"
      "PRINT FRAME TSUM STATIC Summe (EUR)\r\nPRINT FRAME TSUMMWST STATIC Summe mit MwSt\r\n\r\n"
      "PRINT FRAME FBESTNR STATIC B-7\r\nPRINT FRAME FBESTART STATIC \r\nPRINT FRAME FVART STATIC \r\n"
      "PRINT FRAME FTERMIN STATIC \r\nPRINT FRAME FDATUM STATIC %DATE1%   %TIME%\r\n"
      "PRINT FRAME FPAGE STATIC %PP1%\r\nPRINT FRAME FZWECK STATIC Teil 1 \\Teil 2\r\n"
      "PRINT FRAME FCUST00 STATIC K-1\r\nPRINT FRAME FCUST05 STATIC Weg 9\r\n\r\n"
      "PRINT FRAME TSPALTE1 STATIC Anzahl\r\nPRINT FRAME TSPALTE2 STATIC Teilenummer\r\n"
      "PRINT FRAME TSPALTE3 STATIC Benennung\r\nPRINT FRAME TSPALTE4 STATIC Preis (EUR)\r\n"
      "PRINT FRAME TSPALTE5 STATIC Bemerkung\r\nPRINT FRAME TSPALTE6 STATIC Lager\r\n"
      "PRINT FRAME TSPALTE7 STATIC Summe (EUR)\r\n\r\n"
      "DATA FRAME FSPALTE1 FSPALTE2 FSPALTE3 FSPALTE4 FSPALTE5 FSPALTE6 FSPALTE7 LINECOUNT 1 BEGIN\r\n"
      "2\r\nA1\r\nSchraube\r\n19,99\r\n\r\n\r\n39,98\r\nEND\r\n\r\n"
      "PRINT FRAME FSUM STATIC 39,98\r\nPRINT FRAME FSUMMWST STATIC 42,98\r\n\r\nPAGE\r\n";
  EXPECT_EQ(Script(), expected);
}

// The order prints today's date in the form its delivery date was typed in.
TEST_F(PrintScript, TheDateIsPrintedInTheProgramLanguagesForm) {
  Open(kPricesCurrency1);
  ASSERT_TRUE(m_app->m_texts.DdmTextSetLanguage("GB"));
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char today[16] = {};
  // The GB language prints the date as day/month/year with two, two and four digits, built here
  // from the local clock the same way.
  std::snprintf(today, sizeof today, "%02d/%02d/%04d", now.wDay, now.wMonth, now.wYear);
  EXPECT_NE(Script().find(std::string("PRINT FRAME FDATUM STATIC ") + today + "   %TIME%\r\n"), std::string::npos)
      << Script();
}

TEST_F(PrintScript, WithoutShownPricesThePriceTitleIsLeftOut) {
  Open(kPricesHidden);
  const std::string script = Script();
  EXPECT_NE(script.find("TSPALTE3 STATIC Benennung\r\nPRINT FRAME TSPALTE5 STATIC Bemerkung\r\n"
                        "PRINT FRAME TSPALTE6 STATIC Lager\r\n\r\n"),
            std::string::npos)
      << script;
  // With prices hidden the price title, the line-total title and both sums are absent anywhere in
  // the script.
  for (const char* absent : {"TSPALTE4", "TSPALTE7", "TSUM", "FSUM"})
    EXPECT_EQ(script.find(absent), std::string::npos) << absent;
  // The data still has the price's and the line total's lines, under their own numbers.
  EXPECT_NE(script.find("FSPALTE7 LINECOUNT 1 BEGIN\r\n2\r\nA1\r\nSchraube\r\n\r\n\r\n\r\n\r\nEND"),
            std::string::npos)
      << script;
}

TEST_F(PrintScript, AnOrderWithoutLinesHasNoDataBlocks) {
  Open(kPricesCurrency2);
  // With every line removed there is no DATA FRAME block, yet both sums print as 0,00 and the
  // second currency's name DEM heads the sum title.
  m_view->DeleteAllItems();
  const std::string script = Script();
  EXPECT_EQ(script.find("DATA FRAME"), std::string::npos);
  EXPECT_NE(script.find("PRINT FRAME TSUM STATIC Summe (DEM)\r\n"), std::string::npos);
  EXPECT_NE(script.find("PRINT FRAME FSUM STATIC 0,00\r\nPRINT FRAME FSUMMWST STATIC 0,00\r\n"), std::string::npos)
      << script;
}

TEST_F(PrintScript, AScriptThatCannotBeMadeIsReported) {
  Open(kPricesCurrency1);
  // A temp folder that does not exist makes the script file impossible to write, which is the
  // failure this test needs.
  m_app->m_temp_dir = (m_folder / "missing/").c_str();
  m_frame->OnPrint();
  ASSERT_FALSE(m_boxes.empty());
  const std::string& shown = m_boxes.back();
  // rfind at position 0 checks that the shown text starts with "Datei " and the script file's path
  // under the missing folder.
  EXPECT_EQ(shown.rfind("Datei " + m_folder / "missing/~vod", 0), 0u) << shown;
  EXPECT_NE(Log().find(shown), std::string::npos);
  // After the failure the print-busy flag is back at zero, so printing is enabled again.
  EXPECT_EQ(m_frame->m_print_busy, 0);
  CString noDialog;
  // The same CString receives both keys in turn; the VOD settings file holds these two values
  // after the failed attempt.
  m_app->m_ini.ReadKey("VOD", "NoDialog", "", noDialog, m_app->m_vod_ini, 1);
  EXPECT_STREQ(noDialog, "FALSE");
  m_app->m_ini.ReadKey("VOD", "CheckGroesse", "", noDialog, m_app->m_vod_ini, 1);
  EXPECT_STREQ(noDialog, "CUT");
}

TEST_F(PrintScript, WhatTheJobReports) {
  Open(kPricesCurrency1);
  m_app->m_temp_dir = (m_folder / "missing/").c_str();
  m_frame->OnPrint();  // the job's texts are the program's from here on
  // Boxes from the failed print are dropped so only what the callback shows is compared.
  m_boxes.clear();
  // Each case gives the callback's code and text, the value it must return and the exact boxes it
  // must show.
  struct Case {
    int code;
    const char* text;
    int result;
    std::vector<std::string> shown;
  } cases[] = {
      {VOD_CB_ERROR, nullptr, 1, {"Druckfehler"}},
      {VOD_CB_ERROR | 0x10000, nullptr, 1, {"Druckfehler"}},  // only the low 16 bits count
      {VOD_CB_ERROR_TEXT, "Papier fehlt", 1, {"Papier fehlt"}},
      {VOD_CB_ERROR_TEXT, "", 1, {}},
      {VOD_CB_QUESTION, "Weiter?", VOD_ANSWER_GO_ON, {"Weiter?"}},
      {VOD_CB_QUESTION, nullptr, VOD_ANSWER_GO_ON, {}},
      {VOD_CB_PRINTED, nullptr, 1, {}},
      {VOD_CB_INFO_TEXT, "Info", 1, {}},
  };
  // The box list is cleared per case; an empty error text or a null question shows no box although
  // the result stays as listed.
  for (const Case& c : cases) {
    m_boxes.clear();
    EXPECT_EQ(PrintJobCallback(c.code, c.text), c.result) << c.code;
    EXPECT_EQ(m_boxes, c.shown) << c.code;
  }
}

}  // namespace
