// How often a thread's message loop turns to the screen: a window that
// changes again and again is shown once a frame, its last picture included,
// and a loop that looks for messages without waiting asks the screen for
// news at most once a millisecond.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "MessageLog.h"
#include "testing/ScreenStandIn.h"
#include "win32/Clock.h"
#include "win32/Gdi.h"
#include "win32/ScreenBackend.h"
#include "win32/UserMessages.h"
#include "win32/WindowHost.h"

using namespace layer::testing;

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kFrame = 15;  // milliseconds

// Counts what the loop asks of the screen and keeps the last picture shown.
class CountingHost : public PictureKeepingHost {
 public:
  bool ProcessEvents(DWORD wait) override {
    ++asked;
    if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  }
  void Present(HWND window, std::shared_ptr<const layer::Surface> given, const layer::UpdateRegion& changed) override {
    ++shown;
    shownAt = GetTickCount();
    lastCorner = given->Row(0)[0];
    PictureKeepingHost::Present(window, std::move(given), changed);
  }
  int asked = 0;
  int shown = 0;
  DWORD shownAt = 0;  // the layer's tick count when it was last shown
  std::uint32_t lastCorner = 0;
};

using StandIn = ScreenStandIn<CountingHost>;

void LookForMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void Paint(HWND window, COLORREF colour) {
  HDC dc = GetDC(window);
  RECT all{0, 0, 50, 50};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(window, dc);
}

}  // namespace

// Frames pass on the test's clock, however long the machine takes between
// two looks at the queue.
TEST(ScreenPacing, AWindowThatChangesAgainWithinAFrameIsShownWhenTheFrameIsOver) {
  layer::ManualClock clock;
  layer::ScopedClock testClock(clock);
  StandIn screen;
  MessageLog log;
  HWND window = log.Create("paced", WS_POPUP | WS_VISIBLE, nullptr, {10, 10, 60, 60});
  LookForMessages();
  Paint(window, RGB(255, 0, 0));
  clock.Advance(kFrame);
  LookForMessages();
  const int shownAfterFirstChange = screen.host.shown;
  ASSERT_GE(shownAfterFirstChange, 1);
  EXPECT_EQ(screen.host.lastCorner, 0xFFFF0000u);
  EXPECT_EQ(layer::MillisecondsToDuePresent(), INFINITE);

  Paint(window, RGB(0, 0, 255));
  clock.Advance(kFrame - 5);
  LookForMessages();
  EXPECT_EQ(screen.host.shown, shownAfterFirstChange) << "shown again within the frame";
  EXPECT_EQ(layer::MillisecondsToDuePresent(), 5u);

  // A loop that waits for input wakes for it when the frame is over, before
  // the timer it waits for: the last picture reaches the screen then.
  const DWORD frameOver = GetTickCount() + 5;
  SetTimer(window, 1, 100, nullptr);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  KillTimer(window, 1);
  EXPECT_EQ(screen.host.shown, shownAfterFirstChange + 1);
  EXPECT_EQ(screen.host.shownAt, frameOver);
  EXPECT_EQ(screen.host.lastCorner, 0xFF0000FFu);
  EXPECT_EQ(layer::MillisecondsToDuePresent(), INFINITE);
  DestroyWindow(window);
}

TEST(ScreenPacing, ALoopThatNeverWaitsAsksTheScreenAtMostOnceAMillisecond) {
  StandIn screen;
  const auto start = Clock::now();
  MSG msg;
  for (int i = 0; i < 20000; ++i) PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_GE(screen.host.asked, 1);
  EXPECT_LE(screen.host.asked, elapsed + 1);
}
