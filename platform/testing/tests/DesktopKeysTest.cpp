// The keys of a test's desktop, as a window of the desktop's own X server
// gets them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testing/WaitFor.h"
#include "testing/XDesktop.h"

namespace {

using layer::testing::Session;
using layer::testing::XDesktop;

// A window of the test's own on the desktop, which counts the presses of
// the keys typed at it.
class CountingWindow {
 public:
  explicit CountingWindow(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
    if (!m_display) return;
    // A key held down is pressed once and let go once, its repeats (if any) presses in between.
    XkbSetDetectableAutoRepeat(m_display, True, nullptr);
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 100, 100, 300, 200, 0, 0,
                                   WhitePixel(m_display, DefaultScreen(m_display)));
    XStoreName(m_display, m_window, "Counting keys");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;  // the window manager gives it the keyboard
    XSetWMHints(m_display, m_window, &hints);
    XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask);
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
  }
  ~CountingWindow() {
    if (m_display) XCloseDisplay(m_display);
  }
  CountingWindow(const CountingWindow&) = delete;
  CountingWindow& operator=(const CountingWindow&) = delete;

  unsigned long Id() const { return m_window; }
  // The presses that came until a key was let go (waited for); -1 when none was.
  int PressesUntilLetGo() {
    int presses = 0;
    bool letGo = false;
    layer::testing::WaitFor([&] {
      while (!letGo && XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == KeyPress) ++presses;
        letGo = event.type == KeyRelease;
      }
      return letGo;
    });
    return letGo ? presses : -1;
  }

 private:
  Display* m_display;
  Window m_window = None;
};

std::string SessionName(const ::testing::TestParamInfo<Session>& info) {
  return info.param == Session::kX ? "OnX" : "InAWaylandSession";
}

class DesktopKeys : public ::testing::TestWithParam<Session> {
 protected:
  // The window, shown as soon as the desktop is up, once it has the
  // keyboard; whether it got it.
  bool WindowGetsTheKeyboard() {
    if (window.Id() == 0) return false;
    return layer::testing::WaitFor([&] { return desktop.KeyboardWindow().id == window.Id(); });
  }
  std::string KeyboardIsWith() const { return "the keyboard is with \"" + desktop.KeyboardWindow().title + "\""; }

  XDesktop desktop{1280, 1024, GetParam()};
  CountingWindow window{desktop.Display()};
};

// A program that starts with the desktop shows its window, which gets the
// keyboard, however early it asks.
TEST_P(DesktopKeys, AWindowShownAsTheDesktopStartsGetsTheKeyboard) {
  if (!desktop.Running()) GTEST_SKIP() << "no desktop for the test: " << desktop.Problem();
  EXPECT_TRUE(WindowGetsTheKeyboard()) << KeyboardIsWith();
}

// xdotool on a busy machine may let a key go long after it pressed it: the
// desktop takes that as one press, as a person's short press is, not as a
// key held down that repeats.
TEST_P(DesktopKeys, AKeyLetGoLateIsPressedOnce) {
  if (!desktop.Running()) GTEST_SKIP() << "no desktop for the test: " << desktop.Problem();
  ASSERT_TRUE(WindowGetsTheKeyboard()) << KeyboardIsWith();
  // Longer than the X server and weston wait before they repeat a key held down.
  desktop.HoldKey("a", std::chrono::milliseconds(1500));
  EXPECT_EQ(window.PressesUntilLetGo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sessions, DesktopKeys, ::testing::Values(Session::kX, Session::kWayland), SessionName);

}  // namespace
