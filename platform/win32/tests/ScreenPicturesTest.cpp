// What the screen is given of a top-level window after a change: the picture
// equals the window composed whole, whatever changed; a change of a few
// pixels inside a child is handed over as those pixels of the same picture,
// a window moved or hidden as a new picture.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "MessageLog.h"
#include "testing/ScreenStandIn.h"
#include "win32/Gdi.h"
#include "win32/UserMessages.h"
#include "win32/UserWindow.h"
#include "win32/UserWindowTable.h"
#include "win32/WindowHost.h"

using namespace layer::testing;

namespace {

void Fill(HWND window, RECT area, COLORREF colour) {
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  ReleaseDC(window, dc);
}

// A frame's time after the last picture, everything waiting is painted and shown.
void Show() {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  layer::PumpUntilIdle();
  layer::PresentWindows();
}

// A frame with a list-like child that has a scroll bar, a child beside it
// and one over both.
struct Frame {
  Frame() {
    frame = log.Create("frame", WS_POPUP | WS_VISIBLE, nullptr, {50, 50, 350, 250});
    list = log.Create("list", WS_CHILD | WS_VISIBLE | WS_VSCROLL, frame, {10, 10, 210, 170}, 1);
    side = log.Create("side", WS_CHILD | WS_VISIBLE, frame, {220, 10, 290, 170}, 2);
    over = log.Create("over", WS_CHILD | WS_VISIBLE, frame, {190, 150, 240, 190}, 3);
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 10, 0, 0};
    SetScrollInfo(list, SB_VERT, &info, TRUE);
    Show();  // the windows' first paints, before what they show is drawn
    Fill(frame, RECT{0, 0, 300, 200}, RGB(200, 200, 200));
    for (int row = 0; row < 8; ++row) Fill(list, RECT{0, row * 20, 200, row * 20 + 20}, RGB(row * 30, 100, 255 - row * 30));
    Fill(side, RECT{0, 0, 70, 160}, RGB(0, 160, 0));
    Fill(over, RECT{0, 0, 50, 40}, RGB(255, 255, 0));
  }
  ~Frame() { DestroyWindow(frame); }

  MessageLog log;
  HWND frame, list, side, over;
};

struct Change {
  std::string name;
  std::function<void(Frame&)> make;
  bool samePicture;   // handed over as parts of the picture given before
  RECT mostChanged;   // the parts then lie within this, in the frame's pixels
};

class ScreenPictures : public testing::TestWithParam<Change> {};

TEST_P(ScreenPictures, ThePictureShownEqualsTheWindowComposedWhole) {
  ScreenStandIn<PictureKeepingHost> screen;
  Frame frame;
  Show();
  ASSERT_TRUE(screen.host.picture);
  // Held, so that a new picture cannot be made where the old one lay and
  // pass for it.
  const std::shared_ptr<const layer::Surface> before = screen.host.picture;

  GetParam().make(frame);
  Show();

  ASSERT_TRUE(screen.host.picture);
  EXPECT_TRUE(SamePixels(*screen.host.picture, layer::ComposeWindow(*layer::Windows().Find(frame.frame))));
  EXPECT_EQ(screen.host.picture == before, GetParam().samePicture);
  const RECT box = screen.host.parts.Box();
  RECT within;
  UnionRect(&within, &box, &GetParam().mostChanged);
  EXPECT_TRUE(EqualRect(&within, &GetParam().mostChanged))
      << "changed " << box.left << "," << box.top << " - " << box.right << "," << box.bottom;
}

const RECT kWholeFrame{0, 0, 300, 200};
const RECT kListClient{10, 10, 210 - GetSystemMetrics(SM_CXVSCROLL), 170};  // the list less its scroll bar

INSTANTIATE_TEST_SUITE_P(
    Changes, ScreenPictures,
    testing::Values(
        // A context that a window gets at any time may draw on all its client area.
        Change{"AChildDrawsACorner", [](Frame& f) { Fill(f.list, RECT{5, 5, 25, 15}, RGB(255, 0, 0)); }, true,
               kListClient},
        Change{"AChildDrawsUnderTheOneOverIt", [](Frame& f) { Fill(f.list, RECT{150, 130, 200, 160}, RGB(0, 0, 0)); },
               true, kListClient},
        Change{"AChildPaintsAPartThatWaits",
               [](Frame& f) {
                 const RECT part{5, 5, 25, 15};
                 InvalidateRect(f.list, &part, TRUE);
               },
               true, RECT{15, 15, 35, 25}},
        Change{"AChildsRowsScrollUp",
               [](Frame& f) {
                 RECT rows{0, 20, 200, 160};
                 ScrollWindowEx(f.list, 0, -20, &rows, &rows, nullptr, nullptr, 0);
               },
               true, RECT{10, 30, 210, 170}},
        Change{"AScrollBarMovesItsThumb",
               [](Frame& f) { SetScrollPos(f.list, SB_VERT, 60, TRUE); }, true, RECT{10, 10, 210, 170}},
        Change{"AChildMoves",
               [](Frame& f) { SetWindowPos(f.side, nullptr, 230, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, false,
               kWholeFrame},
        Change{"AChildIsHidden", [](Frame& f) { ShowWindow(f.over, SW_HIDE); }, false, kWholeFrame},
        Change{"AHiddenChildDrawsAndIsShown",
               [](Frame& f) {
                 ShowWindow(f.over, SW_HIDE);
                 Show();
                 Fill(f.over, RECT{0, 0, 50, 40}, RGB(0, 255, 255));
                 ShowWindow(f.over, SW_SHOW);
               },
               false, kWholeFrame}),
    [](const testing::TestParamInfo<Change>& info) { return info.param.name; });

}  // namespace
