/*
 * Checks the layer's window calls against the platform's behaviour: handles and parents, failed
 * creation, geometry and coordinate mapping, showing, enabling and maximising, window longs and
 * texts, focus and capture, scroll bars, cursors, metrics and colours, rectangle helpers and
 * MulDiv, destroyed windows and pending let-gos of the front. Each test creates windows through a
 * MessageLog, which records each message with its window and lets a test answer messages through
 * its handlers map; Matches, Entries and Messages compare what was recorded. Calls from
 * UserInternal.h reach state the public calls do not, such as module cursors, the front stamp and
 * posted activation requests.
 */
#include <gtest/gtest.h>

#include <array>

#include "MessageLog.h"
#include "win32/Errors.h"
#include "win32/UserInternal.h"
#include "win32/UserWindows.h"

using namespace layer::testing;

// Destroying the parent destroys its child with it; GetDlgItem and GetDlgCtrlID map between
// control id 7 and the child both ways.
TEST(Windows, HandlesParentsAndControlIds) {
  MessageLog log;
  HWND parent = log.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = log.Create(WS_CHILD | WS_VISIBLE, parent, {5, 5, 55, 45}, 7);
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_LE(reinterpret_cast<UINT_PTR>(parent), 0xFFFFFFFFu);  // handles fit in 32 bits
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetDlgItem(parent, 7), child);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  ASSERT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
}

TEST(Windows, CreationFailsCleanly) {
  MessageLog log;
  SetLastError(0);
  // An unknown class name fails before any window exists and sets ERROR_CANNOT_FIND_WND_CLASS.
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_EQ(log.Create(WS_CHILD, nullptr), nullptr);  // a child needs a parent

  // A window that refuses WM_CREATE is destroyed and never returned.
  log.handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
  EXPECT_EQ(log.Create("refusing", WS_POPUP), nullptr);
  // A refused WM_CREATE still runs the full teardown: WM_DESTROY and WM_NCDESTROY follow the
  // creation messages.
  EXPECT_TRUE(log.Matches({{"refusing", WM_NCCREATE},
                           {"refusing", WM_NCCALCSIZE},
                           {"refusing", WM_CREATE},
                           {"refusing", WM_DESTROY},
                           {"refusing", WM_NCDESTROY}}));
  // One that refuses WM_NCCREATE hears nothing but WM_NCDESTROY after it.
  log.handlers.clear();
  log.handlers[WM_NCCREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return FALSE; };
  EXPECT_EQ(log.Create("refusing", WS_POPUP), nullptr);
  EXPECT_TRUE(log.Matches({{"refusing", WM_NCCREATE}, {"refusing", WM_NCDESTROY}}));
}

// The child's rectangle {10,20,110,70} is relative to the parent's client area, which starts at
// the screen point (100,50), so its window rectangle starts at (110,70). The border shrinks the
// 100 by 50 window to a 98 by 48 client area, whose origin lies at (111,71) on the screen and
// (11,21) in the parent.
TEST(Windows, GeometryOfParentAndChild) {
  MessageLog log;
  HWND parent = log.Create(WS_POPUP, nullptr, {100, 50, 500, 350});
  HWND child = log.Create(WS_CHILD | WS_BORDER, parent, {10, 20, 110, 70});
  RECT rect;
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 70);
  ASSERT_TRUE(GetClientRect(child, &rect));  // a border takes a pixel on each side
  EXPECT_EQ(rect.right, 98);
  EXPECT_EQ(rect.bottom, 48);
  POINT point{0, 0};
  ClientToScreen(child, &point);
  EXPECT_EQ(point.x, 111);
  EXPECT_EQ(point.y, 71);
  ScreenToClient(parent, &point);
  EXPECT_EQ(point.x, 11);
  EXPECT_EQ(point.y, 21);
  POINT mapped{0, 0};
  MapWindowPoints(child, parent, &mapped, 1);
  EXPECT_EQ(mapped.x, 11);

  log.Clear();
  log.Name(child, "child");
  // Moving to (30,40) at 60 by 50 gives a 58 by 48 client area; WM_MOVE carries the client origin
  // in parent coordinates, (31,41), one pixel inside the border.
  ASSERT_TRUE(MoveWindow(child, 30, 40, 60, 50, TRUE));
  auto size = log.Entries(WM_SIZE).back();
  EXPECT_EQ(LOWORD(size.lParam), 58);
  EXPECT_EQ(HIWORD(size.lParam), 48);
  EXPECT_TRUE(log.Matches({{"child", WM_WINDOWPOSCHANGING},
                           {"child", WM_NCCALCSIZE, kSent | kWParam, TRUE},
                           {"child", WM_WINDOWPOSCHANGED},
                           {"child", WM_MOVE, kSent | kDefault | kLParam, 0, MAKELPARAM(31, 41)},
                           {"child", WM_SIZE, kSent | kDefault}}));

  log.Clear();
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(log.Entries(WM_SIZE).empty());  // nothing changed, nothing resized
}

// A second SW_SHOW sends no further WM_SHOWWINDOW. IsWindowVisible also looks at the parents,
// while the child's WS_VISIBLE style stays set. EnableWindow returns whether the window was
// disabled before, and each of the two changes sends WM_ENABLE. Restoring after maximising returns
// the window to its old rectangle, 10 to 210.
TEST(Windows, ShowEnableAndMaximise) {
  MessageLog log;
  HWND window = log.Create(WS_OVERLAPPEDWINDOW, nullptr, {10, 10, 210, 110});
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));  // the result is the visibility before
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(ShowWindow(window, SW_SHOW));
  EXPECT_EQ(log.Entries(WM_SHOWWINDOW).size(), 1u);

  HWND child = log.Create(WS_CHILD | WS_VISIBLE, window, {0, 0, 10, 10});
  ShowWindow(window, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));  // hidden with its parent
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE);

  EXPECT_FALSE(EnableWindow(window, FALSE));
  EXPECT_FALSE(IsWindowEnabled(window));
  EXPECT_TRUE(EnableWindow(window, TRUE));  // was disabled
  EXPECT_EQ(log.Entries(WM_ENABLE).size(), 2u);

  log.Clear();
  ShowWindow(window, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(window));
  RECT rect;
  GetWindowRect(window, &rect);
  // The frame of a maximised window lies beyond the screen's edges.
  EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(log.Entries(WM_SIZE).back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  ShowWindow(window, SW_RESTORE);
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.right, 210);
}

TEST(Windows, WindowLongsAndTexts) {
  MessageLog log;
  HWND window = log.Create(WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(SetWindowLong(window, GWL_USERDATA, 0x12345678), 0);
  EXPECT_EQ(GetWindowLong(window, GWL_USERDATA), 0x12345678);
  EXPECT_EQ(SetWindowLong(window, 4, 99), 0);  // the class gives 8 extra bytes
  EXPECT_EQ(GetWindowLong(window, 4), 99);
  SetLastError(0);
  EXPECT_EQ(GetWindowLong(window, 6), 0);  // would reach past the extra bytes
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  // A handle that is no window reads as 0.
  EXPECT_EQ(GetWindowLong(reinterpret_cast<HWND>(0x4242), GWL_USERDATA), 0);

  ASSERT_TRUE(SetWindowText(window, "Teile\xFC"));
  char text[4];
  // The text is six bytes; a four-byte buffer takes three of them and the terminator, while
  // GetWindowTextLength counts all six.
  EXPECT_EQ(GetWindowText(window, text, sizeof text), 3);  // cut to the buffer
  EXPECT_STREQ(text, "Tei");
  EXPECT_EQ(GetWindowTextLength(window), 6);
  char name[32];
  GetClassName(window, name, sizeof name);
  EXPECT_STREQ(name, "LoggedWindow");
}

// SetFocus and SetCapture return the window that had focus or capture before. The window losing
// focus gets WM_KILLFOCUS with the new one in wParam before the new one gets WM_SETFOCUS with the
// old one. WM_CAPTURECHANGED goes to the window losing capture with the new one in lParam, and
// ReleaseCapture sends it to the last holder.
TEST(Windows, FocusActivationAndCapture) {
  MessageLog log;
  HWND top = log.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND a = log.Create(WS_CHILD | WS_VISIBLE, top, {0, 0, 10, 10});
  HWND b = log.Create(WS_CHILD | WS_VISIBLE, top, {10, 0, 20, 10});
  EXPECT_EQ(GetActiveWindow(), top);
  SetFocus(a);
  log.Clear();
  EXPECT_EQ(SetFocus(b), a);
  auto kill = log.Entries(WM_KILLFOCUS);
  auto set = log.Entries(WM_SETFOCUS);
  ASSERT_EQ(kill.size(), 1u);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(kill[0].window, a);
  EXPECT_EQ(kill[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(set[0].wParam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(log.Messages(nullptr, {}), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));

  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(SetCapture(b), a);
  ASSERT_EQ(log.Entries(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(log.Entries(WM_CAPTURECHANGED)[0].window, a);
  EXPECT_EQ(log.Entries(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(b));
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(log.Entries(WM_CAPTURECHANGED).back().window, b);

  SetCapture(a);
  DestroyWindow(a);  // a destroyed window gives up focus and capture
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_NE(GetFocus(), a);
}

// Setting a vertical range shows the bar and takes its width from the client area, which sends
// WM_SIZE with the smaller width. Positions are clamped into the range: -5 gives 0, 80 gives 50.
TEST(Windows, ScrollBarsClampTheirPositionAndTakeTheirRoomFromTheClientArea) {
  MessageLog log;
  HWND window = log.Create(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 100});
  log.Clear();
  ASSERT_TRUE(SetScrollRange(window, SB_VERT, 0, 50, TRUE));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  ASSERT_FALSE(log.Entries(WM_SIZE).empty());  // the client area shrank
  EXPECT_EQ(LOWORD(log.Entries(WM_SIZE).back().lParam), 200 - GetSystemMetrics(SM_CXVSCROLL));

  struct Case {
    int pos;
    int expected;
  } cases[] = {{10, 10}, {-5, 0}, {80, 50}};
  for (const Case& c : cases) {
    SetScrollPos(window, SB_VERT, c.pos, TRUE);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), c.expected) << c.pos;
  }
  EXPECT_EQ(SetScrollPos(window, SB_VERT, 20, TRUE), 50);  // the previous position

  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 30, 95, 0};
  // The highest position is nMax - nPage + 1: 99 - 30 + 1 = 70, so the requested 95 becomes 70.
  EXPECT_EQ(SetScrollInfo(window, SB_HORZ, &info, TRUE), 70);  // a page reaches the end at 99
  SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_HORZ, &read));
  EXPECT_EQ(read.nPage, 30u);
  EXPECT_EQ(read.nMax, 99);

  SetScrollRange(window, SB_VERT, 0, 0, TRUE);  // an empty range hides the bar
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
  // The horizontal bar stays after the vertical one is hidden, so the point (10,95), within its
  // height at the bottom, hits it.
  EXPECT_EQ(DefWindowProc(window, WM_NCHITTEST, 0, MAKELPARAM(10, 95)), HTHSCROLL);
  ShowScrollBar(window, SB_BOTH, FALSE);
  GetClientRect(window, &client);
  EXPECT_EQ(client.bottom, 100);
}

// System cursors keep one handle each across loads; an unknown system id gives null. A module's
// cursor loads only after AddModuleCursor has recorded its picture under that id, and CursorOf
// returns that picture for the loaded handle. SetCursor returns the cursor it replaces.
TEST(Windows, CursorsOfTheSystemAndOfAModule) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  EXPECT_NE(LoadCursor(nullptr, IDC_WAIT), arrow);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1234)), nullptr);

  auto module = reinterpret_cast<HINSTANCE>(0x5000);
  EXPECT_EQ(LoadCursor(module, MAKEINTRESOURCE(103)), nullptr);
  layer::CursorPicture zoom;
  zoom.hotX = 7;
  layer::AddModuleCursor(module, 103, zoom);
  HCURSOR loaded = LoadCursor(module, MAKEINTRESOURCE(103));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(layer::CursorOf(loaded)->hotX, 7);

  SetCursor(arrow);
  EXPECT_EQ(SetCursor(loaded), arrow);
  EXPECT_EQ(GetCursor(), loaded);
}

TEST(Windows, MetricsAndColoursOfTheClassicScheme) {
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  // An index past the known colours gives 0.
  EXPECT_EQ(GetSysColor(99), 0u);
}

TEST(Rectangles, ArithmeticAndMulDiv) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
  // IntersectRect returns false and leaves out empty for rectangles that do not meet; PtInRect
  // excludes the right and bottom edges.
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE(EqualRect(&out, std::array<RECT, 1>{RECT{5, 5, 10, 10}}.data()));
  RECT far{30, 30, 40, 40};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&out));
  UnionRect(&out, &a, &far);
  EXPECT_EQ(out.right, 40);
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));  // right and bottom are outside

  struct Case {
    int number, numerator, denominator, expected;
  } cases[] = {{10, 1, 3, 3}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 3, -2, -11}, {1, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected) << c.number << "*" << c.numerator << "/" << c.denominator;
}

// A window asked for again and again (each message sent asks for it) is gone
// the moment it is destroyed, for the thread that asked last too; windows
// made since are found, and others' messages still reach them.
TEST(Windows, ADestroyedWindowIsGoneForTheThreadThatAskedForItLast) {
  MessageLog log;
  HWND first = log.Create(WS_POPUP);
  HWND second = log.Create(WS_POPUP);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Three sends make the first window the one this thread asked for last before it is destroyed.
  for (int i = 0; i < 3; ++i) SendMessage(first, WM_NULL, 0, 0);
  ASSERT_TRUE(DestroyWindow(first));
  EXPECT_FALSE(IsWindow(first));
  SetLastError(0);
  EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  log.handlers[WM_USER] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 42; };
  // The second window and one created after the destruction still run the handler and return 42.
  EXPECT_EQ(SendMessage(second, WM_USER, 0, 0), 42);
  HWND third = log.Create(WS_POPUP);
  EXPECT_TRUE(IsWindow(third));
  EXPECT_EQ(SendMessage(third, WM_USER, 0, 0), 42);
  DestroyWindow(second);
  DestroyWindow(third);
}

// The desktop's word that the program lost the front comes as a request
// carried out later: by then the program may have brought its window to
// the front again, and the desktop's word on that is still to come, or the
// desktop may have given the program the keyboard again already (it
// flickers as a window of the program closes). Only a let-go that nothing
// overtook takes the activation away.
TEST(Windows, ALetGoOvertakenByABringToFrontKeepsTheWindowActive) {
  // kBroughtToFront brings the window to the front after the request is posted;
  // kDesktopGaveTheKeyboard moves the front stamp on as the desktop giving the keyboard back
  // would.
  enum class Then { kNothing, kBroughtToFront, kDesktopGaveTheKeyboard };
  const struct {
    const char* name;
    bool stamped;
    Then then;
    bool staysActive;
  } cases[] = {
      {"the desktop's let-go", true, Then::kNothing, false},
      {"the desktop's let-go, then brought to the front", true, Then::kBroughtToFront, true},
      {"the desktop's let-go, then its keyboard given again", true, Then::kDesktopGaveTheKeyboard, true},
      {"an unconditional let-go, then brought to the front", false, Then::kBroughtToFront, false},
      {"an unconditional let-go, then the desktop's keyboard", false, Then::kDesktopGaveTheKeyboard, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLog log;
    HWND top = log.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), top);
    // The request asks to deactivate (FALSE). A stamped one carries the current FrontStamp and is
    // dropped if anything moved the front on before it is carried out; one posted without the
    // stamp deactivates whatever happened meanwhile.
    layer::PostRequest(top, layer::kActivationRequest, FALSE, c.stamped ? layer::FrontStamp() : 0);
    if (c.then == Then::kBroughtToFront) EXPECT_TRUE(SetForegroundWindow(top));
    if (c.then == Then::kDesktopGaveTheKeyboard) layer::MoveFrontStampOn();
    // Pumping carries out the request only now, after the case's step has run.
    log.Pump();
    EXPECT_EQ(GetActiveWindow() == top, c.staysActive);
    // Each case gets a fresh window, so the next starts with a new active one.
    DestroyWindow(top);
  }
}
