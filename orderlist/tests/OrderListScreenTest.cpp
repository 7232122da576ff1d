// What the screen shows of the order list while lines are deleted, added
// and scrolled: the picture it was given equals the frame composed whole,
// though a change inside the list reaches it as the changed parts only.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProtocolFixture.h"
#include "orderlist/CMainFrame.h"
#include "orderlist/CProtocolView.h"
#include "testing/ScreenStandIn.h"
#include "win32/Clock.h"
#include "win32/UserMessages.h"
#include "win32/UserWindow.h"
#include "win32/UserWindowTable.h"

namespace {

using layer::testing::PictureKeepingHost;
using layer::testing::SamePixels;
using layer::testing::ScreenStandIn;
using protocol_testing::Line;
using protocol_testing::ProtocolProgramTest;

constexpr int kLines = 300;

// A frame's time after the last picture (on the test's clock), every waiting
// paint is done and shown.
void Show() {
  // The pause comes before the pump, and the pump before presenting, so the picture handed to the
  // host includes every paint that the pending messages caused.
  Sleep(20);
  layer::PumpUntilIdle();
  layer::PresentWindows();
}

// The name becomes the test's suffix through the naming lambda at the end of the instantiation, so
// it must be a valid googletest name: letters, digits and underscores only, with no spaces.
struct Change {
  std::string name;
  std::function<void(CProtocolView&)> make;
};

// Each Change runs as its own test, so each one starts a fresh program with its own 300 lines.
class OrderListScreen : public ProtocolProgramTest, public ::testing::WithParamInterface<Change> {};

TEST_P(OrderListScreen, ThePictureShownIsTheFrameComposedWhole) {
  // Any question box the program shows during the run is answered Yes, so a prompt cannot stop the
  // test halfway.
  m_answer = IDYES;
  ScreenStandIn<PictureKeepingHost> screen;
  ASSERT_TRUE(StartProgram()) << Log();
  CMainFrame* frame = Frame();
  frame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
  CProtocolView& view = *frame->View();
  for (int i = 0; i < kLines; ++i) {
    const std::string part = "P" + std::to_string(i);
    // Every third line (i = 0, 3, 6, ...) gets quantity "1,5" and the rest get "2". The price 100
    // + i gives each of the 300 lines a price of its own, and all use VAT group 0.
    OrderItem item = Line(part.c_str(), i % 3 ? "2" : "1,5", "Sechskantschraube M10", 100 + i, 0);
    view.AddOrderLines(nullptr, &item, 0);
  }
  // Totals are brought up to date once, after all 300 lines have been added.
  view.UpdateTotals();
  view.SetCurrentItem(kLines / 2);
  view.m_list.MakeRecordVisible(kLines / 2, FALSE);
  view.m_list.SelectRecord(kLines / 2, 1);
  Show();
  // The surface object is kept as well as its pixels. If the host still holds this same object
  // after the change, the change was applied to it in place as parts rather than replaced by a new
  // whole picture.
  const layer::Surface* before = screen.host.picture.get();
  ASSERT_NE(before, nullptr);

  GetParam().make(view);
  Show();

  ASSERT_TRUE(screen.host.picture);
  EXPECT_EQ(screen.host.picture.get(), before) << "the change was not handed over as parts";
  // The frame's window is composed again from scratch, and the parts-updated picture must match it
  // pixel for pixel.
  EXPECT_TRUE(SamePixels(*screen.host.picture, layer::ComposeWindow(*layer::Windows().Find(frame->GetSafeHwnd()))));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OrderListScreen,
    ::testing::Values(Change{"DeletingALineInSight", [](CProtocolView& view) { view.DeleteCurrentLine(); }},
                      Change{"DeletingTwoLinesInARow",
                             [](CProtocolView& view) {
                               view.DeleteCurrentLine();
                               // The first deletion is presented before the second is made, so the
                               // second arrives as a separate change on top of an already updated
                               // picture.
                               Show();
                               view.DeleteCurrentLine();
                             }},
                      Change{"AddingALineAtTheEnd",
                             [](CProtocolView& view) {
                               OrderItem item = Line("4711-0815", "3", "Zylinderkopfdichtung", 4250, 0);
                               view.AddOrderLines(nullptr, &item, 0);
                             }},
                      Change{"ScrollingAPageDown",
                             [](CProtocolView& view) { view.m_list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0); }},
                      Change{"ScrollingALineUp",
                             [](CProtocolView& view) { view.m_list.SendMessage(WM_VSCROLL, SB_LINEUP, 0); }},
                      Change{"DeletingTheLastLine",
                             [](CProtocolView& view) {
                               // With 300 lines the last index is 299. It is made current and
                               // scrolled into view, then presented, so the deletion removes the
                               // bottom line while the list is scrolled to its end.
                               view.SetCurrentItem(view.GetItemCount() - 1);
                               view.m_list.MakeRecordVisible(view.GetItemCount() - 1, FALSE);
                               Show();
                               view.DeleteCurrentLine();
                             }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

}  // namespace
