// Qt's screens as the layer's: on the offscreen platform given three screens
// (ThreeScreens.json: a primary one, one right and one left of it), each is
// a screen of the desktop, and a window placed on one is shown there. Run
// with one screen only, the cases have nothing to look at and are skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "ipc/CrossProcessWindows.h"
#include "testing/PumpUntil.h"
#include "win32/CrossProcess.h"
#include "win32/Gdi.h"
#include "win32/Monitors.h"
#include "win32/Process.h"
#include "win32/SystemParameters.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

RECT RectOf(const QRect& rect) {
  return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

BOOL CALLBACK Collect(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
  return TRUE;
}

class OffscreenScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // What brings the screen into play starts Qt.
    GetSystemMetrics(SM_CXSCREEN);
    if (QGuiApplication::screens().size() != 3) GTEST_SKIP() << "the offscreen platform has not the three screens";
  }

  static MONITORINFO InfoOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetMonitorInfo(monitor, &info));
    return info;
  }

  // A frame at a place, shown as the command says.
  static HWND MakeFrame(RECT place, int show = SW_SHOW) {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = DefWindowProc;
    frameClass.lpszClassName = "ScreensTestFrame";
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&frameClass);
    HWND window = CreateWindowEx(0, "ScreensTestFrame", "Bildschirme", WS_OVERLAPPEDWINDOW, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, nullptr, nullptr, nullptr,
                                 nullptr);
    ShowWindow(window, show);
    layer::PumpUntilIdle();
    return window;
  }

  // Expects that a widget comes to show a window's pixels from a point of
  // the window on: along its top row and down its left column, where the
  // frame and the caption change colour. The window's new picture reaches
  // the widget a moment after the window drew it.
  static void ExpectShowsTheWindowFrom(HWND window, QWidget& widget, POINT from, const char* what) {
    int differing = 0;
    layer::testing::PumpUntil([&] {
      differing = DifferingFrom(window, widget, from);
      return differing == 0;
    });
    EXPECT_EQ(differing, 0) << what << ": the widget's top row and left column are not the window's from " << from.x
                            << "," << from.y;
  }
  // How many pixels of the top row and the left column differ.
  static int DifferingFrom(HWND window, QWidget& widget, POINT from) {
    const QImage shown = widget.grab().toImage();
    HDC dc = GetWindowDC(window);
    int differing = 0;
    for (int i = 0; i < 40; ++i) {
      for (const POINT at : {POINT{i, 0}, POINT{0, i}}) {
        const COLORREF drawn = GetPixel(dc, from.x + at.x, from.y + at.y);
        const QRgb seen = shown.pixel(at.x, at.y);
        if (qRed(seen) != GetRValue(drawn) || qGreen(seen) != GetGValue(drawn) || qBlue(seen) != GetBValue(drawn))
          ++differing;
      }
    }
    ReleaseDC(window, dc);
    return differing;
  }

  static QWidget* WidgetTitled(const char* title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle() == title) return widget;
    return nullptr;
  }
};

TEST_F(OffscreenScreens, QtsScreensAreTheDesktopsScreensThePrimaryOneFirst) {
  std::vector<HMONITOR> monitors;
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&monitors)));
  ASSERT_EQ(monitors.size(), 3u);
  const MONITORINFO primary = InfoOf(monitors[0]);
  EXPECT_EQ(primary.dwFlags, MONITORINFOF_PRIMARY);
  const RECT primaryScreen = RectOf(QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(EqualRect(&primary.rcMonitor, &primaryScreen));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  RECT workArea{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
  EXPECT_TRUE(EqualRect(&primary.rcWork, &workArea));

  std::vector<RECT> others;
  for (std::size_t i = 1; i < monitors.size(); ++i) {
    const MONITORINFO info = InfoOf(monitors[i]);
    EXPECT_EQ(info.dwFlags, 0u);
    others.push_back(info.rcMonitor);
  }
  const RECT right{1024, 0, 2304, 1024}, left{-800, 100, 0, 700};
  EXPECT_TRUE(EqualRect(&others[0], &right));
  EXPECT_TRUE(EqualRect(&others[1], &left));
  for (QScreen* screen : QGuiApplication::screens()) {
    const RECT whole = RectOf(screen->geometry());
    const RECT work = RectOf(screen->availableGeometry());
    const MONITORINFO info = InfoOf(MonitorFromRect(&whole, MONITOR_DEFAULTTONULL));
    EXPECT_TRUE(EqualRect(&info.rcMonitor, &whole)) << screen->name().toStdString();
    EXPECT_TRUE(EqualRect(&info.rcWork, &work)) << screen->name().toStdString();
  }
}

// A window on the right or the left screen is shown on that screen, and
// maximised there it fills that screen and shows nothing on another: the
// program has it where the platform puts a maximised window, its frame
// beyond the screen's edges, and the desktop shows the part on the screen,
// from the window's pixel at the screen's corner on.
TEST_F(OffscreenScreens, AWindowOnAnotherScreenIsShownThereAndMaximisedFillsIt) {
  struct Case {
    const char* name;
    RECT place;
    RECT screen;
  } cases[] = {{"right", {1500, 200, 1900, 500}, {1024, 0, 2304, 1024}},
               {"left", {-700, 200, -300, 500}, {-800, 100, 0, 700}}};
  for (const Case& c : cases) {
    HWND window = MakeFrame(c.place);
    QWidget* widget = WidgetTitled("Bildschirme");
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->geometry(), QRect(c.place.left, c.place.top, 400, 300)) << c.name;
    ASSERT_NE(widget->screen(), nullptr) << c.name;
    const RECT shownOn = RectOf(widget->screen()->geometry());
    EXPECT_TRUE(EqualRect(&shownOn, &c.screen)) << c.name;
    const MONITORINFO info = InfoOf(MonitorFromWindow(window, MONITOR_DEFAULTTONULL));
    EXPECT_TRUE(EqualRect(&info.rcMonitor, &c.screen)) << c.name;

    ShowWindow(window, SW_MAXIMIZE);
    layer::PumpUntilIdle();
    RECT maximised{};
    GetWindowRect(window, &maximised);
    RECT inside{};
    IntersectRect(&inside, &maximised, &c.screen);
    EXPECT_TRUE(EqualRect(&inside, &c.screen)) << c.name << " maximised at " << maximised.left << "," << maximised.top;
    const int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_TRUE(maximised.left == c.screen.left - frame && maximised.right == c.screen.right + frame)
        << c.name << " maximised at " << maximised.left << " - " << maximised.right;
    EXPECT_EQ(widget->geometry(), QRect(c.screen.left, c.screen.top, c.screen.right - c.screen.left,
                                        c.screen.bottom - c.screen.top))
        << c.name;
    ExpectShowsTheWindowFrom(window, *widget, POINT{c.screen.left - maximised.left, c.screen.top - maximised.top},
                             c.name);
    DestroyWindow(window);
    layer::PumpUntilIdle();
  }
}

// A program that shows a window opens the windows it gives no place of
// their own and no owner on the screen of its front window, where the person
// works with it: its active window; while none is active, its topmost shown
// one, a minimised one not counted. So a window shown at once, one made
// hidden before and shown now, and one centred without an owner. While the
// program shows no window they open on the primary screen, as nothing
// started this program.
TEST_F(OffscreenScreens, AProgramOpensItsWindowsWithoutAPlaceOnTheScreenOfItsFrontWindow) {
  const RECT primary{0, 0, 1024, 768}, right{1024, 0, 2304, 1024}, left{-800, 100, 0, 700};
  constexpr RECT kOnTheRight{1500, 200, 1900, 500}, kOnTheLeft{-700, 200, -300, 500};
  struct Shown {
    RECT place;
    int command;
  };
  struct Case {
    const char* name;
    std::vector<Shown> frames;  // shown in turn, the last on top
    RECT screen;
  } cases[] = {
      {"the active window under one on another screen", {{kOnTheRight, SW_SHOW}, {kOnTheLeft, SW_SHOWNA}}, right},
      {"none active, the topmost shown one", {{kOnTheRight, SW_SHOWNA}, {kOnTheLeft, SW_SHOWNA}}, left},
      {"none active, the topmost minimised", {{kOnTheRight, SW_SHOWNA}, {kOnTheLeft, SW_SHOWMINNOACTIVE}}, right},
      {"no window shown", {}, primary}};
  constexpr SIZE kSize{300, 200};
  auto expectAtTheDefaultPlace = [&](HWND window, const Case& c, const char* what) {
    RECT place{};
    GetWindowRect(window, &place);
    const RECT expected{c.screen.left + 24, c.screen.top + 24, c.screen.left + 24 + kSize.cx,
                        c.screen.top + 24 + kSize.cy};
    EXPECT_TRUE(EqualRect(&place, &expected)) << c.name << ", " << what << ": at " << place.left << "," << place.top
                                              << " - " << place.right << "," << place.bottom;
  };
  for (const Case& c : cases) {
    // Made while the program showed nothing.
    HWND later = CreateWindowEx(0, "ScreensTestFrame", "Danach", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, kSize.cx,
                                kSize.cy, nullptr, nullptr, nullptr, nullptr);
    std::vector<HWND> frames;
    for (const Shown& frame : c.frames) frames.push_back(MakeFrame(frame.place, frame.command));
    const bool oneActive = std::ranges::any_of(c.frames, [](const Shown& frame) { return frame.command == SW_SHOW; });
    ASSERT_EQ(GetForegroundWindow() != nullptr, oneActive) << c.name;

    // Each without taking the activation, but the last.
    ShowWindow(later, SW_SHOWNA);
    expectAtTheDefaultPlace(later, c, "made hidden before");
    DestroyWindow(later);
    const RECT area = layer::CentringArea(nullptr);
    EXPECT_TRUE(EqualRect(&area, &c.screen)) << c.name << ", centred without an owner in " << area.left << ","
                                             << area.top << " - " << area.right << "," << area.bottom;
    HWND atOnce = CreateWindowEx(0, "ScreensTestFrame", "Gleich", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                                 kSize.cx, kSize.cy, nullptr, nullptr, nullptr, nullptr);
    layer::PumpUntilIdle();
    expectAtTheDefaultPlace(atOnce, c, "shown at once");
    QWidget* widget = WidgetTitled("Gleich");
    ASSERT_TRUE(widget && widget->screen()) << c.name;
    const RECT shownOn = RectOf(widget->screen()->geometry());
    EXPECT_TRUE(EqualRect(&shownOn, &c.screen)) << c.name << ": Qt shows the window on another screen";
    DestroyWindow(atOnce);
    for (HWND frame : frames) DestroyWindow(frame);
    layer::PumpUntilIdle();
  }
}

// A program started from a window opens the windows it gives no place of
// their own on the screen of that window while it shows none of its own, as
// a program started on the platform opens on the screen it was started
// from: a window shown at once where the starter's window was then; one made
// hidden at the start where the starter's window is when it first shows (the
// order list, made at the viewer's start and shown when asked for, while its
// program shows nothing); one centred without an owner likewise. Once it
// shows windows, the next opens where they are, wherever the starter's
// window went.
TEST_F(OffscreenScreens, AStartedProgramOpensItsWindowsOnTheScreenOfItsStartersWindow) {
  ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
  HWND starter = MakeFrame(RECT{-700, 200, -300, 500});  // on the left screen
  ASSERT_NE(starter, nullptr);
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  char line[] = "C:\\VARNO4\\LAYER_SCREEN_PEER.EXE";
  ASSERT_TRUE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  // This program answers the other's questions about its window while it waits.
  using layer::testing::PumpUntil;
  auto shown = [](const char* title) {
    HWND window = FindWindow("ScreenPeer", title);
    return window && IsWindowVisible(window) ? window : nullptr;
  };
  auto placeOf = [](HWND window) {
    RECT place{};
    EXPECT_TRUE(GetWindowRect(window, &place));
    return place;
  };
  auto expectAt = [](const RECT& place, POINT corner, SIZE size, const char* what) {
    EXPECT_TRUE(place.left == corner.x && place.top == corner.y && place.right - place.left == size.cx &&
                place.bottom - place.top == size.cy)
        << what << " at " << place.left << "," << place.top << " - " << place.right << "," << place.bottom;
  };

  ASSERT_TRUE(PumpUntil([&] { return shown("Gleich") != nullptr; })) << "the started program shows no window";
  const HWND atOnce = shown("Gleich");
  expectAt(placeOf(atOnce), POINT{-800 + 24, 100 + 24}, SIZE{300, 200}, "the window shown at once");

  // The started program hides its window, and the starter's window goes to
  // the right screen before the other windows show.
  ShowWindow(atOnce, SW_HIDE);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(atOnce); })) << "the started program's window stays";
  SetWindowPos(starter, nullptr, 1500, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  layer::PumpUntilIdle();
  const HWND later = FindWindow("ScreenPeer", "Danach");
  ASSERT_NE(later, nullptr);
  ASSERT_TRUE(PostMessage(later, WM_APP, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return shown("Danach") && shown("Mitte"); })) << "the started program showed no more";
  expectAt(placeOf(later), POINT{1024 + 24, 0 + 24}, SIZE{300, 200}, "the window made hidden at the start");
  expectAt(placeOf(shown("Mitte")), POINT{1024 + (1280 - 200) / 2, (1024 - 100) / 2}, SIZE{200, 100},
           "the window centred without owner");

  // Back on the left screen, the starter's window no longer says where.
  SetWindowPos(starter, nullptr, -700, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  layer::PumpUntilIdle();
  ASSERT_TRUE(PostMessage(later, WM_APP + 1, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return shown("Dazu") != nullptr; })) << "the started program showed no more";
  expectAt(placeOf(shown("Dazu")), POINT{1024 + 24, 0 + 24}, SIZE{300, 200}, "the window opened beside the others");

  PostMessage(atOnce, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  DestroyWindow(starter);
  layer::PumpUntilIdle();
}

}  // namespace
