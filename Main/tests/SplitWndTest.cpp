// Faces laid out in the real windows of a frame window: splitters per frame
// set, frame views in their panes, bars the user drags or cannot drag, and
// the sizes dragged coming back from the user page file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Main/CMultiFrame.h"
#include "Main/CShiftScrollView.h"
#include "Main/CSplitWnd.h"
#include "Main/ShellServices.h"
#include "Main/SplitterFaceWindows.h"
#include "Main/tests/FaceFixture.h"
#include "foundation/FileBytes.h"
#include "win32/Files.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

using varno::testing::Buf;
using varno::testing::LayoutStream;
using varno::testing::Readable;

namespace {

// The available size of the outermost frame set in every test: the frame
// window's client area less 4 pixels each way.
constexpr int kClient = 404;
constexpr int kAvailable = 400;

class SplitWndTest : public varno::testing::FaceFixture {
 protected:
  void SetUp() override {
    FaceFixture::SetUp();
    window = new CMultiFrame;
    ASSERT_TRUE(window->Create(nullptr, "Face", WS_POPUP | WS_VISIBLE, CRect(0, 0, kClient, kClient)));
    // The outermost splitter takes the frame's sunken edge away; without it
    // from the start the client area stays the same.
    window->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    CRect client;
    window->GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(kClient, kClient));
  }
  void TearDown() override {
    window->DestroyWindow();  // the frame window deletes itself
    theGlobals.m_UserPageDef = FALSE;
    theGlobals.m_user_page_def_path.Empty();
    FaceFixture::TearDown();
  }

  // Shows the key of stream, with an empty definition for every frame named.
  BOOL Show(const LayoutStream& stream, const std::vector<std::string>& frames) {
    std::string bytes = stream.Bytes();
    for (const std::string& name : frames) bytes += std::string("\0H", 2) + name + std::string("\0I", 2);
    theGlobals.m_act_key_buf = Buf(bytes + std::string("\0\0", 2));
    const BOOL built = window->BuildFace();
    layer::PumpUntilIdle();
    return built;
  }
  CFace& Face() { return *window->GetFace(); }
  SplitterFaceWindows& Windows() { return *window->GetFaceWindows(); }
  CSplitWnd& Splitter(int k) { return *Windows().Splitter(k); }
  // The sizes of a splitter's panes on the screen.
  std::vector<int> Current(int k) {
    std::vector<int> sizes;
    const FrameSet& set = Face().m_framesets[static_cast<size_t>(k)];
    for (int pane = 0; pane < set.PaneCount(); ++pane) sizes.push_back(Windows().GetPaneSize(k, pane));
    return sizes;
  }
  void Mouse(CWnd& target, UINT message, CPoint at) {
    target.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  // Presses at bar, moves to to and lets go there.
  void Drag(CWnd& target, CPoint bar, CPoint to) {
    Mouse(target, WM_LBUTTONDOWN, bar);
    Mouse(target, WM_MOUSEMOVE, to);
    Mouse(target, WM_LBUTTONUP, to);
    layer::PumpUntilIdle();
  }

  CMultiFrame* window = nullptr;
};

struct MetricsCase {
  const char* name;
  int barWidth;
  int shared;
  int borderShare;
  int splitterSize;
  int gap;
};

class SplitWndMetricsTest : public SplitWndTest, public ::testing::WithParamInterface<MetricsCase> {};

TEST_P(SplitWndMetricsTest, FollowBarWidthAndSharedBorders) {
  const MetricsCase& c = GetParam();
  const LayoutStream stream =
      LayoutStream().Rows("*,*").Tag(24, {c.barWidth}).Tag(25, {c.shared}).Frame("A").Frame("B").End();
  ASSERT_TRUE(Show(stream, {"A", "B"}));
  CSplitWnd& splitter = Splitter(0);
  EXPECT_EQ(splitter.BorderShare(), c.borderShare);
  EXPECT_EQ(splitter.Border(), 2);
  EXPECT_EQ(splitter.SplitterSize(), c.splitterSize);
  EXPECT_EQ(splitter.SplitterGap(), c.gap);
}

INSTANTIATE_TEST_SUITE_P(Bars, SplitWndMetricsTest,
                         ::testing::Values(MetricsCase{"NoBarPanesTouch", 0, 0, -2, 4, 0},
                                           MetricsCase{"NoBarSharedBorders", 0, 1, 0, 4, 4},
                                           MetricsCase{"BarOfThree", 3, 0, -2, 7, 3},
                                           MetricsCase{"BarOfThreeSharedBorders", 3, 1, 0, 7, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
  const char* name;
  bool rows;
  const char* list;
  int barWidth;
  int shared;
  std::vector<int> sizes;  // on the screen, along the orientation
};

class SplitWndSizeTest : public SplitWndTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SplitWndSizeTest, PanesGetTheirSizesOnTheScreen) {
  const SizeCase& c = GetParam();
  LayoutStream stream;
  if (c.rows) stream.Rows(c.list);
  else stream.Columns(c.list);
  stream.Tag(24, {c.barWidth}).Tag(25, {c.shared});
  std::vector<std::string> names;
  for (size_t i = 0; i < c.sizes.size(); ++i) names.push_back("F" + std::to_string(i));
  for (const std::string& name : names) stream.Frame(name);
  ASSERT_TRUE(Show(stream.End(), names));
  EXPECT_EQ(Current(0), c.sizes);
  // Every frame's view lies in its pane, as wide or high as the pane (its
  // sunken edge reaches into the border around it).
  for (size_t i = 0; i < c.sizes.size(); ++i) {
    CFrameView* view = Windows().View(static_cast<int>(i));
    ASSERT_NE(view, nullptr) << i;
    EXPECT_EQ(view->GetFrame(), Face().m_frames[i].get());
    CRect rect;
    view->GetWindowRect(&rect);
    if (c.sizes[i] > 0) EXPECT_EQ(c.rows ? rect.Height() : rect.Width(), c.sizes[i] + 4) << i;
    EXPECT_EQ(c.rows ? rect.Width() : rect.Height(), kAvailable + 4) << i;
  }
}

// Percentages are of what the bars leave; the first rest pane takes what the
// others leave; a second rest pane gets nothing worked out and keeps the
// size it had, here none, and the pane before it takes the edge of the
// empty one (the class library's layout).
INSTANTIATE_TEST_SUITE_P(
    Lists, SplitWndSizeTest,
    ::testing::Values(SizeCase{"PercentOfWhatTheBarsLeave", false, "30%,70%", 2, 1, {118, 276}},
                      SizeCase{"PixelsAndTheRest", true, "100,*", 0, 1, {100, 296}},
                      SizeCase{"PixelsPercentAndRest", true, "200,30%,*", 0, 0, {200, 120, 80}},
                      SizeCase{"OnlyTheFirstRestPaneIsWorkedOut", false, "100,*,*", 0, 0, {100, 302, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitWndTest, NestedFrameSetsLieInThePanesOfTheirParents) {
  ASSERT_TRUE(Show(LayoutStream()
                       .Rows("100,*")
                       .Tag(24, {4})
                       .Columns("25%,*")
                       .Frame("Links")
                       .Frame("Rechts")
                       .End()
                       .Frame("Unten")
                       .End(),
                   {"Links", "Rechts", "Unten"}));
  ASSERT_EQ(Windows().SplitterCount(), 2);
  EXPECT_EQ(Splitter(0).GetParent(), window);
  EXPECT_EQ(Splitter(0).GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(Splitter(1).GetParent(), &Splitter(0));
  EXPECT_EQ(Splitter(1).GetDlgCtrlID(), Splitter(0).IdFromRowCol(0, 0));
  EXPECT_EQ(Windows().View(0)->GetParent(), &Splitter(1));
  EXPECT_EQ(Windows().View(1)->GetParent(), &Splitter(1));
  EXPECT_EQ(Windows().View(2)->GetParent(), &Splitter(0));
  EXPECT_EQ(Windows().View(2)->GetDlgCtrlID(), Splitter(0).IdFromRowCol(1, 0));
  EXPECT_EQ(Current(0), (std::vector<int>{100, 296}));
  // The nested frame set shares out the width of its parent's pane.
  EXPECT_EQ(Current(1), (std::vector<int>{100, 300}));
  EXPECT_TRUE(Face().m_laid_out);
  // Painted: every frame has laid itself out for its view.
  for (const auto& frame : Face().m_frames) EXPECT_EQ(frame->m_layout_state, 2) << frame->m_name;
}

TEST_F(SplitWndTest, TheFaceFollowsTheFrameWindowsSize) {
  ASSERT_TRUE(Show(LayoutStream().Columns("50%,*").Frame("A").Frame("B").End(), {"A", "B"}));
  window->MoveWindow(0, 0, 204, 300);
  layer::PumpUntilIdle();
  EXPECT_EQ(Current(0), (std::vector<int>{100, 100}));
}

TEST_F(SplitWndTest, AMaximisedFrameFillsTheWindowAloneAndWritesNoUserPage) {
  layer::testing::TempFolder pages;
  theGlobals.m_UserPageDef = TRUE;
  theGlobals.m_user_page_def_path = pages.Path().c_str();
  ASSERT_TRUE(Show(LayoutStream().Text(140, "gross").Rows("100,*").Frame("A").Frame("B").End(), {"A", "B"}));
  ASSERT_TRUE(DeleteFile(Face().UserFilePath()));
  CFrame* chosen = Face().m_frames[1].get();
  Face().MaximizeFrame(chosen);
  layer::PumpUntilIdle();
  ASSERT_EQ(Windows().SplitterCount(), 1);
  EXPECT_EQ(Splitter(0).GetRowCount(), 1);
  EXPECT_EQ(Current(0), (std::vector<int>{kAvailable}));
  EXPECT_EQ(Windows().View(0), nullptr);
  ASSERT_NE(Windows().View(1), nullptr);
  EXPECT_EQ(Windows().View(1)->GetFrame(), chosen);
  // The frame left without a pane keeps no view that is gone.
  EXPECT_EQ(Face().m_frames[0]->m_views[0], nullptr);
  EXPECT_EQ(chosen->m_views[0], static_cast<FrameView*>(Windows().View(1)));
  // The user's layout is not the one of a single frame.
  EXPECT_EQ(GetFileAttributes(Face().UserFilePath()), INVALID_FILE_ATTRIBUTES);
}

struct BarCase {
  const char* name;
  const char* fixed;
  bool moves;
};

class SplitWndBarTest : public SplitWndTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(SplitWndBarTest, OnlyABarThatIsNotFixedMovesAndShowsTheSizingCursor) {
  const BarCase& c = GetParam();
  ASSERT_TRUE(
      Show(LayoutStream().Rows("100,*").Tag(24, {4}).Text(155, c.fixed).Frame("A").Frame("B").End(), {"A", "B"}));
  CSplitWnd& splitter = Splitter(0);
  const CPoint bar(50, 2 + 100 + 1);
  ASSERT_EQ(splitter.HitTest(bar), CSplitterWnd::vSplitterBar1);
  EXPECT_EQ(splitter.IsFixedBar(CSplitterWnd::vSplitterBar1), c.moves ? FALSE : TRUE);
  // The cursor: a sizing one only over a bar that moves.
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  Mouse(splitter, WM_MOUSEMOVE, bar);
  CPoint screen = bar;
  splitter.ClientToScreen(&screen);
  SetCursorPos(screen.x, screen.y);
  splitter.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(splitter.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor() == LoadCursor(nullptr, IDC_SIZENS), c.moves);
  Drag(splitter, bar, CPoint(50, 200));
  if (c.moves) {
    EXPECT_NEAR(Current(0)[0], 200, 3);
  } else {
    EXPECT_EQ(Current(0)[0], 100);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Bars, SplitWndBarTest,
                         ::testing::Values(BarCase{"Fixed", "1", false}, BarCase{"Movable", "0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitWndTest, APressBesideTheBarsOfOneSplitterReachesTheSplitterWithABarThere) {
  ASSERT_TRUE(Show(LayoutStream()
                       .Rows("100,*")
                       .Tag(24, {4})
                       .Frame("Oben")
                       .Columns("50%,*")
                       .Tag(24, {4})
                       .Frame("Links")
                       .Frame("Rechts")
                       .End()
                       .End(),
                   {"Oben", "Links", "Rechts"}));
  // The nested splitter's bar, as the outer splitter sees the point.
  CSplitWnd& nested = Splitter(1);
  const CPoint nestedBar(2 + Current(1)[0] + 1, 50);
  ASSERT_EQ(nested.HitTest(nestedBar), CSplitterWnd::hSplitterBar1);
  CPoint outerPoint = nestedBar;
  nested.ClientToScreen(&outerPoint);
  Splitter(0).ScreenToClient(&outerPoint);
  ASSERT_EQ(Splitter(0).HitTest(outerPoint), CSplitterWnd::noHit);
  CPoint outerTo = outerPoint + CPoint(-80, 0);
  Mouse(Splitter(0), WM_LBUTTONDOWN, outerPoint);
  EXPECT_EQ(GetCapture(), nested.m_hWnd);
  CPoint nestedTo = outerTo;
  Splitter(0).ClientToScreen(&nestedTo);
  nested.ScreenToClient(&nestedTo);
  Mouse(nested, WM_MOUSEMOVE, nestedTo);
  Mouse(nested, WM_LBUTTONUP, nestedTo);
  EXPECT_NEAR(Current(1)[0], 198 - 80, 3);
}

// The catalogue's assembly pages: rows of a title, the parts beside the
// notes and a foot, bars two pixels wide between the rows; the parts and the
// notes share their borders without a bar. Every bar lies under the sunken
// edges of the panes (and of the nested splitter) beside it; the pointer
// there, moved and pressed as the screen delivers it, shows the sizing
// cursor and drags the bar.
struct AssemblyBarCase {
  const char* name;
  int frameSet;
  int hit;     // the bar's hit code in its splitter
  CSize drag;  // how far the pointer drags it
  int pane;    // the pane that the drag makes larger by the drag's length
};

class SplitWndAssemblyBarTest : public SplitWndTest, public ::testing::WithParamInterface<AssemblyBarCase> {
 protected:
  // A point in the middle of a bar, on the screen.
  CPoint OnBar(CSplitWnd& splitter, int hit) {
    CRect client;
    splitter.GetClientRect(&client);
    const bool rowBar = hit < CSplitterWnd::hSplitterBar1;
    std::vector<CPoint> run;
    const int length = rowBar ? client.Height() : client.Width();
    for (int along = 0; along < length; ++along) {
      const CPoint point = rowBar ? CPoint(client.Width() / 2, along) : CPoint(along, client.Height() / 2);
      if (splitter.HitTest(point) == hit) run.push_back(point);
    }
    EXPECT_FALSE(run.empty()) << "the splitter has no bar " << hit;
    CPoint middle = run.empty() ? CPoint(0, 0) : run[run.size() / 2];
    splitter.ClientToScreen(&middle);
    return middle;
  }
  void Input(CPoint at, UINT message, WPARAM keys) {
    layer::MouseInput(at, message, keys);
    layer::PumpUntilIdle();
  }
};

TEST_P(SplitWndAssemblyBarTest, ShowsTheSizingCursorAndFollowsThePointer) {
  const AssemblyBarCase& c = GetParam();
  ASSERT_TRUE(Show(LayoutStream()
                       .Rows("60,*,30")
                       .Tag(24, {2})
                       .Frame("Kopf")
                       .Columns("*,25%")
                       .Tag(25, {1})
                       .Frame("Teile")
                       .Frame("Hinweis")
                       .End()
                       .Frame("Fuss")
                       .End(),
                   {"Kopf", "Teile", "Hinweis", "Fuss"}));
  window->SetForegroundWindow();
  const std::vector<int> before = Current(c.frameSet);
  const CPoint bar = OnBar(Splitter(c.frameSet), c.hit);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  Input(bar + CPoint(-1, -1), WM_MOUSEMOVE, 0);
  Input(bar, WM_MOUSEMOVE, 0);
  const bool rowBar = c.hit < CSplitterWnd::hSplitterBar1;
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, rowBar ? IDC_SIZENS : IDC_SIZEWE)) << "no sizing cursor over the bar";
  Input(bar, WM_LBUTTONDOWN, MK_LBUTTON);
  EXPECT_EQ(GetCapture(), Splitter(c.frameSet).m_hWnd) << "the press did not reach the bar's splitter";
  Input(bar + c.drag, WM_MOUSEMOVE, MK_LBUTTON);
  Input(bar + c.drag, WM_LBUTTONUP, 0);
  const std::vector<int> after = Current(c.frameSet);
  const int length = std::abs(c.drag.cx + c.drag.cy);
  EXPECT_NEAR(after[static_cast<size_t>(c.pane)], before[static_cast<size_t>(c.pane)] + length, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, SplitWndAssemblyBarTest,
    ::testing::Values(AssemblyBarCase{"BelowTheTitle", 0, CSplitterWnd::vSplitterBar1, CSize(0, 40), 0},
                      AssemblyBarCase{"AboveTheFoot", 0, CSplitterWnd::vSplitterBar1 + 1, CSize(0, -40), 2},
                      AssemblyBarCase{"BetweenPartsAndNotes", 1, CSplitterWnd::hSplitterBar1, CSize(-60, 0), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitWndTest, DraggedSizesComeBackFromTheUserPageFile) {
  layer::testing::TempFolder pages;
  theGlobals.m_UserPageDef = TRUE;
  theGlobals.m_user_page_def_path = pages.Path().c_str();
  const LayoutStream stream = LayoutStream()
                                  .Text(140, "probe")
                                  .Rows("100,*")
                                  .Tag(24, {4})
                                  .Frame("Kopf")
                                  .Columns("30%,*")
                                  .Tag(24, {4})
                                  .Frame("Links")
                                  .Frame("Rechts")
                                  .End()
                                  .End();
  ASSERT_TRUE(Show(stream, {"Kopf", "Links", "Rechts"}));
  ASSERT_EQ(Current(1), (std::vector<int>{119, 277}));  // 30 % of 396
  Drag(Splitter(0), CPoint(50, 2 + 100 + 1), CPoint(50, 160));
  const int rowAfter = Current(0)[0];
  EXPECT_NEAR(rowAfter, 160, 3);
  Drag(Splitter(1), CPoint(2 + 119 + 1, 50), CPoint(200, 50));
  const std::vector<int> columnsAfter = Current(1);
  EXPECT_NEAR(columnsAfter[0], 198, 3);

  CDynBuf file;
  ASSERT_EQ(ReadFileBytes(Face().UserFilePath(), file), FileRead::Done);
  const int percent = static_cast<int>(columnsAfter[0] * 100.0 / (columnsAfter[0] + columnsAfter[1]) + 0.5);
  const std::string expected = std::string("\0a\x04\x00\x01\0\x1b", 7) + std::to_string(rowAfter) + ",*" +
                               std::string("\0\x1a", 2) + std::to_string(percent) + "%,*" + std::string("\0\0", 2);
  EXPECT_EQ(Readable(std::string(reinterpret_cast<const char*>(file.GetData()), static_cast<size_t>(file.GetLength()))),
            Readable(expected));

  // The same face again: the sizes dragged, not the key's own.
  ASSERT_TRUE(Show(stream, {"Kopf", "Links", "Rechts"}));
  EXPECT_EQ(Current(0)[0], rowAfter);
  const int available = kAvailable - 4;  // the nested columns share the full width, less their bar
  EXPECT_EQ(Current(1)[0], static_cast<int>(percent * available * 0.01 + 0.5));
}

struct DamageCase {
  const char* name;
  LayoutStream stream;
  std::vector<std::string> frames;
  int code;
};

class SplitWndDamageTest : public SplitWndTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SplitWndDamageTest, FailsWithItsCodeAndTheNextKeyShowsWhole) {
  const DamageCase& c = GetParam();
  ASSERT_TRUE(Show(LayoutStream().Columns("50%,*").Frame("A").Frame("B").End(), {"A", "B"}));
  EXPECT_FALSE(Show(c.stream, c.frames));
  EXPECT_EQ(Trace()[0], c.code);
  EXPECT_FALSE(Face().m_laid_out);
  CErrorTrace::RemoveAll();
  ASSERT_TRUE(Show(LayoutStream().Columns("50%,*").Frame("A").Frame("B").End(), {"A", "B"}));
  EXPECT_EQ(Current(0), (std::vector<int>{200, 200}));
  EXPECT_EQ(Windows().View(1)->GetFrame(), Face().m_frames[1].get());
}

DamageCase SeventeenColumns() {
  LayoutStream stream;
  stream.Columns("*,*,*,*,*,*,*,*,*,*,*,*,*,*,*,*,*");
  std::vector<std::string> frames;
  for (int i = 0; i < 17; ++i) {
    frames.push_back("F" + std::to_string(i));
    stream.Frame(frames.back());
  }
  stream.End();
  return DamageCase{"MorePanesThanASplitterHolds", stream, frames, 216};
}

// A splitter holds at most 16 panes a row; the face refuses the frame that
// finds no pane window rather than losing it.
INSTANTIATE_TEST_SUITE_P(
    Keys, SplitWndDamageTest,
    ::testing::Values(DamageCase{"APaneLeftFree", LayoutStream().Rows("50,*").Frame("A").End(), {"A"}, 214},
                      SeventeenColumns()),
    [](const auto& info) { return std::string(info.param.name); });

class HintFrame : public CMultiFrame {
 public:
  void SetPaneText(int pane, const CString& text) override {
    panes.push_back(std::to_string(pane) + ":" + static_cast<const char*>(text));
  }
  std::vector<std::string> panes;
};

TEST_F(SplitWndTest, TheActionHintNamesTheActionAndWhatItActsOn) {
  OpenTexts(theGlobals.m_msgdud, "meldungen.dud",
            "dictionary\nlanguage \"D\"\n1538 = \"Verzweigen\"\n1539 = \"Teileinformation\"\n");
  auto* frame = new HintFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Hints", WS_POPUP | WS_VISIBLE, CRect(0, 0, 204, 204)));
  ::SetActiveWindow(frame->m_hWnd);
  // The views' hint goes to the frame window where the pointer acts.
  Shell().ShowActionHint(129, "RM-2001", "Motor");
  frame->ShowActionHint(130, "RM-2001", "Motor");
  // The same action again looks its text up no more.
  theGlobals.m_msgdud.DdmTextClose();
  frame->ShowActionHint(130, "RM-2002", "Kerze");
  frame->ShowActionHint(0, "RM-2001", "Motor");
  EXPECT_EQ(frame->panes, (std::vector<std::string>{"0:Verzweigen: Motor", "0:Teileinformation: RM-2001",
                                                    "0:Teileinformation: RM-2002", "0:"}));
  frame->DestroyWindow();
}

TEST_F(SplitWndTest, KeyUpInAViewReachesTheFrameWindowsHook) {
  struct KeyFrame : CMultiFrame {
    void HandleKeyUp(UINT key, UINT, UINT) override { keys.push_back(key); }
    std::vector<UINT> keys;
  };
  auto* frame = new KeyFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 204, 204)));
  theGlobals.m_act_key_buf = Buf(LayoutStream().Frame("Kopf").Done());
  ASSERT_TRUE(frame->BuildFace());
  ::SetActiveWindow(frame->m_hWnd);
  CFrameView* view = frame->GetFaceWindows()->View(0);
  ASSERT_NE(view, nullptr);
  view->SendMessage(WM_KEYUP, VK_F5, 0);
  EXPECT_EQ(frame->keys, (std::vector<UINT>{VK_F5}));
  frame->DestroyWindow();
}

// Scrambled keys shown in real windows, with a fixed seed so that a failure
// can be replayed: whatever a key declares or fails to, the windows follow
// without a fault (the sanitizers watch), and a good key shows whole after.
TEST_F(SplitWndTest, RandomlyDamagedKeysLeaveTheWindowsSound) {
  LayoutStream layout;
  layout.Text(140, "seite").Rows("60,*,10%").Tag(24, {3}).Tag(25, {1}).Text(155, "1").Frame("Kopf");
  layout.Columns("25%,*,120").Tag(24, {2}).Frame("Links").Rows("50%,*").Frame("Oben").Frame("Unten").End();
  layout.Frame("Rechts").End().Frame("Fuss").End();
  const std::vector<std::string> frames = {"Kopf", "Links", "Oben", "Unten", "Rechts", "Fuss"};
  ASSERT_TRUE(Show(layout, frames));
  const std::string whole = std::string(reinterpret_cast<const char*>(theGlobals.m_act_key_buf.GetData()),
                                        static_cast<size_t>(theGlobals.m_act_key_buf.GetLength()));
  std::mt19937 random(2022);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    theGlobals.m_act_key_buf = Buf(varno::testing::Scrambled(whole, random));
    window->BuildFace();
    layer::PumpUntilIdle();
    CErrorTrace::RemoveAll();
  }
  ASSERT_TRUE(Show(LayoutStream().Columns("50%,*").Frame("A").Frame("B").End(), {"A", "B"}));
  EXPECT_EQ(Current(0), (std::vector<int>{200, 200}));
}

}  // namespace
