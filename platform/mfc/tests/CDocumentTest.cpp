/*
 * Tests documents, single-document templates and form views against AnsweredBoxes, which is built
 * with a button id and whose m_texts holds the texts of the message boxes shown. OrderDocument
 * counts OnNewDocument calls and records every save path. Its m_saveWorks flag lets a test make
 * saving fail. SingleDocumentProgram registers a template that joins OrderDocument, a CFrameWnd
 * and a chosen view class, so OnFileNew builds frame, document and view; its destructor destroys
 * the main window. The tests drive File New, opening, closing and data exchange through the app,
 * then inspect the frame, the document, the view and the recorded boxes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "mfc/CDataExchange.h"
#include "mfc/CDocument.h"
#include "mfc/CFormView.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CSingleDocTemplate.h"
#include "mfc/CWinApp.h"
#include "res/resource.h"
#include "win32/MessageBox.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

using frame_tests::AnsweredBoxes;
using frame_tests::LoggingView;

// Document class that the template creates by runtime class; the DYNCREATE macros let
// RUNTIME_CLASS(OrderDocument) construct it.
class OrderDocument : public CDocument {
  DECLARE_DYNCREATE(OrderDocument)

 public:
  // Lets a test tell whether File New reinitialised this same document (2 after two File News) or
  // stopped before doing so (stays 1).
  int m_newDocuments = 0;
  // When FALSE, OnSaveDocument reports failure, so SaveModified must return FALSE after a Yes
  // answer.
  BOOL m_saveWorks = TRUE;
  // Every path a save was tried with, recorded before the outcome is known, so a failed save still
  // appears here.
  std::vector<std::string> m_savedTo;
  BOOL OnNewDocument() override {
    ++m_newDocuments;
    return CDocument::OnNewDocument();
  }
  BOOL OnSaveDocument(LPCSTR path) override {
    m_savedTo.emplace_back(path);
    // Short-circuits: with m_saveWorks FALSE the base save is never attempted, but the path has
    // already been logged.
    return m_saveWorks && CDocument::OnSaveDocument(path);
  }
};
IMPLEMENT_DYNCREATE(OrderDocument, CDocument)

struct SaveCase {
  const char* name;
  BOOL modified;
  // Button the message box stub returns: IDYES, IDNO or IDCANCEL.
  int answer;
  BOOL saveWorks;
  // What SaveModified must return; FALSE tells the caller to keep the document open.
  BOOL expected;
  // Number of prompts expected: 0 for an unmodified document, otherwise 1.
  size_t boxes;
  // Number of save attempts expected; only a Yes answer leads to one.
  size_t saves;
};

class SaveModified : public ::testing::TestWithParam<SaveCase> {};

// Example SaveFails: the document is modified, the answer is IDYES and m_saveWorks is FALSE. That
// gives one prompt and one logged attempt, and SaveModified returns FALSE.
TEST_P(SaveModified, AsksOnlyForChangesAndKeepsThemUnlessSavedOrGivenUp) {
  AnsweredBoxes boxes(GetParam().answer);
  OrderDocument document;
  // Keeps the framework from deleting this document, which lives on the stack.
  document.m_bAutoDelete = FALSE;
  document.SetPathName("C:\\Daten\\Auftrag 7.v4p");
  document.SetModifiedFlag(GetParam().modified);
  document.m_saveWorks = GetParam().saveWorks;
  EXPECT_EQ(document.SaveModified(), GetParam().expected);
  ASSERT_EQ(boxes.m_texts.size(), GetParam().boxes);
  // The prompt names the file by the title taken from the path, not by the full path.
  if (!boxes.m_texts.empty()) EXPECT_EQ(boxes.m_texts.front(), "Save changes to Auftrag 7.v4p?");
  ASSERT_EQ(document.m_savedTo.size(), GetParam().saves);
  if (GetParam().saves) EXPECT_EQ(document.m_savedTo.front(), "C:\\Daten\\Auftrag 7.v4p");
}

// In Unchanged the stub would answer IDCANCEL, yet TRUE comes back with no box, because an
// unmodified document is never asked about.
INSTANTIATE_TEST_SUITE_P(CDocument, SaveModified,
                         ::testing::Values(SaveCase{"Unchanged", FALSE, IDCANCEL, TRUE, TRUE, 0, 0},
                                           SaveCase{"Cancelled", TRUE, IDCANCEL, TRUE, FALSE, 1, 0},
                                           SaveCase{"GivenUp", TRUE, IDNO, TRUE, TRUE, 1, 0},
                                           SaveCase{"Saved", TRUE, IDYES, TRUE, TRUE, 1, 1},
                                           SaveCase{"SaveFails", TRUE, IDYES, FALSE, FALSE, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// SetPathName replaces the title set earlier with the file-name part of the path. A document with
// no views has a null first view position.
TEST(CDocument, ThePathGivesTheTitle) {
  CDocument document;
  document.m_bAutoDelete = FALSE;
  document.SetTitle("Standard");
  EXPECT_STREQ(document.GetTitle(), "Standard");
  document.SetPathName("C:\\Daten\\Bestellung.txt");
  EXPECT_STREQ(document.GetPathName(), "C:\\Daten\\Bestellung.txt");
  EXPECT_STREQ(document.GetTitle(), "Bestellung.txt");
  EXPECT_EQ(document.GetFirstViewPosition(), nullptr);
}

// A program with a single-document template of the test frame.
struct SingleDocumentProgram {
  // AddDocTemplate receives a template allocated with new, which this struct never deletes.
  CWinApp app;
  // The view class defaults to LoggingView; the form tests pass OrderForm instead.
  SingleDocumentProgram(CRuntimeClass* viewClass = RUNTIME_CLASS(LoggingView)) {
    app.AddDocTemplate(
        new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(OrderDocument), RUNTIME_CLASS(CFrameWnd), viewClass));
  }
  // m_pMainWnd is cleared before DestroyWindow, as in the frame-closing test below, so destroying
  // the frame does not leave a quit message in the test's queue.
  ~SingleDocumentProgram() {
    CWnd* main = app.m_pMainWnd;
    app.m_pMainWnd = nullptr;  // the test goes on after the window
    if (main) main->DestroyWindow();
  }
  // Null until OnFileNew has created the main window; Document() relies on this check.
  CFrameWnd* Frame() const { return dynamic_cast<CFrameWnd*>(app.m_pMainWnd); }
  // Returns null when there is no frame or when the active document is of another class.
  OrderDocument* Document() const { return Frame() ? dynamic_cast<OrderDocument*>(Frame()->GetActiveDocument()) : nullptr; }
  // The caller must make sure the frame exists; Frame() is not checked here.
  std::string FrameTitle() const {
    CString title;
    Frame()->GetWindowText(title);
    return std::string(title);
  }
};

// The first File New creates frame, document and view. The second must keep both objects and only
// call OnNewDocument again. The title and the caption "title - frame name" come from the
// IDR_TESTFRAME resource.
TEST(CSingleDocTemplate, FileNewMakesTheFrameOnceAndReusesDocumentAndFrame) {
  SingleDocumentProgram program;
  program.app.OnFileNew();
  ASSERT_NE(program.Frame(), nullptr);
  OrderDocument* document = program.Document();
  ASSERT_NE(document, nullptr);
  EXPECT_STREQ(document->GetTitle(), "Auftrag");
  EXPECT_EQ(program.FrameTitle(), "Auftrag - Testrahmen");
  EXPECT_TRUE(program.Frame()->IsWindowVisible());
  auto* view = dynamic_cast<LoggingView*>(program.Frame()->GetActiveView());
  ASSERT_NE(view, nullptr);
  // The initial update must be the first event the view logs.
  EXPECT_EQ(view->m_log.front(), "initial update");
  // GetNextView returns the view and advances position; a null position afterwards shows the
  // document has exactly one view.
  POSITION position = document->GetFirstViewPosition();
  EXPECT_EQ(document->GetNextView(position), view);
  EXPECT_EQ(position, nullptr);

  CFrameWnd* frame = program.Frame();
  program.app.OnFileNew();
  EXPECT_EQ(program.Frame(), frame);
  EXPECT_EQ(program.Document(), document);
  EXPECT_EQ(document->m_newDocuments, 2);
}

// With changes pending and every box answered IDCANCEL, File New stops before OnNewDocument (count
// stays 1) and the modified flag survives. A later WM_CLOSE asks again and is also cancelled, so
// two prompts appear in total.
TEST(CSingleDocTemplate, ChangesKeepTheDocumentWhenTheUserCancels) {
  SingleDocumentProgram program;
  program.app.OnFileNew();
  OrderDocument* document = program.Document();
  document->SetModifiedFlag();
  AnsweredBoxes boxes(IDCANCEL);
  program.app.OnFileNew();
  EXPECT_EQ(document->m_newDocuments, 1);
  EXPECT_TRUE(document->IsModified());
  ::SendMessage(program.Frame()->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(program.Frame()->m_hWnd)) << "closing was cancelled too";
  EXPECT_EQ(boxes.m_texts.size(), 2u);
}

// A path in a folder that does not exist fails to open. OpenDocumentFile returns null after one
// box, answered IDOK, and the shown document and its title stay as they were.
TEST(CSingleDocTemplate, AFileThatDoesNotOpenLeavesTheShownDocumentAsItWas) {
  SingleDocumentProgram program;
  program.app.OnFileNew();
  OrderDocument* document = program.Document();
  AnsweredBoxes boxes(IDOK);
  EXPECT_EQ(program.app.OpenDocumentFile("/kein/solcher/ordner/auftrag.v4p"), nullptr);
  EXPECT_EQ(program.Document(), document);
  EXPECT_STREQ(document->GetTitle(), "Auftrag");
  EXPECT_EQ(boxes.m_texts.size(), 1u);
}

// Answering IDNO gives up the changes, so WM_CLOSE goes through after one prompt and destroys the
// frame.
TEST(CSingleDocTemplate, ClosingTheFrameGivesUpTheDocumentAfterAsking) {
  SingleDocumentProgram program;
  program.app.OnFileNew();
  program.Document()->SetModifiedFlag();
  // The handle is read before m_pMainWnd is cleared, because Frame() returns null afterwards.
  HWND window = program.Frame()->m_hWnd;
  AnsweredBoxes boxes(IDNO);
  program.app.m_pMainWnd = nullptr;  // no quit message for the test's queue
  ::SendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(boxes.m_texts.size(), 1u);
}

// Form view built from the IDD_TESTFORM dialog template. Its name and count fields exchange data
// with m_name and m_count, and it counts ID_EDIT_COPY_TEST commands.
class OrderForm : public CFormView {
  DECLARE_DYNCREATE(OrderForm)

 public:
  OrderForm() : CFormView(IDD_TESTFORM) {}
  // These starting values must show in the fields as "Muster" and "12" once the form is up.
  CString m_name = "Muster";
  int m_count = 12;
  // Incremented once for each ID_EDIT_COPY_TEST command the form receives.
  int m_copies = 0;

 protected:
  // UpdateData(FALSE) fills the fields from the members and UpdateData(TRUE) reads them back. The
  // int exchange fails when the field's text is not a number.
  void DoDataExchange(CDataExchange* exchange) override {
    DDX_Text(exchange, IDC_FORM_NAME, m_name);
    DDX_Text(exchange, IDC_FORM_COUNT, m_count);
  }
  afx_msg void OnCopy() { ++m_copies; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(OrderForm, CFormView)

BEGIN_MESSAGE_MAP(OrderForm, CFormView)
  ON_COMMAND(ID_EDIT_COPY_TEST, OnCopy)
END_MESSAGE_MAP()

TEST(CFormView, AFormFromItsTemplateShowsItsData) {
  // The form must be the frame's first pane, be given the template's document and show the
  // members' starting values.
  SingleDocumentProgram program(RUNTIME_CLASS(OrderForm));
  program.app.OnFileNew();
  auto* form = dynamic_cast<OrderForm*>(program.Frame()->GetActiveView());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(form->GetDocument(), program.Document());
  CString text;
  form->GetDlgItemText(IDC_FORM_NAME, text);
  EXPECT_STREQ(text, "Muster");
  form->GetDlgItemText(IDC_FORM_COUNT, text);
  EXPECT_STREQ(text, "12");
  form->SetDlgItemText(IDC_FORM_COUNT, "34");
  EXPECT_TRUE(form->UpdateData(TRUE));
  EXPECT_EQ(form->m_count, 34);
  // Non-numeric text makes the exchange fail. The stub answers the resulting message box with IDOK
  // so the test does not wait for it.
  form->SetDlgItemText(IDC_FORM_COUNT, "viele");
  AnsweredBoxes boxes(IDOK);
  EXPECT_FALSE(form->UpdateData(TRUE)) << "not a number";
  // The failed exchange leaves m_count at its last good value.
  EXPECT_EQ(form->m_count, 34);
}

// Keys typed into a form's field go through the program's message loop as
// they would on the screen.
void TypeIntoProgram(CWinApp& app, int key, unsigned held) {
  layer::KeyInput(WM_KEYDOWN, key, 1, layer::kHeldKnown | held);
  layer::KeyInput(WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), layer::kHeldKnown | held);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A message that PreTranslateMessage has handled must not also be dispatched.
    if (app.PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// The dialog manager would take every key typed into the form: the frame's
// accelerators must come first, while keys that are no accelerator still
// move between the form's fields.
TEST(CFormView, TheFramesAcceleratorsComeBeforeTheFormsDialogKeys) {
  // The frame is brought to the front and the name field gets the focus, so the keys below are
  // typed into a field of the form.
  SingleDocumentProgram program(RUNTIME_CLASS(OrderForm));
  program.app.OnFileNew();
  auto* form = dynamic_cast<OrderForm*>(program.Frame()->GetActiveView());
  ASSERT_NE(form, nullptr);
  program.Frame()->SetForegroundWindow();
  form->GetDlgItem(IDC_FORM_NAME)->SetFocus();
  // Lets the activation and focus messages be handled before any key is sent.
  layer::PumpUntilIdle();

  TypeIntoProgram(program.app, 'C', layer::kHeldControl);
  EXPECT_EQ(form->m_copies, 1) << "Ctrl+C in the form's field did not reach the frame's accelerator";
  // The accelerator ran the command without taking the focus from the name field.
  EXPECT_EQ(::GetFocus(), form->GetDlgItem(IDC_FORM_NAME)->m_hWnd);

  // Tab is no accelerator, so the dialog manager must still move the focus from the name field to
  // the count field, with no further copy.
  TypeIntoProgram(program.app, VK_TAB, 0);
  EXPECT_EQ(::GetFocus(), form->GetDlgItem(IDC_FORM_COUNT)->m_hWnd) << "Tab no longer moves to the next field";
  EXPECT_EQ(form->m_copies, 1);
}

// A 120x90 frame is smaller than the form, so scroll bars appear. ResizeParentToFit(TRUE) only
// shrinks, leaving the client area narrower than the form. FALSE resizes the frame until the
// client area equals the total size, and the bars go away.
TEST(CFormView, ResizeParentToFitMakesTheFrameShowTheWholeForm) {
  SingleDocumentProgram program(RUNTIME_CLASS(OrderForm));
  program.app.OnFileNew();
  auto* form = dynamic_cast<OrderForm*>(program.Frame()->GetActiveView());
  ASSERT_NE(form, nullptr);
  CSize total = form->GetTotalSize();
  EXPECT_GT(total.cx, 0);
  program.Frame()->MoveWindow(0, 0, 120, 90);  // smaller than the form: bars
  EXPECT_TRUE(form->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
  form->ResizeParentToFit(TRUE);  // shrinking only: stays small
  CRect client;
  form->GetClientRect(&client);
  EXPECT_LT(client.Width(), total.cx);
  form->ResizeParentToFit(FALSE);
  form->GetClientRect(&client);
  EXPECT_EQ(client.Size(), total);
  EXPECT_FALSE(form->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
}

}  // namespace
