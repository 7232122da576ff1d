/*
 * Tests how frames, views and documents route commands, activate views, pass updates and hand over
 * the keyboard. Routing classes at each level write their own name into the global handledBy when
 * they handle a command id. DocumentFrame builds a frame with one RoutingView on a RoutingDocument
 * inside a RoutingApp, so a test can send WM_COMMAND and read handledBy. TwoViewFrame shows a
 * frame with two LoggingViews, whose logs, stripped of "draw" by Activations, tell which
 * activation calls each view received. Further tests drive real activation, focus and mouse input.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

using frame_tests::LoggingView;

// Outlives every test, so each routing test sets it to "nobody" before sending a command.
std::string handledBy;

// Handles only command 100, so for every other id routing passes on beyond the view.
class RoutingView : public LoggingView {
  DECLARE_DYNCREATE(RoutingView)
  afx_msg void OnAll() { handledBy = "view"; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RoutingView, LoggingView)
BEGIN_MESSAGE_MAP(RoutingView, LoggingView)
  ON_COMMAND(100, OnAll)
END_MESSAGE_MAP()

class RoutingDocument : public CDocument {
  afx_msg void OnHere() { handledBy = "document"; }
  DECLARE_MESSAGE_MAP()
};
// Handles 100, 102 and 106, but not 103 or 104, which fall through to the frame and the program.
BEGIN_MESSAGE_MAP(RoutingDocument, CDocument)
  ON_COMMAND(100, OnHere)
  ON_COMMAND(102, OnHere)
  ON_COMMAND(106, OnHere)
END_MESSAGE_MAP()

class RoutingFrame : public CFrameWnd {
  afx_msg void OnHere() { handledBy = "frame"; }
  DECLARE_MESSAGE_MAP()
};
// Handles 100, 102, 103 and 106; of these, 102 and 106 are also in the document's map and 103 in
// the program's.
BEGIN_MESSAGE_MAP(RoutingFrame, CFrameWnd)
  ON_COMMAND(100, OnHere)
  ON_COMMAND(102, OnHere)
  ON_COMMAND(103, OnHere)
  ON_COMMAND(106, OnHere)
END_MESSAGE_MAP()

class RoutingApp : public CWinApp {
  afx_msg void OnHere() { handledBy = "program"; }
  DECLARE_MESSAGE_MAP()
};
// Handles 100, 103 and 104; only 104 is handled by no earlier level.
BEGIN_MESSAGE_MAP(RoutingApp, CWinApp)
  ON_COMMAND(100, OnHere)
  ON_COMMAND(103, OnHere)
  ON_COMMAND(104, OnHere)
END_MESSAGE_MAP()

// A frame with one view on a document, inside a program object.
struct DocumentFrame {
  // Declared first, so it is constructed before the frame is created and destroyed after the
  // destructor body has closed the frame.
  RoutingApp app;
  // With m_bAutoDelete FALSE, the destructor deletes the document itself after the frame's window
  // is gone.
  RoutingDocument* document = new RoutingDocument;
  // Never deleted by this struct; only its window is destroyed.
  RoutingFrame* frame = new RoutingFrame;
  RoutingView* view = nullptr;

  DocumentFrame() {
    document->m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(RoutingView);
    context.m_pCurrentDoc = document;
    // The create context makes the frame create a RoutingView as its first pane, attached to the
    // document.
    EXPECT_TRUE(frame->Create(nullptr, "Routing", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0,
                              &context));
    // Finds that view by the pane id the frame gives its first view.
    view = dynamic_cast<RoutingView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
  }
  ~DocumentFrame() {
    // A test may already have destroyed the window.
    if (::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    delete document;
  }
};

struct RouteCase {
  const char* name;
  UINT id;
  const char* expected;
};

class CommandRouting : public ::testing::TestWithParam<RouteCase> {};

// The view is made active because the view and the document are reached only through the active
// view. Example: id 102 passes the view, which lacks it, and the document handles it before the
// frame can.
TEST_P(CommandRouting, GoesFromViewToDocumentToFrameToProgram) {
  DocumentFrame setup;
  ASSERT_NE(setup.view, nullptr);
  setup.frame->SetActiveView(setup.view);
  handledBy = "nobody";
  setup.frame->SendMessage(WM_COMMAND, GetParam().id, 0);
  EXPECT_EQ(handledBy, GetParam().expected);
}

// Id 105 is in no map, so handledBy stays "nobody".
INSTANTIATE_TEST_SUITE_P(CView, CommandRouting,
                         ::testing::Values(RouteCase{"EveryoneHandlesIt", 100, "view"},
                                           RouteCase{"DocumentBeforeFrame", 102, "document"},
                                           RouteCase{"FrameBeforeProgram", 103, "frame"},
                                           RouteCase{"ProgramLast", 104, "program"},
                                           RouteCase{"Nobody", 105, "nobody"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No SetActiveView here: 106 is in both the document's and the frame's maps, yet the frame handles
// it because no active view leads to the document.
TEST(CView, WithoutActiveViewTheDocumentIsNotAsked) {
  DocumentFrame setup;
  handledBy = "nobody";
  setup.frame->SendMessage(WM_COMMAND, 106, 0);
  EXPECT_EQ(handledBy, "frame");
}

// Switching the active view gives the old view one deactivation entry and the new view one
// activation entry. The second view has no document, so there is no active document, and
// destroying the active view clears it.
TEST(CView, ActivationTellsTheOldViewBeforeTheNewOne) {
  DocumentFrame setup;
  auto* second = new LoggingView;
  // Pane id AFX_IDW_PANE_FIRST + 1 keeps it apart from the first view.
  second->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 10, 10), setup.frame, AFX_IDW_PANE_FIRST + 1);
  setup.frame->SetActiveView(setup.view);
  setup.view->m_log.clear();
  setup.frame->SetActiveView(second);
  EXPECT_EQ(setup.view->m_log, (std::vector<std::string>{"deactivate other from me"}));
  EXPECT_EQ(second->m_log, (std::vector<std::string>{"activate me"}));
  EXPECT_EQ(setup.frame->GetActiveView(), second);
  EXPECT_EQ(setup.frame->GetActiveDocument(), nullptr);  // the second view shows no document
  second->DestroyWindow();
  EXPECT_EQ(setup.frame->GetActiveView(), nullptr);
}

// InitialUpdateFrame makes the view active and sends it the initial update. UpdateAllViews reaches
// every view except the one passed as sender, so only hint 7 is logged.
TEST(CView, InitialUpdateAndDocumentUpdatesReachTheViews) {
  DocumentFrame setup;
  EXPECT_EQ(setup.view->GetDocument(), setup.document);
  setup.frame->InitialUpdateFrame(setup.document, TRUE);
  EXPECT_EQ(setup.frame->GetActiveView(), setup.view);
  ASSERT_FALSE(setup.view->m_log.empty());
  EXPECT_EQ(setup.view->m_log.front(), "initial update");
  setup.view->m_log.clear();
  setup.document->UpdateAllViews(nullptr, 7);
  setup.document->UpdateAllViews(setup.view, 8);  // the sender is not told
  EXPECT_EQ(setup.view->m_log, (std::vector<std::string>{"update 7"}));
}

// Focus given to the frame must pass on to its active view.
TEST(CView, TheFrameHandsTheKeyboardToItsActiveView) {
  DocumentFrame setup;
  setup.frame->InitialUpdateFrame(setup.document, TRUE);
  setup.frame->SetFocus();
  EXPECT_EQ(::GetFocus(), setup.view->m_hWnd);
}

// A frame shown and active with two views side by side, the first one its
// active view.
struct TwoViewFrame {
  // Only the frame's window is destroyed here. The views are its child windows, 150 pixels wide
  // with a 50-pixel gap, and take the pane ids after AFX_IDW_PANE_FIRST.
  CFrameWnd* frame = new CFrameWnd;
  LoggingView* first = new LoggingView;
  LoggingView* second = new LoggingView;

  TwoViewFrame() {
    EXPECT_TRUE(frame->Create(nullptr, "Zwei Ansichten", WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 350)));
    first->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 150, 150), frame, AFX_IDW_PANE_FIRST + 1);
    second->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(200, 0, 350, 150), frame, AFX_IDW_PANE_FIRST + 2);
    frame->ShowWindow(SW_SHOW);
    ::SetActiveWindow(frame->m_hWnd);
    frame->SetActiveView(first);
  }
  ~TwoViewFrame() {
    if (::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
  }
};

// What a view heard of its activations, without its paintings.
std::vector<std::string> Activations(const std::vector<std::string>& log) {
  // Keeps the entries in order, dropping every "draw" entry.
  std::vector<std::string> heard;
  for (const std::string& entry : log)
    if (entry != "draw") heard.push_back(entry);
  return heard;
}

// How a frame stops being the active window, to become it again.
enum class Leaving { kToAWindowOfTheProgram, kToAnotherProgram };

struct LeavingCase {
  const char* name;
  Leaving leaving;
};

void PrintTo(const LeavingCase& leaving, std::ostream* out) { *out << leaving.name; }

class FrameActiveAgain : public ::testing::TestWithParam<LeavingCase> {};

// The frame's active view is active again with the frame, as when the
// keyboard comes back from another program, and takes the keyboard: not
// the view that had it by a plain SetFocus before.
TEST_P(FrameActiveAgain, GivesTheKeyboardToItsActiveViewWhichHearsItIsActiveAgain) {
  // A plain SetFocus gives the keyboard to the second view while the first stays the frame's
  // active view. In both cases the first view must get the focus back, with exactly one activation
  // entry, once the frame is active again.
  TwoViewFrame setup;
  setup.second->SetFocus();
  ASSERT_EQ(::GetFocus(), setup.second->m_hWnd);
  setup.first->m_log.clear();
  switch (GetParam().leaving) {
    case Leaving::kToAWindowOfTheProgram: {
      CWnd box;
      ASSERT_TRUE(box.CreateEx(0, nullptr, "Info", WS_POPUP | WS_VISIBLE, 100, 100, 120, 60, setup.frame->m_hWnd,
                               nullptr));
      ::SetActiveWindow(box.m_hWnd);
      ASSERT_EQ(::GetActiveWindow(), box.m_hWnd);
      box.DestroyWindow();  // its owner is active again
      break;
    }
    case Leaving::kToAnotherProgram:
      ::SetActiveWindow(nullptr);
      ASSERT_EQ(::GetFocus(), nullptr);
      ::SetForegroundWindow(setup.frame->m_hWnd);
      break;
  }
  EXPECT_EQ(::GetActiveWindow(), setup.frame->m_hWnd);
  EXPECT_EQ(::GetFocus(), setup.first->m_hWnd);
  EXPECT_EQ(Activations(setup.first->m_log), (std::vector<std::string>{"activate me from me"}));
}

INSTANTIATE_TEST_SUITE_P(CView, FrameActiveAgain,
                         ::testing::Values(LeavingCase{"FromAWindowOfTheProgram", Leaving::kToAWindowOfTheProgram},
                                           LeavingCase{"FromAnotherProgram", Leaving::kToAnotherProgram}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClickedCase {
  const char* name;
  bool theActiveView;  // the view clicked is the frame's active one
  // Non-draw log entries the clicked view must have after the click.
  std::vector<std::string> heard;
};

void PrintTo(const ClickedCase& clicked, std::ostream* out) { *out << clicked.name; }

class ViewClicked : public ::testing::TestWithParam<ClickedCase> {};

// A click in the active frame makes a view its active one, or the active
// view active again, with the keyboard, which was with the other view.
TEST_P(ViewClicked, BecomesTheActiveViewWithTheKeyboard) {
  // The other view takes the focus first. A left button down and up at the centre of the clicked
  // view, each followed by pumping, must make that view active with the focus; the expected entry
  // depends on whether it was already the active view.
  TwoViewFrame setup;
  LoggingView* clicked = GetParam().theActiveView ? setup.first : setup.second;
  LoggingView* other = clicked == setup.first ? setup.second : setup.first;
  other->SetFocus();
  clicked->m_log.clear();
  CRect place;
  clicked->GetWindowRect(&place);
  layer::MouseInput(place.CenterPoint(), WM_LBUTTONDOWN, MK_LBUTTON);
  layer::PumpUntilIdle();
  layer::MouseInput(place.CenterPoint(), WM_LBUTTONUP, 0);
  layer::PumpUntilIdle();
  EXPECT_EQ(setup.frame->GetActiveView(), clicked);
  EXPECT_EQ(::GetFocus(), clicked->m_hWnd);
  EXPECT_EQ(Activations(clicked->m_log), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(CView, ViewClicked,
                         ::testing::Values(ClickedCase{"AnotherView", false, {"activate me"}},
                                           ClickedCase{"TheActiveView", true, {"activate me from me"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike DocumentFrame, neither the document nor the frame is deleted by the test. Only the window
// handle, saved before WM_CLOSE, is checked afterwards.
TEST(CView, ADocumentGoesWithItsLastViewWhenItDeletesItself) {
  RoutingApp app;
  auto* document = new CDocument;
  auto* frame = new CFrameWnd;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(LoggingView);
  context.m_pCurrentDoc = document;
  ASSERT_TRUE(frame->Create(nullptr, "Dokument", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, nullptr, 0,
                            &context));
  frame->InitialUpdateFrame(document, FALSE);
  EXPECT_EQ(frame->GetActiveDocument(), document);
  HWND window = frame->m_hWnd;
  ::SendMessage(window, WM_CLOSE, 0, 0);  // closes the document, which closes the frame
  EXPECT_FALSE(::IsWindow(window));
}

}  // namespace
