// Mailing the order: what the mail library is handed (subject, text with the
// addresses and header, sender, recipient, the attached order lines), the
// checks before anything is sent, and the texts of a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProtocolFixture.h"
#include "orderlist/CMainFrame.h"
#include "orderlist/OrderHeader.h"
#include "testing/WaitFor.h"
#include "win32/Mapi.h"
#include "win32/Module.h"

namespace {

using protocol_testing::Ini;
using protocol_testing::Line;

// What the mail library was given.
struct SentMail {
  // Counts the calls to MAPISendMail. The tests expect one call when the order is sent and none
  // when a check stops it first.
  int calls = 0;
  ULONG flags = 0;
  bool parentGiven = false;
  std::string subject, note, originator, recipient, attachmentPath, attachmentName, attachment;
  // The classes start at 99 rather than 0, because MAPI_ORIG is 0, so a class that was never
  // recorded cannot pass for the originator.
  ULONG originatorClass = 99, recipientClass = 99, recipients = 0, files = 0, position = 0;
};
// These are globals because RecordMail is handed to the library as a plain function pointer and
// has no context of its own. SetUp resets both before each test.
SentMail g_sent;
ULONG g_result = SUCCESS_SUCCESS;

// The file is read byte for byte in binary mode, so CR LF pairs stay as written. A file that
// cannot be opened yields "<missing>", which fails the comparison with visible text.
std::string FileText(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return "<missing>";
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Takes MAPISendMail's signature so it can stand in for it. It records only the first recipient
// and the first file entry, while the counts are recorded separately so the tests can check there
// was exactly one of each.
ULONG RecordMail(LHANDLE, ULONG_PTR parent, lpMapiMessage message, FLAGS flags, ULONG) {
  ++g_sent.calls;
  g_sent.flags = flags;
  g_sent.parentGiven = parent != 0;
  g_sent.subject = message->lpszSubject;
  g_sent.note = message->lpszNoteText;
  g_sent.originator = message->lpOriginator->lpszName;
  g_sent.originatorClass = message->lpOriginator->ulRecipClass;
  g_sent.recipients = message->nRecipCount;
  g_sent.recipient = message->lpRecips[0].lpszName;
  g_sent.recipientClass = message->lpRecips[0].ulRecipClass;
  g_sent.files = message->nFileCount;
  g_sent.position = message->lpFiles[0].nPosition;
  g_sent.attachmentPath = message->lpFiles[0].lpszPathName;
  g_sent.attachmentName = message->lpFiles[0].lpszFileName;
  // The attachment is read during the call, because afterwards the test has only its path.
  g_sent.attachment = FileText(message->lpFiles[0].lpszPathName);
  // Returning g_result lets a test make the send fail with any code it chooses.
  return g_result;
}

class OrderMail : public protocol_testing::ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    g_sent = SentMail();
    g_result = SUCCESS_SUCCESS;
    layer::AddBuiltinFunction("MAPI32.DLL", "MAPISendMail", layer::AsFarProc(&RecordMail));
    // Writing this empty file makes the tmp folder exist, and the attachment V4Order.txt is
    // written into that folder.
    m_folder.Write("tmp/.keep", "");
    m_folder.Write("v4prot_user.ini",
                   Ini({"[ADR_HAENDLER]", "I01=Maier", "I02=Udo", "I03=Handel GmbH", "I05=Weg 1", "I06=12345",
                        "I07=Stadt", "I09=0123", "I11=h@x.de", "[ADR_LIEFERANT]", "I03=Liefer AG", "I10=999",
                        "I11=l@x.de", "[ADR_KUNDE]", "I00=K-1", "I02=Eva", "I08=DE", "I11=k@x.de",
                        "[ADR_SACHBEARBEITER]", "I01=Klein"}));
    // The settings are written before Start so that the addresses in v4prot_user.ini are already
    // there when the program comes up.
    m_app = Start();
    ASSERT_TRUE(m_app->m_constructed) << Log();
    m_view = std::make_unique<CProtocolView>(*m_app);
    // The frame is held as a raw pointer and ended by DestroyWindow in TearDown.
    m_frame = new CMainFrame(m_app.get(), m_view.get());
    ASSERT_TRUE(m_frame->Create(nullptr, "Protokoll"));
    m_app->m_header_texts[kOrderNumber] = "B-7";
    m_app->m_header_texts[kOrderVariant] = "Eil";
  }
  void TearDown() override {
    m_frame->DestroyWindow();
    // The real function is registered again, so a test that replaced or removed the entry point
    // leaves no trace behind it.
    layer::AddBuiltinFunction("MAPI32.DLL", "MAPISendMail", layer::AsFarProc(&MAPISendMail));
    ProtocolTest::TearDown();
  }
  void AddLine() {
    // Quantity 2 at price 1999 gives a line total of 3998, which appears as "39,98" in the
    // expected attachment line.
    const OrderItem line = Line("A1", "2", "Schraube", 1999);
    m_view->AddOrderLines(nullptr, &line, 1);
  }

  std::unique_ptr<CProtocolApp> m_app;
  std::unique_ptr<CProtocolView> m_view;
  CMainFrame* m_frame = nullptr;
};

TEST_F(OrderMail, TheMailLibraryGetsTheWholeOrder) {
  AddLine();
  m_frame->MailOrder();
  ASSERT_EQ(g_sent.calls, 1);
  EXPECT_EQ(g_sent.flags, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG);
  EXPECT_TRUE(g_sent.parentGiven);
  EXPECT_EQ(g_sent.subject, "Bestellung");
  const std::string note =
      "Bestellung\r\n\r\n"
      "H\xe4ndler\r\nHandel GmbH\r\nUdo Maier\r\nWeg 1\r\n12345 Stadt\r\nTel : 0123\r\n\r\n"
      "Lieferant\r\nLiefer AG\r\nFax : 999\r\n"
      "Bestellnummer : B-7\r\nAuftragsart : Eil\r\n"
      "Sachbearbeiter : Klein\r\n\r\n"
      "Kunde\r\nEva \r\nE-Mail : k@x.de\r\n"  // a first name alone still ends its line
      "\r\nBestellpositionen : Siehe Anhang\r\n\r\n";
  // The text ends with a single space after the note, and the attachment's position equals
  // note.size(), the index of that space. The attachment is therefore placed at the very end of
  // the text.
  EXPECT_EQ(g_sent.note, note + " ");  // no delivery address: no section
  EXPECT_EQ(g_sent.position, note.size());
  EXPECT_EQ(g_sent.originator, "h@x.de");
  EXPECT_EQ(g_sent.originatorClass, MAPI_ORIG);
  EXPECT_EQ(g_sent.recipients, 1u);
  EXPECT_EQ(g_sent.recipient, "l@x.de");
  EXPECT_EQ(g_sent.recipientClass, MAPI_TO);
  EXPECT_EQ(g_sent.files, 1u);
  EXPECT_EQ(g_sent.attachmentName, "Order.txt");
  // The attachment is written into the tmp folder created in SetUp, under a different name from
  // the one shown to the recipient.
  EXPECT_EQ(g_sent.attachmentPath, m_folder / "tmp/V4Order.txt");
  EXPECT_EQ(g_sent.attachment, "2\tA1\tSchraube\t19,99\t\t\t39,98\r\n");
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Mail ist unterwegs"});
  EXPECT_EQ(Log().find("Mail ist unterwegs"), std::string::npos);  // success is not logged
  // The busy flag is back to 0 after a successful send.
  EXPECT_EQ(m_frame->m_mail_busy, 0);
}

TEST_F(OrderMail, ADeliveryAddressGetsItsOwnSection) {
  // The ADR_LIEFER section is appended to the settings from SetUp, so every other address stays
  // the same.
  m_folder.Write("v4prot_user.ini", m_folder.Read("v4prot_user.ini") + Ini({"[ADR_LIEFER]", "I07=Hafen"}));
  AddLine();
  m_frame->MailOrder();
  EXPECT_NE(g_sent.note.find("E-Mail : k@x.de\r\n\r\nLieferadresse\r\nHafen\r\n\r\nBestellpositionen"),
            std::string::npos)
      << g_sent.note;
}

TEST_F(OrderMail, NothingIsSentWithoutWhatTheMailNeeds) {
  // Each call fails for a different reason. The first has no order lines. The second has a dealer
  // mail but no supplier mail. The third has a supplier mail but no dealer mail. The fourth keeps
  // the third call's settings and also has no library function.
  m_frame->MailOrder();  // no lines
  AddLine();
  m_folder.Write("v4prot_user.ini", Ini({"[ADR_HAENDLER]", "I11=h@x.de"}));
  m_frame->MailOrder();
  m_folder.Write("v4prot_user.ini", Ini({"[ADR_LIEFERANT]", "I11=l@x.de"}));
  m_frame->MailOrder();
  // A null entry point removes MAPISendMail, and TearDown registers it again.
  layer::AddBuiltinFunction("MAPI32.DLL", "MAPISendMail", nullptr);
  m_frame->MailOrder();
  EXPECT_EQ(g_sent.calls, 0);
  const std::vector<std::string> shown{"Keine Bestellung", "Lieferant hat keine E-Mail", "H\xe4ndler hat keine E-Mail",
                                       "MAPISendMail fehlt"};
  EXPECT_EQ(m_boxes, shown);
  // Unlike success, each of these failures is also written to the log.
  for (const std::string& text : shown) EXPECT_NE(Log().find(text), std::string::npos) << text;
}

TEST_F(OrderMail, AnAttachmentThatCannotBeMadeStopsTheMail) {
  AddLine();
  // The temp folder points at a folder that does not exist, so the attachment cannot be written.
  // The box then names the full path that failed.
  m_app->m_temp_dir = (m_folder / "missing/").c_str();
  m_frame->MailOrder();
  EXPECT_EQ(g_sent.calls, 0);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Datei " + m_folder / "missing/V4Order.txt" + " nicht angelegt"});
  // The busy flag is reset even when the mail stops this early.
  EXPECT_EQ(m_frame->m_mail_busy, 0);
}

TEST_F(OrderMail, AFailureNamesItsCode) {
  AddLine();
  struct Case {
    ULONG result;
    std::string shown;
  } cases[] = {
      {MAPI_E_USER_ABORT, "Mail-Fehler 1 MAPI_E_USER_ABORT              "},
      {MAPI_E_NOT_SUPPORTED, "Mail-Fehler 26 MAPI_E_NOT_SUPPORTED           "},
      {27, "Mail-Fehler 27 " + std::string(31, ' ')},
  };
  for (const Case& c : cases) {
    // The boxes are cleared for each case so they hold only that case's box. The log keeps
    // growing, so only its content is checked with find.
    m_boxes.clear();
    g_result = c.result;
    m_frame->MailOrder();
    EXPECT_EQ(m_boxes, std::vector<std::string>{c.shown}) << c.result;
    EXPECT_NE(Log().find(c.shown), std::string::npos) << c.result;
  }
}

// The real mail library hands the order to the desktop's composer; here a
// stand-in composer that keeps the mailto: address it is given.
TEST_F(OrderMail, TheComposerGetsTheOrder) {
  layer::AddBuiltinFunction("MAPI32.DLL", "MAPISendMail", layer::AsFarProc(&MAPISendMail));
  const std::string capture = m_folder / "composer.txt";
  // The script writes to a .part file and then moves it into place, so the file appears whole and
  // the wait on its existence never reads it half written.
  m_folder.Write("composer.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$VARNO_MAIL_CAPTURE.part\"\n"
                                "mv \"$VARNO_MAIL_CAPTURE.part\" \"$VARNO_MAIL_CAPTURE\"\n");
  // owner_all makes the script executable by the test's user.
  std::filesystem::permissions(m_folder / "composer.sh", std::filesystem::perms::owner_all);
  const char* previousMailer = std::getenv("MAILER");
  const std::string savedMailer = previousMailer ? previousMailer : "";
  // The old MAILER value is saved before it is overwritten, so it can be restored exactly,
  // including when it was not set at all.
  setenv("MAILER", (m_folder / "composer.sh").c_str(), 1);
  setenv("VARNO_MAIL_CAPTURE", capture.c_str(), 1);
  AddLine();
  m_frame->MailOrder();
  // The composer runs on its own; it is given a moment to write what it got.
  layer::testing::WaitFor([&] { return m_folder.Exists("composer.txt"); });
  // The environment is restored before any check, so a failing ASSERT below cannot leave MAILER
  // pointing into the test folder.
  if (previousMailer) {
    setenv("MAILER", savedMailer.c_str(), 1);
  } else {
    unsetenv("MAILER");
  }
  unsetenv("VARNO_MAIL_CAPTURE");
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Mail ist unterwegs"});
  const std::string url = m_folder.Read("composer.txt");
  EXPECT_NE(url.find("subject=Bestellung&"), std::string::npos) << url;
  EXPECT_NE(url.find("&to=l@x.de&"), std::string::npos) << url;
  // The composer receives the text percent-encoded, with %20 for a space and %3A for a colon.
  EXPECT_NE(url.find("Bestellpositionen%20%3A%20Siehe%20Anhang"), std::string::npos) << url;
  const size_t attach = url.find("attach=");
  ASSERT_NE(attach, std::string::npos) << url;
  // "attach=" has 7 characters, and everything after it is taken as the file's path, so the test
  // expects attach= to be the last parameter.
  const std::filesystem::path attached = url.substr(attach + 7);
  EXPECT_EQ(attached.filename(), "Order.txt");
  std::ifstream copy(attached, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "2\tA1\tSchraube\t19,99\t\t\t39,98\r\n");
}

}  // namespace
