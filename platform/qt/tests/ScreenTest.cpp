#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QImage>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "qt/IconImage.h"
#include "qt/Screenshot.h"
#include "qt/UserInput.h"
#include "testing/HeldMemory.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/MessageBox.h"
#include "win32/SystemParameters.h"
#include "win32/UserMessages.h"
#include "win32/CrossProcess.h"
#include "win32/UserWindows.h"

namespace {

std::vector<MSG> received;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_KEYDOWN || message == WM_CHAR ||
      message == WM_PAINT || message == WM_VSCROLL || message == WM_SYSKEYDOWN || message == WM_SYSCHAR)
    received.push_back(MSG{window, message, wParam, lParam, 0, {}});
  if (message == WM_SYSCHAR) return 0;  // no menu to open
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT box{10, 10, 30, 30};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

struct ScreenWindow {
  HWND window = nullptr;
  ScreenWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Recorder;
    windowClass.lpszClassName = "ScreenTestWindow";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&windowClass);
    window = CreateWindowEx(0, "ScreenTestWindow", "Screen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 160, 120,
                            nullptr, nullptr, nullptr, nullptr);
    layer::PumpUntilIdle();
    received.clear();
  }
  ~ScreenWindow() {
    DestroyWindow(window);
    layer::PumpUntilIdle();
  }
  QWidget* Widget() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle() == "Screen") return widget;
    return nullptr;
  }
  // Where a point of the client area lies on the widget, which shows the whole window.
  QPointF OnWidget(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(window, &point);
    RECT rect;
    GetWindowRect(window, &rect);
    return QPointF(point.x - rect.left, point.y - rect.top);
  }
};

}  // namespace

TEST(Screen, ATopLevelWindowIsShownAndPaintedOffscreen) {
  ScreenWindow screen;
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->geometry(), QRect(40, 30, 160, 120));
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);  // the offscreen screen's size

  layer::testing::TempFolder folder;
  std::string path = folder.Path() + "/screen.png";
  ASSERT_TRUE(layer::SaveWindowPng(screen.window, path));
  QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), QSize(160, 120));
  QPoint painted = screen.OnWidget(15, 15).toPoint();
  QPoint erased = screen.OnWidget(100, 80).toPoint();
  EXPECT_EQ(shot.pixel(painted) & 0xFFFFFF, 0u);         // painted black by WM_PAINT
  EXPECT_EQ(shot.pixel(erased) & 0xFFFFFF, 0xFFFFFFu);  // erased with the class brush
  // The window has no frame of Qt's: its own caption and frame are on its canvas.
  EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_NE(shot.pixel(80, 10) & 0xFFFFFF, 0xFFFFFFu);  // the caption
  EXPECT_EQ(shot.pixel(0, 60) & 0xFFFFFF, GetSysColor(COLOR_3DLIGHT) & 0xFFFFFF);  // the frame's outer line
}

// Windows are placed in what the screen leaves beside the desktop's panels;
// the offscreen screen has none, so that is all of it.
TEST(Screen, TheWorkAreaIsTheScreensAvailableGeometry) {
  ScreenWindow screen;
  RECT area{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(area.left, available.left());
  EXPECT_EQ(area.top, available.top());
  EXPECT_EQ(area.right - area.left, available.width());
  EXPECT_EQ(area.bottom - area.top, available.height());
  const RECT whole{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(area.left == whole.left && area.top == whole.top && area.right == whole.right &&
              area.bottom == whole.bottom)
      << "offscreen work area " << area.left << "," << area.top << "-" << area.right << "," << area.bottom;
}

TEST(Screen, MouseAndKeysBecomeQueuedMessagesWithKeyStates) {
  ScreenWindow screen;
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  QPointF at = screen.OnWidget(25, 35), next = screen.OnWidget(26, 36);
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
  QApplication::sendEvent(widget, &move);
  QMouseEvent press(QEvent::MouseButtonPress, next, widget->mapToGlobal(next), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(widget, &key);
  QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("\xC3\xA4"));
  QApplication::sendEvent(widget, &umlaut);
  EXPECT_TRUE(received.empty());  // nothing is handled before the loop takes it
  layer::PumpUntilIdle();

  std::vector<UINT> order;
  for (const MSG& msg : received) order.push_back(msg.message);
  // Each key's character comes right after it, in Windows-1252.
  EXPECT_EQ(order, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR}));
  ASSERT_EQ(received.size(), 6u);
  EXPECT_EQ(received[5].wParam, 0xE4u);
  EXPECT_EQ(GET_X_LPARAM(received[0].lParam), 25);
  EXPECT_EQ(GET_Y_LPARAM(received[0].lParam), 35);
  EXPECT_EQ(received[0].wParam, static_cast<WPARAM>(MK_SHIFT));
  EXPECT_EQ(received[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(received[2].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(received[3].wParam, static_cast<WPARAM>('a'));

  QMouseEvent release(QEvent::MouseButtonRelease, next, widget->mapToGlobal(next), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
  layer::PumpUntilIdle();
}

// A desktop that placed a window on its own may give the pointer's place
// over it in a frame of its own (XWayland does so for a dialog weston
// placed): the input reaches the window at its place in the window, and the
// pointer keeps the place on the screen it had, until the desktop's place
// and the window's agree again.
TEST(Screen, APointerPlaceInAFrameOfTheDesktopsOwnLeavesThePointerWhereItWas) {
  ScreenWindow screen;
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  const QPointF resting = screen.OnWidget(25, 35), inTheWindow = screen.OnWidget(60, 50);
  QMouseEvent told(QEvent::MouseMove, resting, widget->mapToGlobal(resting), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &told);
  layer::PumpUntilIdle();
  POINT before{};
  GetCursorPos(&before);
  const QPointF elsewhere = inTheWindow + QPointF(400, 300);
  QMouseEvent own(QEvent::MouseMove, inTheWindow, elsewhere, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &own);
  layer::PumpUntilIdle();
  POINT after{};
  GetCursorPos(&after);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].hwnd, screen.window);
  EXPECT_EQ(GET_X_LPARAM(received[1].lParam), 60);
  EXPECT_EQ(GET_Y_LPARAM(received[1].lParam), 50);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);

  QMouseEvent agreeing(QEvent::MouseMove, inTheWindow, widget->mapToGlobal(inTheWindow), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
  QApplication::sendEvent(widget, &agreeing);
  layer::PumpUntilIdle();
  GetCursorPos(&after);
  const QPoint shown = widget->mapToGlobal(inTheWindow).toPoint();
  EXPECT_EQ(after.x, shown.x());
  EXPECT_EQ(after.y, shown.y());
}

// What crosses to the desktop as text: a title goes with its umlauts; a key
// whose character Windows-1252 lacks types nothing, and a box over the window
// names the character.
TEST(Screen, TitlesGoWholeAndAKeyOfACharacterTheSystemLacksIsRefused) {
  ScreenWindow screen;
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  SetWindowText(screen.window, "Bestellung M\xFCller 1");
  layer::PumpUntilIdle();
  EXPECT_EQ(widget->windowTitle().toStdString(), "Bestellung M\xC3\xBCller 1");

  std::vector<std::pair<HWND, std::string>> told;
  layer::MessageBoxPresenter previous = layer::SetMessageBoxPresenter([&](HWND owner, const char* text, const char*, UINT) {
    told.emplace_back(owner, text);
    return IDOK;
  });
  QKeyEvent omega(QEvent::KeyPress, 0x3A9, Qt::NoModifier, QString::fromUtf8("\xCE\xA9"));
  QApplication::sendEvent(widget, &omega);
  layer::PumpUntilIdle();
  layer::SetMessageBoxPresenter(previous);
  std::vector<UINT> order;
  for (const MSG& msg : received) order.push_back(msg.message);
  EXPECT_EQ(order, std::vector<UINT>{WM_KEYDOWN});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, screen.window);
  EXPECT_NE(told[0].second.find("U+03A9"), std::string::npos) << told[0].second;
}

// The window's icon is its picture for the window manager, and stands in
// the system menu's place on the caption the desktop's theme draws.
TEST(Screen, TheWindowsIconGoesToTheDesktopAndItsCaption) {
  ScreenWindow screen;
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  layer::IconPicture picture{32, 32, 0, 0, std::vector<std::uint32_t>(32 * 32, 0xFFCC0000)};
  SendMessage(screen.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(layer::IconFromPicture(picture)));
  layer::PumpUntilIdle();
  const QImage shown = widget->windowIcon().pixmap(32, 32).toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixel(16, 16), 0xFFCC0000u);
  HDC dc = GetWindowDC(screen.window);
  int red = 0;
  for (int x = 0; x < 28; ++x)
    for (int y = 0; y < 24; ++y) red += GetPixel(dc, x, y) == RGB(0xCC, 0, 0);
  ReleaseDC(screen.window, dc);
  EXPECT_GT(red, 8 * 8);
}

// A window without an icon of its own or of its class shows the system's
// picture of a program, to the window manager too, never the toolkit's; one
// whose class has an icon shows the class's.
TEST(Screen, AWindowWithoutAnIconOfItsOwnShowsItsClasssOrTheSystemsPictureOfAProgram) {
  auto shownAt = [](QWidget* widget, const QImage& like) {
    return widget->windowIcon().pixmap(like.size()).toImage().convertToFormat(like.format());
  };
  ScreenWindow screen;
  ASSERT_NE(screen.Widget(), nullptr);
  const QImage program = layer::IconImage(LoadIcon(nullptr, IDI_APPLICATION));
  ASSERT_FALSE(program.isNull());
  EXPECT_EQ(shownAt(screen.Widget(), program), program);

  layer::IconPicture picture{32, 32, 0, 0, std::vector<std::uint32_t>(32 * 32, 0xFFCC0000)};
  WNDCLASSA withIcon{};
  withIcon.lpfnWndProc = DefWindowProc;
  withIcon.lpszClassName = "ScreenTestWindowWithIcon";
  withIcon.hIcon = layer::IconFromPicture(picture);
  RegisterClass(&withIcon);
  HWND classIcon = CreateWindowEx(0, "ScreenTestWindowWithIcon", "Class icon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30,
                                  160, 120, nullptr, nullptr, nullptr, nullptr);
  layer::PumpUntilIdle();
  QWidget* widget = nullptr;
  for (QWidget* each : QApplication::topLevelWidgets())
    if (each->isVisible() && each->windowTitle() == "Class icon") widget = each;
  ASSERT_NE(widget, nullptr);
  const QImage red = layer::IconImage(withIcon.hIcon);
  EXPECT_EQ(shownAt(widget, red), red);
  DestroyWindow(classIcon);
  UnregisterClass("ScreenTestWindowWithIcon", nullptr);
  layer::PumpUntilIdle();
}

// Keys as the desktop reports them, text and all, and the messages the
// window gets for them: the desktop's text for Delete and its control
// characters for Ctrl do not reach the window as typed characters; the
// layer gives the platform's own.
struct DesktopKey {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  std::vector<UINT> messages;
  int character;  // of the character message, when there is one
};

void PrintTo(const DesktopKey& key, std::ostream* out) { *out << key.name; }

class DesktopKeys : public ::testing::TestWithParam<DesktopKey> {};

TEST_P(DesktopKeys, TypeWhatThePlatformTypes) {
  const DesktopKey& typed = GetParam();
  ScreenWindow screen;
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  QKeyEvent press(QEvent::KeyPress, typed.key, typed.modifiers, QString::fromLatin1(typed.text));
  QApplication::sendEvent(widget, &press);
  layer::PumpUntilIdle();
  QKeyEvent release(QEvent::KeyRelease, typed.key, typed.modifiers, QString::fromLatin1(typed.text));
  QApplication::sendEvent(widget, &release);
  layer::PumpUntilIdle();
  std::vector<UINT> order;
  for (const MSG& msg : received) order.push_back(msg.message);
  EXPECT_EQ(order, typed.messages);
  if (received.size() == 2) {
    EXPECT_EQ(received[1].wParam, static_cast<WPARAM>(typed.character));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screen, DesktopKeys,
    ::testing::Values(
        DesktopKey{"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", {WM_KEYDOWN}, 0},
        DesktopKey{"KeypadDelete", Qt::Key_Delete, Qt::KeypadModifier, "\x7f", {WM_KEYDOWN}, 0},
        DesktopKey{"CtrlBracket", Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b", {WM_KEYDOWN, WM_CHAR}, 0x1B},
        DesktopKey{"CtrlDigit", Qt::Key_3, Qt::ControlModifier, "\x1b", {WM_KEYDOWN}, 0},
        DesktopKey{"CtrlShiftBrace", Qt::Key_BraceLeft, Qt::ControlModifier | Qt::ShiftModifier, "\x1b", {WM_KEYDOWN}, 0},
        DesktopKey{"CtrlLetter", Qt::Key_A, Qt::ControlModifier, "\x01", {WM_KEYDOWN, WM_CHAR}, 0x01},
        DesktopKey{"CtrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, "\x08", {WM_KEYDOWN, WM_CHAR}, 0x7F},
        DesktopKey{"AltLetter", Qt::Key_D, Qt::AltModifier, "d", {WM_SYSKEYDOWN, WM_SYSCHAR}, 'd'},
        DesktopKey{"CtrlAltCharacter", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", {WM_KEYDOWN, WM_CHAR}, '@'}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

void Press(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

TEST(Screen, ScrollBarsAnswerArrowsAndThumbDrags) {
  ScreenWindow screen;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
  SetScrollInfo(screen.window, SB_VERT, &info, TRUE);
  layer::PumpUntilIdle();
  received.clear();
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  RECT client;
  GetClientRect(screen.window, &client);
  int barX = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;  // the bar lies right of the client area
  QPointF lowerArrow = screen.OnWidget(barX, client.bottom - 4), thumb = screen.OnWidget(barX, 20);
  QPointF dragged = screen.OnWidget(barX, 60);

  Press(widget, QEvent::MouseButtonPress, lowerArrow, Qt::LeftButton);
  Press(widget, QEvent::MouseButtonRelease, lowerArrow, Qt::NoButton);
  Press(widget, QEvent::MouseButtonPress, thumb, Qt::LeftButton);  // the thumb, at the top
  Press(widget, QEvent::MouseMove, dragged, Qt::LeftButton);
  Press(widget, QEvent::MouseButtonRelease, dragged, Qt::NoButton);
  layer::PumpUntilIdle();

  std::vector<std::pair<int, int>> codes;
  for (const MSG& msg : received)
    if (msg.message == WM_VSCROLL) codes.emplace_back(LOWORD(msg.wParam), static_cast<short>(HIWORD(msg.wParam)));
  ASSERT_EQ(codes.size(), 5u);
  EXPECT_EQ(codes[0].first, SB_LINEDOWN);
  EXPECT_EQ(codes[1].first, SB_ENDSCROLL);
  EXPECT_EQ(codes[2].first, SB_THUMBTRACK);
  EXPECT_GT(codes[2].second, 30);  // 40 pixels of a track of about 60
  EXPECT_LT(codes[2].second, 90);
  EXPECT_EQ(codes[3], std::make_pair(static_cast<int>(SB_THUMBPOSITION), codes[2].second));
  EXPECT_EQ(codes[4].first, SB_ENDSCROLL);
  SCROLLINFO track{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(screen.window, SB_VERT, &track);
  EXPECT_EQ(track.nTrackPos, codes[2].second);
}

namespace {

// A window of a second user-interface thread, painted black in its client area.
struct SecondThread {
  std::promise<HWND> made;
  std::promise<DWORD> pressed;
  std::thread thread;

  static SecondThread*& Current() {
    static SecondThread* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) Current()->pressed.set_value(GetCurrentThreadId());
    if (message == WM_ERASEBKGND) {
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return 1;
    }
    return DefWindowProc(window, message, wParam, lParam);
  }
  SecondThread() {
    Current() = this;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = "SecondThreadScreen";
    RegisterClass(&windowClass);
    thread = std::thread([this] {
      HWND window = CreateWindowEx(0, "SecondThreadScreen", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 200,
                                   150, nullptr, nullptr, nullptr, nullptr);
      made.set_value(window);
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      DestroyWindow(window);
    });
  }
  ~SecondThread() {
    if (thread.joinable()) thread.join();
    Current() = nullptr;
  }
};

// Lets Qt's thread handle what the other thread queued for it, until done says so.
template <class Done>
bool Settle(Done done) {
  return layer::testing::WaitFor([&] {
    QCoreApplication::processEvents();
    return done();
  });
}

}  // namespace

TEST(Screen, AWindowOfASecondThreadIsShownAndTakesInput) {
  ScreenWindow screen;  // the application is Qt's thread's, made first
  SecondThread second;
  auto madeFuture = second.made.get_future();
  ASSERT_EQ(madeFuture.wait_for(layer::testing::kPatience), std::future_status::ready);
  HWND window = madeFuture.get();
  DWORD owner = GetWindowThreadProcessId(window, nullptr);
  QWidget* widget = nullptr;
  ASSERT_TRUE(Settle([&] {
    for (QWidget* each : QApplication::topLevelWidgets())
      if (each->isVisible() && each->windowTitle() == "Second") widget = each;
    return widget && widget->geometry() == QRect(300, 200, 200, 150);
  }));
  // What the thread painted reaches the screen.
  POINT client{50, 50};
  ClientToScreen(window, &client);
  QPoint inWidget(client.x - 300, client.y - 200);
  EXPECT_TRUE(Settle([&] { return (widget->grab().toImage().pixel(inWidget) & 0xFFFFFF) == 0; }));

  auto pressedFuture = second.pressed.get_future();
  Press(widget, QEvent::MouseButtonPress, QPointF(inWidget), Qt::LeftButton);
  ASSERT_EQ(pressedFuture.wait_for(layer::testing::kPatience), std::future_status::ready);
  EXPECT_EQ(pressedFuture.get(), owner);  // handled on the window's own thread
  Press(widget, QEvent::MouseButtonRelease, QPointF(inWidget), Qt::NoButton);

  PostThreadMessage(owner, WM_QUIT, 0, 0);
  second.thread.join();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(Settle([&] {
    for (QWidget* each : QApplication::topLevelWidgets())
      if (each->isVisible() && each->windowTitle() == "Second") return false;
    return true;
  }));
}

TEST(Screen, MouseInputGivenAtAScreenPointReachesTheWindowUnderIt) {
  ScreenWindow screen;
  POINT at{25, 35};
  ClientToScreen(screen.window, &at);
  EXPECT_TRUE(layer::SendUserMouse(WM_MOUSEMOVE, at, MK_SHIFT));
  EXPECT_TRUE(layer::SendUserMouse(WM_LBUTTONDOWN, at, MK_LBUTTON));
  EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
  layer::PumpUntilIdle();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(received[0].wParam, static_cast<WPARAM>(MK_SHIFT));
  EXPECT_EQ(received[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(received[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(GET_X_LPARAM(received[1].lParam), 25);
  EXPECT_EQ(GET_Y_LPARAM(received[1].lParam), 35);
  EXPECT_TRUE(layer::SendUserMouse(WM_LBUTTONUP, at, 0));
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);

  EXPECT_FALSE(layer::SendUserMouse(WM_MOUSEMOVE, POINT{-30000, -30000}, 0));  // no window there
  EXPECT_FALSE(layer::SendUserMouse(WM_KEYDOWN, at, 0));                      // not a mouse message
  layer::PumpUntilIdle();
}

namespace {

// The shown Qt window that shows the window at a place of the screen.
QWidget* WidgetShowing(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  const QRect wanted(place.left, place.top, place.right - place.left, place.bottom - place.top);
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->geometry() == wanted) return widget;
  return nullptr;
}

HWND MakeWindow(DWORD exStyle, const char* title, DWORD style, RECT place, HWND owner) {
  return CreateWindowEx(exStyle, "ScreenTestWindow", title, style | WS_VISIBLE, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, owner, nullptr, nullptr, nullptr);
}

// A loop that looks at its queue again and again asks the screen for news
// at most once a millisecond; a closed window's widget goes at the first
// look that asks it.
void LetTheScreenCatchUp() {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  layer::PumpUntilIdle();
}

}  // namespace

// What the window manager is told of each kind of window: an owned window is
// a dialog kept above its owner's window; a pop-up without a caption (a menu,
// a tool tip) and a window that takes no activation (a notice) are not
// managed, never take the focus from the manager and carry no name (Qt would
// give them the program's).
TEST(Screen, OwnedWindowsAreDialogsOfTheirOwnersAndCaptionlessPopUpsAreLeftAlone) {
  ScreenWindow screen;
  HWND dialog = MakeWindow(0, "Dialog", WS_POPUP | WS_CAPTION, {300, 40, 400, 120}, screen.window);
  HWND menu = MakeWindow(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "", WS_POPUP, {300, 200, 360, 290}, screen.window);
  HWND tip = MakeWindow(WS_EX_TOOLWINDOW, "Tipp", WS_POPUP | WS_BORDER, {420, 200, 470, 220}, nullptr);
  HWND notice = MakeWindow(WS_EX_NOACTIVATE, "Notiz", WS_POPUP | WS_CAPTION, {500, 40, 700, 100}, nullptr);
  layer::PumpUntilIdle();
  QWidget* frame = screen.Widget();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowType(), Qt::Window);
  EXPECT_FALSE(frame->windowFlags() & Qt::BypassWindowManagerHint);
  ASSERT_NE(frame->windowHandle(), nullptr);
  EXPECT_EQ(frame->windowHandle()->transientParent(), nullptr);

  QWidget* owned = WidgetShowing(dialog);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->windowType(), Qt::Dialog);
  EXPECT_FALSE(owned->windowFlags() & Qt::BypassWindowManagerHint);
  ASSERT_NE(owned->windowHandle(), nullptr);
  EXPECT_EQ(owned->windowHandle()->transientParent(), frame->windowHandle());

  struct Unmanaged {
    const char* name;
    HWND window;
  };
  for (const Unmanaged& each : {Unmanaged{"menu", menu}, Unmanaged{"tool tip", tip}, Unmanaged{"notice", notice}}) {
    QWidget* widget = WidgetShowing(each.window);
    ASSERT_NE(widget, nullptr) << each.name;
    EXPECT_TRUE(widget->windowFlags() & Qt::BypassWindowManagerHint) << each.name;
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowDoesNotAcceptFocus) << each.name;
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating)) << each.name;
    EXPECT_TRUE(widget->windowTitle().isEmpty()) << each.name;
  }
  for (HWND window : {notice, tip, menu, dialog}) DestroyWindow(window);
  layer::PumpUntilIdle();
}

// A dialog of a program whose main window is hidden is the person's only
// window of it: a window of its own for the manager, which places a dialog of
// an unseen window where it likes. When the owner shows later, the dialog
// stays the same window on the screen.
TEST(Screen, ADialogOfAHiddenOwnerIsAWindowOfItsOwnAndStaysOneWhenTheOwnerShows) {
  ScreenWindow screen;
  ShowWindow(screen.window, SW_HIDE);
  layer::PumpUntilIdle();
  HWND dialog = MakeWindow(0, "Dialog", WS_POPUP | WS_CAPTION, {300, 40, 400, 120}, screen.window);
  layer::PumpUntilIdle();
  QWidget* alone = WidgetShowing(dialog);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->windowType(), Qt::Window);
  ASSERT_NE(alone->windowHandle(), nullptr);
  EXPECT_EQ(alone->windowHandle()->transientParent(), nullptr);

  ShowWindow(screen.window, SW_SHOW);
  SetWindowText(dialog, "Dialog of a shown window");
  layer::PumpUntilIdle();
  EXPECT_EQ(WidgetShowing(dialog), alone);
  EXPECT_EQ(alone->windowType(), Qt::Window) << "the dialog was made anew under the person's eyes";
  DestroyWindow(dialog);
  layer::PumpUntilIdle();
}

// A notice shown without activation while its thread then pauses (it looks
// at no message until the notice has gone): the screen shows it painted
// from the start, and the window the person works in keeps the keyboard.
TEST(Screen, ANoticeShownWithoutActivationShowsPaintedBeforeItsThreadLooksAtItsQueue) {
  ScreenWindow screen;
  ASSERT_EQ(GetForegroundWindow(), screen.window);
  HWND notice = CreateWindowEx(WS_EX_NOACTIVATE, "ScreenTestWindow", "Notiz", WS_POPUP | WS_CAPTION, 500, 40, 200, 60,
                               nullptr, nullptr, nullptr, nullptr);
  ShowWindow(notice, SW_SHOWNOACTIVATE);
  UpdateWindow(notice);

  QWidget* widget = WidgetShowing(notice);
  ASSERT_NE(widget, nullptr) << "the notice is not on the screen";
  POINT painted{15, 15};  // in the square that WM_PAINT paints black
  ClientToScreen(notice, &painted);
  const QImage shown = widget->grab().toImage();
  EXPECT_EQ(shown.pixel(painted.x - 500, painted.y - 40) & 0xFFFFFF, 0u) << "the notice is not painted";
  EXPECT_EQ(GetForegroundWindow(), screen.window);
  EXPECT_EQ(GetActiveWindow(), screen.window);
  EXPECT_NE(QApplication::activeWindow(), widget);
  DestroyWindow(notice);
  layer::PumpUntilIdle();
}

// Qt hands the press on a disabled window to the window, which passes the
// user on to its modal dialog.
TEST(Screen, APressOnADisabledOwnerBringsItsDialogForward) {
  ScreenWindow screen;
  HWND dialog = MakeWindow(0, "Dialog", WS_POPUP | WS_CAPTION, {300, 40, 400, 120}, screen.window);
  HWND other = MakeWindow(0, "Other", WS_OVERLAPPEDWINDOW, {500, 40, 600, 120}, nullptr);
  EnableWindow(screen.window, FALSE);
  layer::PumpUntilIdle();
  ASSERT_EQ(GetForegroundWindow(), other);
  QWidget* frame = screen.Widget();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isEnabled());
  QPointF at = screen.OnWidget(25, 35);
  Press(frame, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Press(frame, QEvent::MouseButtonRelease, at, Qt::NoButton);
  layer::PumpUntilIdle();
  EXPECT_EQ(GetForegroundWindow(), dialog);
  for (const MSG& msg : received) EXPECT_NE(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));  // the disabled one took nothing
  EnableWindow(screen.window, TRUE);
  for (HWND window : {other, dialog}) DestroyWindow(window);
  layer::PumpUntilIdle();
}

// A menu or tool tip comes and goes many times in a session: what the
// screen kept for each must go with it, not when the program ends.
TEST(Screen, AClosedWindowLeavesNothingOnTheScreenBehind) {
  ScreenWindow screen;
  LetTheScreenCatchUp();
  const auto before = QApplication::topLevelWidgets().size();
  for (int opened = 0; opened < 20; ++opened) {
    HWND menu = MakeWindow(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "", WS_POPUP | WS_VISIBLE, {300, 200, 360, 290},
                           screen.window);
    layer::PumpUntilIdle();
    DestroyWindow(menu);
    layer::PumpUntilIdle();
  }
  LetTheScreenCatchUp();
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

// A frame window's title changes with every page a program shows, and each
// change draws its caption anew: the caption's buttons must not leave
// memory behind each time they are drawn.
TEST(Screen, ACaptionDrawnAgainAndAgainKeepsNoMemory) {
  ScreenWindow screen;
  const auto retitle = [&](int times) {
    for (int i = 0; i < times; ++i) SetWindowText(screen.window, i % 2 ? "Baugruppen" : "Motor");
    layer::PumpUntilIdle();
  };
  retitle(10);
  const long before = layer::testing::HeldKilobytes();
  ASSERT_GT(before, 0);
  retitle(2000);
  const long grown = layer::testing::HeldKilobytes() - before;
  EXPECT_LT(grown, 1024) << layer::testing::HeldMemoryName() << " grew by " << grown << " kB over 2000 captions";
}

namespace {

// Steps of the program (ShowWindow) and of the desktop (the widget shown
// minimised or normal as the window manager does it) one after the other,
// with or without the screen's news taken in between.
struct StateCase {
  const char* name;
  std::vector<const char*> steps;  // "min", "restore", "desktop min", "desktop restore", "news"
  bool iconic;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class ScreenState : public ::testing::TestWithParam<StateCase> {};

}  // namespace

// The desktop reports each state the program asks of it, late. A report of a
// state that the program has left again since must not take the window back
// there; a state the desktop gives the window of its own accord is the
// window's.
TEST_P(ScreenState, TheWindowEndsInTheStateLastGivenIt) {
  ScreenWindow screen;
  QWidget* widget = screen.Widget();
  ASSERT_NE(widget, nullptr);
  for (const std::string step : GetParam().steps) {
    if (step == "min") ShowWindow(screen.window, SW_MINIMIZE);
    else if (step == "restore") ShowWindow(screen.window, SW_RESTORE);
    else if (step == "desktop min") widget->showMinimized();
    else if (step == "desktop restore") widget->showNormal();
    else LetTheScreenCatchUp();
  }
  LetTheScreenCatchUp();
  LetTheScreenCatchUp();  // what the window did for the news reaches the screen
  EXPECT_EQ(IsIconic(screen.window) != FALSE, GetParam().iconic);
  EXPECT_EQ(widget->isMinimized(), GetParam().iconic);
  ShowWindow(screen.window, SW_RESTORE);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenState,
    ::testing::Values(StateCase{"MinimisedAndRestoredAtOnce", {"min", "restore"}, false},
                      StateCase{"RestoredAndMinimisedAtOnce", {"min", "news", "restore", "min"}, true},
                      StateCase{"MinimisedAndRestoredInTurn", {"min", "news", "restore"}, false},
                      StateCase{"MinimisedOnTheDesktop", {"desktop min"}, true},
                      StateCase{"RestoredOnTheDesktop", {"min", "news", "desktop restore"}, false},
                      StateCase{"RestoredOnTheDesktopAfterAStateOfTheProgram", {"min", "desktop restore"}, false}),
    [](const auto& info) { return std::string(info.param.name); });
