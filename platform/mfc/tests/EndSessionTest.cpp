// The class library's part in the desktop's session end: the main frame
// lets the session end once changed documents are saved or given up, and as
// it ends closes the documents and itself, then runs the program's exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CSingleDocTemplate.h"
#include "mfc/CWinApp.h"
#include "res/resource.h"
#include "win32/UserMessages.h"

// A namespace of its own: the frame tests compile together, where their helpers' names would meet.
namespace end_session_tests {
namespace {

using frame_tests::AnsweredBoxes;
using frame_tests::LoggingView;

// Log of events in the order they happen. The document, the frames and the program all append to
// it, the constructor of SessionProgram clears it, and the end-session tests compare it as a
// whole.
std::vector<std::string> heard;

// Logs "exit" before the base exit runs, so the log shows whether the program's exit came after
// the documents and frames were closed.
class EndingProgram : public CWinApp {
 public:
  int ExitInstance() override {
    heard.push_back("exit");
    return CWinApp::ExitInstance();
  }
};

class EndingDocument : public CDocument {
  DECLARE_DYNCREATE(EndingDocument)

 public:
  // Logs before the base close, so this entry comes before any the base close causes, such as the
  // frame's destruction.
  void OnCloseDocument() override {
    heard.push_back("document closed");
    CDocument::OnCloseDocument();
  }
};
IMPLEMENT_DYNCREATE(EndingDocument, CDocument)

class EndingFrame : public CFrameWnd {
  DECLARE_DYNCREATE(EndingFrame)

 protected:
  afx_msg void OnDestroy() {
    heard.push_back("frame destroyed");
    CFrameWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(EndingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(EndingFrame, CFrameWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// A program with a main frame, with or without a document of a
// single-document template, and a second frame beside it.
class SessionProgram {
 public:
  // With documents, OnFileNew builds document, frame and view through the template, and the code
  // then reads the main frame from m_pMainWnd. Without documents, one frame is loaded and made
  // main by hand. Either way a second frame, never the main one, is loaded beside it.
  explicit SessionProgram(bool documents) {
    heard.clear();
    if (documents) {
      m_app.AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(EndingDocument),
                                                  RUNTIME_CLASS(EndingFrame), RUNTIME_CLASS(LoggingView)));
      m_app.OnFileNew();
    } else {
      auto* main = new EndingFrame;
      main->LoadFrame(IDR_TESTFRAME);
      m_app.m_pMainWnd = main;
    }
    m_main = m_app.m_pMainWnd ? m_app.m_pMainWnd->m_hWnd : nullptr;
    m_other = new EndingFrame;
    m_other->LoadFrame(IDR_TESTFRAME);
  }
  // Clearing m_pMainWnd first keeps the later destruction of the main frame from counting as the
  // program's end. The IsWindow check skips a main frame that a test already destroyed. Any
  // WM_QUIT still queued is then removed, so it cannot end a later test's loop.
  ~SessionProgram() {
    m_app.m_pMainWnd = nullptr;  // the test's queue gets no quit message
    for (HWND window : {m_main, m_other->m_hWnd})
      if (::IsWindow(window)) ::DestroyWindow(window);
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  SessionProgram(const SessionProgram&) = delete;
  SessionProgram& operator=(const SessionProgram&) = delete;

  HWND Main() const { return m_main; }
  HWND Other() const { return m_other->m_hWnd; }
  // Goes through the permanent object of the main handle; gives null once the main window is gone
  // or is not a frame.
  CDocument* Document() const {
    auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_main));
    return frame ? frame->GetActiveDocument() : nullptr;
  }

 private:
  EndingProgram m_app;
  HWND m_main = nullptr;
  EndingFrame* m_other = nullptr;
};

// toMain picks which frame gets the message, ending is the WM_ENDSESSION wParam, and heard is the
// expected log.
struct EndCase {
  const char* name;
  bool documents;
  bool toMain;
  BOOL ending;
  std::vector<std::string> heard;
};

const EndCase kEndCases[] = {
    {"TheMainFrameClosesTheDocumentsThenTheExitRuns", true, true, TRUE, {"document closed", "frame destroyed", "exit"}},
    {"AMainFrameWithoutDocumentsGoesBeforeTheExit", false, true, TRUE, {"frame destroyed", "exit"}},
    {"ASessionThatGoesOnChangesNothing", true, true, FALSE, {}},
    {"AnotherFrameLeavesTheEndToTheMainFrame", false, false, TRUE, {}},
};

class EndSession : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndSession, EndsTheProgramAsAtANormalEndThroughItsMainFrameAlone) {
  const EndCase& test = GetParam();
  SessionProgram program(test.documents);
  ASSERT_NE(program.Main(), nullptr);
  ::SendMessage(test.toMain ? program.Main() : program.Other(), WM_ENDSESSION, test.ending, ENDSESSION_LOGOFF);
  EXPECT_EQ(heard, test.heard);
  // Only the main frame, told that the session really ends, destroys itself; the other frame
  // survives every case.
  const bool mainGone = test.toMain && test.ending;
  EXPECT_EQ(::IsWindow(program.Main()), !mainGone);
  EXPECT_TRUE(::IsWindow(program.Other()));
}

INSTANTIATE_TEST_SUITE_P(CFrameWnd, EndSession, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// answer is the button given to every box, agreed the expected WM_QUERYENDSESSION result, and
// boxes the expected box count.
struct QueryCase {
  const char* name;
  bool modified;
  bool toMain;
  int answer;
  BOOL agreed;
  std::size_t boxes;
};

// An unchanged document asks nothing; IDNO gives the changes up and agrees, IDCANCEL refuses. A
// frame that is not main agrees without asking.
const QueryCase kQueryCases[] = {
    {"UnchangedDocumentsLetItEndUnasked", false, true, IDCANCEL, TRUE, 0},
    {"ChangesGivenUpLetItEnd", true, true, IDNO, TRUE, 1},
    {"ChangesKeptByCancelHoldIt", true, true, IDCANCEL, FALSE, 1},
    {"AnotherFrameNeverAsks", true, false, IDCANCEL, TRUE, 0},
};

class QueryEndSession : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryEndSession, TheMainFrameAsksForTheChangedDocuments) {
  const QueryCase& test = GetParam();
  SessionProgram program(true);
  ASSERT_NE(program.Document(), nullptr);
  program.Document()->SetModifiedFlag(test.modified);
  AnsweredBoxes boxes(test.answer);
  EXPECT_EQ(::SendMessage(test.toMain ? program.Main() : program.Other(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF),
            test.agreed);
  EXPECT_EQ(boxes.m_texts.size(), test.boxes);
  // The query only asks: it must not close documents, destroy frames or run the exit.
  EXPECT_TRUE(heard.empty()) << "the query ended something";
}

INSTANTIATE_TEST_SUITE_P(CFrameWnd, QueryEndSession, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace end_session_tests
