// A window shown while the window manager starts: a manager may hold the
// request to show it among the events it read while it set itself up, and
// act on it only as its next event comes, which may never come (openbox).
// The program asks again until the manager has taken the window in. The test
// plays the manager itself, on an X server of its own: it takes the
// requests to show a window and lets the first one go unanswered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "qt/GuiApplication.h"
#include "testing/PumpUntil.h"
#include "testing/XDesktop.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

// The test's window manager: it takes the requests to show the screen's
// windows, and shows a window when told to.
class StandInManager {
 public:
  explicit StandInManager(const std::string& display)
      : m_connection(xcb_connect(display.c_str(), nullptr), &xcb_disconnect) {}

  // Whether it is the screen's window manager now.
  bool TakeOver() {
    xcb_connection_t* connection = m_connection.get();
    if (xcb_connection_has_error(connection)) return false;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> refused(
        xcb_request_check(connection, xcb_change_window_attributes_checked(connection, Root(), XCB_CW_EVENT_MASK, &events)),
        &std::free);
    return !refused;
  }
  // The requests to show a window that came since the last look.
  int RequestsToShow(xcb_window_t window) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection.get())) {
      const auto* request = reinterpret_cast<const xcb_map_request_event_t*>(event);
      if ((event->response_type & 0x7F) == XCB_MAP_REQUEST && request->window == window) ++m_requests;
      std::free(event);
    }
    return m_requests;
  }
  // Shows the window as a manager does once it took it in: with its state.
  void Show(xcb_window_t window) {
    xcb_connection_t* connection = m_connection.get();
    const xcb_atom_t state = Atom("WM_STATE");
    const std::uint32_t normal[] = {1, XCB_WINDOW_NONE};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, state, 32, 2, normal);
    xcb_map_window(connection, window);
    xcb_flush(connection);
  }
  std::uint8_t MapState(xcb_window_t window) const {
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(m_connection.get(), xcb_get_window_attributes(m_connection.get(), window),
                                        nullptr),
        &std::free);
    return attributes ? attributes->map_state : static_cast<std::uint8_t>(XCB_MAP_STATE_UNMAPPED);
  }

 private:
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root; }
  xcb_atom_t Atom(const char* name) const {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(m_connection.get(),
                              xcb_intern_atom(m_connection.get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
  int m_requests = 0;
};

// The program's windows on an X server of the test's own, whose window
// manager the test plays; Qt starts there once for all cases, in a process of its own.
class DesktopTakesInOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("VARNO_DESKTOP_TAKES_IN_TESTS")) return;
    desktop = new layer::testing::XDesktop(1024, 768, layer::testing::XDesktop::ManagerStart::kByTheTest);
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
    if (!desktop) GTEST_SKIP() << "runs in a test entry of its own, in a process of its own (VARNO_DESKTOP_TAKES_IN_TESTS)";
    if (!desktop->Running()) GTEST_SKIP() << "no desktop: " << desktop->Problem();
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    manager = std::make_unique<StandInManager>(desktop->Display());
    ASSERT_TRUE(manager->TakeOver()) << "the test cannot manage the windows of " << desktop->Display();
  }
  void TearDown() override {
    if (window) DestroyWindow(window);
    layer::PumpUntilIdle();
  }

  // A frame of the program, shown; its native window.
  xcb_window_t ShowFrame() {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = DefWindowProc;
    frameClass.lpszClassName = "DesktopTakesInFrame";
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&frameClass);
    window = CreateWindowEx(0, "DesktopTakesInFrame", "Aufgenommen", WS_OVERLAPPEDWINDOW, 300, 200, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    if (!window) return XCB_WINDOW_NONE;
    ShowWindow(window, SW_SHOWNORMAL);
    layer::PumpUntilIdle();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle() == "Aufgenommen") return static_cast<xcb_window_t>(widget->winId());
    return XCB_WINDOW_NONE;
  }

  static layer::testing::XDesktop* desktop;
  std::unique_ptr<StandInManager> manager;
  HWND window = nullptr;
};
layer::testing::XDesktop* DesktopTakesInOnX::desktop = nullptr;

}  // namespace

TEST_F(DesktopTakesInOnX, AWindowWhoseRequestTheManagerHeldAsksAgainAndShows) {
  const xcb_window_t native = ShowFrame();
  ASSERT_NE(native, static_cast<xcb_window_t>(XCB_WINDOW_NONE)) << "the frame has no window on the desktop";
  ASSERT_TRUE(layer::testing::PumpUntil([&] { return manager->RequestsToShow(native) >= 1; }))
      << "the program never asked the manager to show its window";
  // The first request stays where the manager put it; the program asks again.
  ASSERT_TRUE(layer::testing::PumpUntil([&] { return manager->RequestsToShow(native) >= 2; }))
      << "the program never asked again";
  manager->Show(native);
  EXPECT_TRUE(layer::testing::PumpUntil([&] { return manager->MapState(native) == XCB_MAP_STATE_VIEWABLE; }));
  EXPECT_TRUE(IsWindowVisible(window));
}
