// A window and the moves its X desktop reports: one the desktop shows follows
// a move the desktop makes, as it follows the user's drag; one the window
// manager is still taking in keeps the program's place, though Qt reports
// the place of the manager's frame in the making (the screen's corner) as a
// move. The test plays the stalled manager itself: openbox is held still,
// and a frame of the test's own, not shown, takes the window in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "qt/GuiApplication.h"
#include "testing/PumpUntil.h"
#include "testing/XDesktop.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

// The test's own client of the X server, beside the program's: it moves and
// frames the program's window as a window manager or a pager would.
class DesktopClient {
 public:
  explicit DesktopClient(const std::string& display)
      : m_connection(xcb_connect(display.c_str(), nullptr), &xcb_disconnect) {}
  bool Connected() const { return xcb_connection_has_error(m_connection.get()) == 0; }

  std::uint8_t MapState(xcb_window_t window) const {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(m_connection.get(), xcb_get_window_attributes(m_connection.get(), window), nullptr),
        &std::free);
    return attributes ? attributes->map_state : static_cast<std::uint8_t>(XCB_MAP_STATE_UNMAPPED);
  }
  // Asks for the window at a place of the screen: the window manager moves
  // its frame there.
  void AskToMove(xcb_window_t window, int x, int y) const {
    const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(m_connection.get(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(m_connection.get());
  }
  // Takes the window into a frame that is not shown, at the screen's corner,
  // as a window manager takes a new window in before it has placed it, and
  // tells the window where it is now, as the manager tells a window it has
  // moved (a ConfigureNotify of its own, in the screen's coordinates).
  xcb_window_t TakeIntoUnshownFrame(xcb_window_t window, QSize size) const {
    xcb_connection_t* connection = m_connection.get();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t frame = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, frame, screen->root, 0, 0,
                      static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_reparent_window(connection, window, frame, 0, 0);
    xcb_configure_notify_event_t moved{};
    moved.response_type = XCB_CONFIGURE_NOTIFY;
    moved.event = window;
    moved.window = window;
    moved.width = static_cast<std::uint16_t>(size.width());
    moved.height = static_cast<std::uint16_t>(size.height());
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&moved));
    xcb_flush(connection);
    return frame;
  }
  // Gives the window back to the screen at a place and ends the frame.
  void EndFrame(xcb_window_t frame, xcb_window_t window, int x, int y) const {
    xcb_connection_t* connection = m_connection.get();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_reparent_window(connection, window, screen->root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    xcb_destroy_window(connection, frame);
    xcb_flush(connection);
  }

 private:
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
};

// The program's windows on an X desktop of the test's own, with openbox;
// Qt starts there once for all cases, in a process of its own.
class DesktopMovesOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("VARNO_DESKTOP_WINDOW_TESTS")) return;
    desktop = new layer::testing::XDesktop(1024, 768);
    if (!desktop->Running()) return;
    setenv("DISPLAY", desktop->Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    layer::EnsureGuiApplication();
  }
  static void TearDownTestSuite() {
    delete desktop;
    desktop = nullptr;
  }
  void SetUp() override {
    if (!desktop) GTEST_SKIP() << "runs in a test entry of its own, in a process of its own (VARNO_DESKTOP_WINDOW_TESTS)";
    if (!desktop->Running()) GTEST_SKIP() << "no desktop: " << desktop->Problem();
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    client = std::make_unique<DesktopClient>(desktop->Display());
    ASSERT_TRUE(client->Connected()) << "the test cannot reach " << desktop->Display();
  }
  void TearDown() override {
    if (window) DestroyWindow(window);
    layer::PumpUntilIdle();
  }

  // A frame of the program at 300,200, shown.
  void ShowFrame() {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = DefWindowProc;
    frameClass.lpszClassName = "DesktopMovesFrame";
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&frameClass);
    window = CreateWindowEx(0, "DesktopMovesFrame", "Verschoben", WS_OVERLAPPEDWINDOW, 300, 200, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    layer::PumpUntilIdle();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle() == "Verschoben") native = static_cast<xcb_window_t>(widget->winId());
    ASSERT_NE(native, static_cast<xcb_window_t>(XCB_WINDOW_NONE)) << "the frame has no window on the desktop";
  }
  QWidget* Widget() const { return QWidget::find(native); }
  POINT WindowCorner() const {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{rect.left, rect.top};
  }

  static layer::testing::XDesktop* desktop;
  std::unique_ptr<DesktopClient> client;
  HWND window = nullptr;
  xcb_window_t native = XCB_WINDOW_NONE;
};
layer::testing::XDesktop* DesktopMovesOnX::desktop = nullptr;

}  // namespace

TEST_F(DesktopMovesOnX, AShownWindowFollowsTheDesktopsMove) {
  ASSERT_NO_FATAL_FAILURE(ShowFrame());
  ASSERT_TRUE(layer::testing::PumpUntil([&] { return client->MapState(native) == XCB_MAP_STATE_VIEWABLE; }))
      << "the desktop never showed the frame";
  client->AskToMove(native, 500, 250);
  EXPECT_TRUE(layer::testing::PumpUntil([&] {
    const POINT corner = WindowCorner();
    return corner.x == 500 && corner.y == 250;
  })) << "the window is at " << WindowCorner().x << "," << WindowCorner().y << ", not where the desktop moved it";
}

TEST_F(DesktopMovesOnX, AWindowTheDesktopStillTakesInKeepsItsPlace) {
  desktop->PauseWindowManager();
  struct Resume {
    ~Resume() { desktop->ResumeWindowManager(); }
  } resume;
  ASSERT_NO_FATAL_FAILURE(ShowFrame());
  ASSERT_NE(client->MapState(native), XCB_MAP_STATE_VIEWABLE) << "a manager held still showed the frame";
  const xcb_window_t frame = client->TakeIntoUnshownFrame(native, Widget()->size());
  // Qt reports the frame's corner as the window's new place.
  const bool reported = layer::testing::PumpUntil([&] { return Widget() && Widget()->pos() == QPoint(0, 0); });
  layer::PumpUntilIdle();
  const POINT corner = WindowCorner();
  client->EndFrame(frame, native, 300, 200);
  ASSERT_TRUE(reported) << "Qt never heard of the move into the frame";
  EXPECT_EQ(corner.x, 300);
  EXPECT_EQ(corner.y, 200);
}
