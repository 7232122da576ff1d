#include "testing/XDesktop.h"

#include <algorithm>
#include <bit>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <filesystem>
#include <regex>
#include <thread>

#include "testing/WaitFor.h"

extern char** environ;

namespace layer::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The environment of this process with some variables set anew.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& change : changes) replaced |= change.substr(0, change.find('=')) == name;
    if (!replaced) result.push_back(text);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts a program in the background with its output thrown away; -1 when it
// did not start. Descriptors that are not close-on-exec stay open in it.
pid_t Spawn(std::vector<std::string> arguments, const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto variables = EnvironmentWith(environment);
  auto argv = Pointers(arguments);
  auto envp = Pointers(variables);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid = -1;
}

// Which bits of a pixel a colour takes, as a shift and a width.
struct Channel {
  int shift = 0;
  int bits = 0;
  explicit Channel(unsigned long mask) {
    while (mask && !(mask & 1)) { mask >>= 1; ++shift; }
    while (mask & 1) { mask >>= 1; ++bits; }
  }
  std::uint8_t Of(unsigned long pixel) const {
    if (bits == 0) return 0;
    unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
    return static_cast<std::uint8_t>(value * 255 / ((1ul << bits) - 1));
  }
};

// Windows come and go while the test looks at them: a request about a window
// that has just gone is answered as about a window without that property,
// where Xlib's own handler would end the test program.
int IgnoreVanishedWindows(Display*, XErrorEvent*) { return 0; }

// A look at the X server's windows over a connection of the test's own.
class XLook {
 public:
  explicit XLook(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
    XSetErrorHandler(IgnoreVanishedWindows);
  }
  ~XLook() {
    if (m_display) XCloseDisplay(m_display);
  }
  XLook(const XLook&) = delete;
  XLook& operator=(const XLook&) = delete;

  bool Open() const { return m_display != nullptr; }
  ::Display* Raw() const { return m_display; }
  ::Window Root() const { return DefaultRootWindow(m_display); }

  // Whether the server has the pointer at a point of the screen.
  bool PointerAt(int x, int y) const {
    ::Window root = None, child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    return XQueryPointer(m_display, Root(), &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons) &&
           rootX == x && rootY == y;
  }

  // A property of 32-bit items (windows, atoms, cardinals); empty when missing.
  std::vector<unsigned long> Items(::Window window, const char* property, Atom type) const {
    std::vector<unsigned long> items;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, property, False), 0, 4096, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
      items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
  }

  std::string Text(::Window window, const char* property) const {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, property, False), 0, 4096, False,
                           AnyPropertyType, &actualType, &format, &count, &after, &data) == Success &&
        data && format == 8)
      text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
  }

  // _NET_WM_NAME, else WM_NAME; empty when it has none.
  std::string Title(::Window window) const {
    const std::string title = Text(window, "_NET_WM_NAME");
    return title.empty() ? Text(window, "WM_NAME") : title;
  }

  DesktopWindow Describe(::Window window) const {
    DesktopWindow described;
    described.id = window;
    described.title = Title(window);
    ::Window owner = None;
    if (XGetTransientForHint(m_display, window, &owner)) described.transientFor = owner;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, window, &attributes)) {
      described.overrideRedirect = attributes.override_redirect != False;
      described.width = attributes.width;
      described.height = attributes.height;
      ::Window child = None;
      XTranslateCoordinates(m_display, window, Root(), 0, 0, &described.x, &described.y, &child);
    }
    return described;
  }

  // The root's children, bottom first.
  std::vector<::Window> TopLevel() const { return Children(Root()); }

  // The child of the root that holds a window (itself when it is one); None when it is gone.
  ::Window TopLevelHolding(::Window window) const {
    for (;;) {
      ::Window root = None, parent = None;
      ::Window* children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(m_display, window, &root, &parent, &children, &count)) return None;
      if (children) XFree(children);
      if (parent == root || parent == None) return window;
      window = parent;
    }
  }

  // A window's children, bottom first.
  std::vector<::Window> Children(::Window window) const {
    std::vector<::Window> windows;
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_display, window, &root, &parent, &children, &count) && children) {
      windows.assign(children, children + count);
      XFree(children);
    }
    return windows;
  }

  bool Shown(::Window window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
  }

  // The titles of the shown windows inside a window (a window manager's
  // frame holds the program's window), bottom first. A window without the
  // old-style name (WM_NAME) is the window manager's own, such as the one
  // that announces it.
  void ShownTitles(::Window window, std::vector<std::string>& titles) const {
    for (::Window child : Children(window)) {
      if (!Shown(child)) continue;
      if (!Text(child, "WM_NAME").empty()) titles.push_back(Title(child));
      ShownTitles(child, titles);
    }
  }

  // The topmost shown child of a window at a point of the screen; None when
  // no child is shown there.
  ::Window ChildAt(::Window window, int x, int y) const {
    int inX = 0, inY = 0;
    ::Window child = None;
    if (!XTranslateCoordinates(m_display, Root(), window, x, y, &inX, &inY, &child)) return None;
    return child;
  }

 private:
  ::Display* m_display;
};

// A rectangle of the screen: left, top, right, bottom.
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The pixels of a rectangle of the screen, cut to the screen; the whole
// screen without one.
ScreenPixels ReadArea(const std::string& display, std::optional<Area> area = std::nullopt) {
  ScreenPixels pixels;
  ::Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return pixels;
  ::Window root = DefaultRootWindow(connection);
  XWindowAttributes attributes{};
  XGetWindowAttributes(connection, root, &attributes);
  Area cut{0, 0, attributes.width, attributes.height};
  if (area) {
    cut = {std::max(area->left, 0), std::max(area->top, 0), std::min(area->right, cut.right),
           std::min(area->bottom, cut.bottom)};
  }
  XImage* image = cut.right > cut.left && cut.bottom > cut.top
                      ? XGetImage(connection, root, cut.left, cut.top, static_cast<unsigned>(cut.right - cut.left),
                                  static_cast<unsigned>(cut.bottom - cut.top), AllPlanes, ZPixmap)
                      : nullptr;
  if (image) {
    Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    pixels.width = image->width;
    pixels.height = image->height;
    pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
    std::uint8_t* out = pixels.rgb.data();
    // Pixels of 32 bits in the machine's order with a byte a colour are read
    // as they lie, fast enough for a look at a window that shows for a moment.
    const bool asTheyLie = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                           std::endian::native == std::endian::little && red.bits == 8 && green.bits == 8 &&
                           blue.bits == 8;
    for (int y = 0; y < image->height; ++y) {
      const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
      for (int x = 0; x < image->width; ++x, out += 3) {
        if (asTheyLie) {
          std::uint32_t pixel = 0;
          std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
          out[0] = static_cast<std::uint8_t>(pixel >> red.shift);
          out[1] = static_cast<std::uint8_t>(pixel >> green.shift);
          out[2] = static_cast<std::uint8_t>(pixel >> blue.shift);
        } else {
          const unsigned long pixel = XGetPixel(image, x, y);
          out[0] = red.Of(pixel);
          out[1] = green.Of(pixel);
          out[2] = blue.Of(pixel);
        }
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(connection);
  return pixels;
}

}  // namespace

ScreenPixels ReadScreen(const std::string& display) { return ReadArea(display); }

ProgramOutput RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  ProgramOutput result;
  int out[2];
  if (arguments.empty() || pipe2(out, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto variables = EnvironmentWith(environment);
  std::vector<std::string> copy = arguments;
  auto argv = Pointers(copy);
  auto envp = Pointers(variables);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
      if (got < 0) {
        if (errno == EINTR) continue;
        break;
      }
      result.output.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  close(out[0]);
  return result;
}

XDesktop::XDesktop(int width, int height, Session session) {
  if (!StartServer(width, height)) return;
  if (session == Session::kWayland) {
    if (!StartWaylandSession(width, height, 1)) m_problem = "weston with XWayland did not start on " + m_screen;
  } else if (!StartOpenbox()) {
    m_problem = "openbox did not start on " + m_display;
  }
}

XDesktop::XDesktop(const std::vector<ScreenPlace>& screens, Session session) {
  int width = 0, height = 0;
  for (const ScreenPlace& screen : screens) {
    width = std::max(width, screen.x + screen.width);
    height = std::max(height, screen.y + screen.height);
  }
  if (screens.empty()) {
    m_problem = "no screens";
    return;
  }
  if (session == Session::kWayland) {
    // weston's outputs in an X server's windows are of one size, side by side.
    for (std::size_t i = 0; i < screens.size(); ++i)
      if (screens[i].width != screens[0].width || screens[i].height != screens[0].height || screens[i].y != 0 ||
          screens[i].x != static_cast<int>(i) * screens[0].width) {
        m_problem = "weston shows screens of one size side by side only";
        return;
      }
    if (!StartServer(width, height)) return;
    if (!StartWaylandSession(screens[0].width, screens[0].height, static_cast<int>(screens.size())))
      m_problem = "weston with XWayland did not start on " + m_screen;
    return;
  }
  if (!StartServer(width, height)) return;
  if (!DivideIntoScreens(screens)) m_problem = "xrandr did not divide the X server's screen into " +
                                               std::to_string(screens.size()) + " monitors on " + m_display;
  else if (!StartOpenbox()) m_problem = "openbox did not start on " + m_display;
}

XDesktop::XDesktop(int width, int height, ManagerStart start) {
  if (!StartServer(width, height)) return;
  if (start == ManagerStart::kFirst && !StartOpenbox()) m_problem = "openbox did not start on " + m_display;
}

std::string ReadDisplayName(int fd) {
  std::string number;
  char next = 0;
  while (number.size() < 10) {
    const ssize_t length = read(fd, &next, 1);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0 || next == '\n') break;
    number += next;
  }
  if (next != '\n' || number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
  return ":" + number;
}

bool XDesktop::StartServer(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) {
    m_problem = "no pipe";
    return false;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -noreset: a program that starts just as the last one leaves still finds
  // the server, and the server keeps what it was told (its monitors). -r:
  // the server repeats no key held down (see XDesktop.h).
  m_server = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-noreset", "-r", "-screen",
                    "0", screen},
                   {});
  close(ready[1]);
  m_screen = m_server > 0 ? ReadDisplayName(ready[0]) : "";
  close(ready[0]);
  if (m_screen.empty()) {
    m_problem = "Xvfb did not start (is it installed?)";
    return false;
  }
  m_display = m_screen;
  return true;
}

// The X server's screen becomes RandR monitors, as a desktop of several
// screens shows itself to programs; the first one, which holds the
// server's output, is the primary one.
bool XDesktop::DivideIntoScreens(const std::vector<ScreenPlace>& screens) {
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const ScreenPlace& screen = screens[i];
    // Width and height in pixels and millimetres (at 96 dots per inch), and the place.
    const std::string geometry = std::to_string(screen.width) + "/" + std::to_string(screen.width * 254 / 960) + "x" +
                                 std::to_string(screen.height) + "/" + std::to_string(screen.height * 254 / 960) + "+" +
                                 std::to_string(screen.x) + "+" + std::to_string(screen.y);
    const std::string name = (i == 0 ? "*" : "") + std::string("monitor") + std::to_string(i + 1);
    RunProgram({"xrandr", "--setmonitor", name, geometry, i == 0 ? "screen" : "none"}, {"DISPLAY=" + m_display});
  }
  const ProgramOutput listed = RunProgram({"xrandr", "--listmonitors"}, {"DISPLAY=" + m_display});
  return listed.output.find("Monitors: " + std::to_string(screens.size()) + "\n") != std::string::npos;
}

bool XDesktop::StartOpenbox() {
  StartWindowManager();
  return m_manager > 0 && WaitForWindowManager() && WaitForWindowsShown();
}

void XDesktop::StartWindowManager(bool replacing) {
  const std::string home = m_managerHome.Path();
  std::vector<std::string> command{"openbox"};
  if (replacing) command.push_back("--replace");
  if (m_manager > 0) m_replacedManagers.push_back(m_manager);
  m_manager = Spawn(command, {"DISPLAY=" + m_display, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                              "XDG_CACHE_HOME=" + home + "/.cache", "XDG_DATA_HOME=" + home + "/.local/share"});
}

// The root window tells of the name as it is set: the hold comes a moment
// after, while openbox still sets itself up.
bool XDesktop::StartWindowManagerHeldAsItNamesItself() {
  XLook look(m_display);
  if (!look.Open()) return false;
  ::Display* display = look.Raw();
  const Atom named = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  XSelectInput(display, look.Root(), PropertyChangeMask);
  XSync(display, False);
  StartWindowManager();
  if (m_manager <= 0) return false;
  const int connection = ConnectionNumber(display);
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == PropertyNotify && event.xproperty.atom == named && event.xproperty.state == PropertyNewValue) {
        PauseWindowManager();
        return true;
      }
    }
    pollfd ready{connection, POLLIN, 0};
    poll(&ready, 1, 100);
  }
  return false;
}

// openbox names itself on the root window (WaitForWindowManager) a moment
// before it takes the windows that programs show: a window shown in that
// moment is never shown, and the program waits for it in vain. The desktop
// is up once openbox shows a window of the test's own, which asks again now
// and then, as its first request may have come in that moment.
bool XDesktop::WaitForWindowsShown() {
  XLook look(m_display);
  if (!look.Open()) return false;
  ::Display* display = look.Raw();
  ::Window probe = XCreateSimpleWindow(display, look.Root(), 0, 0, 100, 100, 0, 0, 0);
  int looks = 0;
  const bool shown = WaitFor([&] {
    if (looks++ % 50 == 0) XMapWindow(display, probe);
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, probe, &attributes) && attributes.map_state == IsViewable;
  });
  XDestroyWindow(display, probe);
  XSync(display, False);
  return shown;
}

// weston now and then starts deaf to the pointer: it keeps its pointer
// where it started whatever the X server's pointer does, and no click
// reaches a program. Such a weston is started again.
bool XDesktop::StartWaylandSession(int width, int height, int outputs) {
  constexpr int kStarts = 6;
  for (int start = 1;; ++start) {
    if (!StartWeston(width, height, outputs, "runtime-" + std::to_string(start))) return false;
    // The last one stays, deaf or not: the journeys say what fails then.
    if (start == kStarts || WestonTakesThePointer()) return true;
    Stop(m_manager);
  }
}

// Whether the pointer, moved onto a window of the test's own in weston's X
// server, arrives there. A weston that takes it passes it on at once; the
// limit is a wide margin over that on a busy machine.
bool XDesktop::WestonTakesThePointer() {
  XLook programs(m_display);
  if (!programs.Open()) return false;
  ::Display* display = programs.Raw();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // weston's window manager leaves it where it is
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));  // weston shows what has content
  ::Window probe = XCreateWindow(display, programs.Root(), 100, 100, 200, 200, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, probe);
  XClearWindow(display, probe);
  XSync(display, False);
  // weston moves its pointer by how far its X server's pointer went from the
  // last place it saw, starting in its screen's top left corner: the two
  // agree once the server's pointer has been there. No wait for the move,
  // which would wait for nothing where the pointer already is.
  Xdo({"mousemove", "0", "0"});
  const bool taken = WaitFor(
      [&] {
        StirPointer(150, 150);
        return programs.PointerAt(150, 150);
      },
      std::chrono::seconds(15));
  XDestroyWindow(display, probe);
  XSync(display, False);
  return taken;
}

// weston names its X server's display in its log once it listens there; the
// server itself starts with the first X program, which the wait for the
// window manager is.
bool XDesktop::StartWeston(int width, int height, int outputs, const std::string& runtimeName) {
  const std::string home = m_managerHome.Path();
  const std::string runtime = m_managerHome / runtimeName;
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const std::string log = m_managerHome / (runtimeName + ".log");
  // The settings are the session's own, not the user's: weston repeats no
  // key held down either (see XDesktop.h).
  const std::string settings = runtimeName + ".ini";
  m_managerHome.Write(settings, "[keyboard]\nrepeat-rate=0\n");
  // No idle time: an idle weston would blank and lock its screen.
  m_manager = Spawn({"weston", "--backend=x11-backend.so", "--xwayland", "--use-pixman",
                     "--config=" + (m_managerHome / settings), "--idle-time=0", "--socket=wayland-test",
                     "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                     "--output-count=" + std::to_string(outputs), "--log=" + log},
                    {"DISPLAY=" + m_screen, "WAYLAND_DISPLAY=", "HOME=" + home, "XDG_RUNTIME_DIR=" + runtime,
                     "XDG_CONFIG_HOME=" + home + "/.config", "XDG_CACHE_HOME=" + home + "/.cache",
                     "XDG_DATA_HOME=" + home + "/.local/share"});
  if (m_manager <= 0) return false;
  const std::regex listening("xserver listening on display (:[0-9]+)");
  const auto deadline = Clock::now() + kPatience;
  std::smatch found;
  std::string said;
  while (!std::regex_search(said, found, listening)) {
    if (Clock::now() > deadline || waitpid(m_manager, nullptr, WNOHANG) == m_manager) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    said = m_managerHome.Read(runtimeName + ".log");
  }
  m_display = found[1];
  m_waylandDisplay = runtime + "/wayland-test";
  return WaitForWindowManager() && (outputs == 1 || PlaceWestonOutputs(width, outputs));
}

// weston shows each output in a window of the test's X server, all of them at
// its top left: they go side by side, as weston places its outputs, so that
// a point of the test's X server is that point of weston's desktop.
bool XDesktop::PlaceWestonOutputs(int width, int outputs) {
  XLook screen(m_screen);
  if (!screen.Open()) return false;
  int placed = 0;
  for (::Window window : screen.TopLevel()) {
    const std::string title = screen.Describe(window).title;
    const std::string prefix = "Weston Compositor - screen";
    if (title.rfind(prefix, 0) != 0) continue;
    const int output = std::atoi(title.c_str() + prefix.size());
    if (output < 0 || output >= outputs) continue;
    XMoveWindow(screen.Raw(), window, output * width, 0);
    ++placed;
  }
  XSync(screen.Raw(), False);
  return placed == outputs;
}

XDesktop::~XDesktop() {
  ResumeServer();
  ResumeWindowManager();
  Stop(m_manager);
  for (pid_t& replaced : m_replacedManagers) Stop(replaced);
  Stop(m_server);
  if (m_heldName >= 0) close(m_heldName);
}

void XDesktop::EndServer() {
  ResumeServer();
  ResumeWindowManager();
  Stop(m_manager);
  for (pid_t& replaced : m_replacedManagers) Stop(replaced);
  // The number is held the moment the server lets go of its socket, before
  // it has quite ended: a server that a test beside starts in the meantime
  // finds it taken.
  if (m_server > 0) {
    kill(m_server, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!HoldDisplayNumber() && Clock::now() < deadline) {
      if (waitpid(m_server, nullptr, WNOHANG) == m_server) {
        m_server = -1;  // ended: what holding could do is done
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  Stop(m_server);
  if (m_heldName < 0) HoldDisplayNumber();
  m_problem = "its X server was ended";
}

// An X server listens on a socket named after its display's number; a
// server that finds the name taken takes the next number. The desktop keeps
// the ended server's name, without listening: a program of the test still
// on its way to the ended server finds no server there, instead of coming
// to the next server that a test beside it starts and running on there.
bool XDesktop::HoldDisplayNumber() {
  if (m_screen.size() < 2 || m_screen.front() != ':') return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "/tmp/.X11-unix/X" + m_screen.substr(1);
  if (name.size() + 1 >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // the abstract name, after its leading zero
  const int holder = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (holder < 0) return false;
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(holder, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    close(holder);  // the server still has it, or another server took it in between
    return false;
  }
  m_heldName = holder;
  return true;
}

void XDesktop::PauseWindowManager() const {
  if (m_manager > 0) kill(m_manager, SIGSTOP);
}

void XDesktop::ResumeWindowManager() const {
  if (m_manager > 0) kill(m_manager, SIGCONT);
}

void XDesktop::PauseServer() const {
  if (m_server > 0) kill(m_server, SIGSTOP);
}

void XDesktop::ResumeServer() const {
  if (m_server > 0) kill(m_server, SIGCONT);
}

bool XDesktop::WaitForWindowManager() {
  // A window manager announces itself on the root window.
  return WaitFor([&] {
    XLook look(m_display);
    return look.Open() && !look.Items(look.Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
  });
}

void XDesktop::Xdo(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  RunProgram(command, {"DISPLAY=" + m_screen});
}

// Waiting for the pointer to arrive where it already is would wait for nothing
// until xdotool gives up: a move to the point of the last one is no move.
void XDesktop::MoveTo(int x, int y) {
  if (m_pointerKnown && m_pointerX == x && m_pointerY == y) return;
  RestPointerAt(x, y);
  // weston hands the pointer to its X server a moment later, and a press it
  // takes before goes where the pointer was: the hand waits until the
  // programs' server has the pointer at its place. A move that weston took
  // before it showed the window now under the pointer reaches no program,
  // and staying still tells weston nothing new: the hand stirs now and then,
  // as a person's does, and ends where it was going.
  if (!m_waylandDisplay.empty()) {
    XLook programs(m_display);
    int looks = 0;
    if (programs.Open())
      WaitFor([&] {
        if (programs.PointerAt(x, y)) {
          // The server may still take a late part of the move: the pointer
          // stands once a stir leaves it where it was.
          StirPointer(x, y);
          return programs.PointerAt(x, y);
        }
        if (++looks % 50 == 0) StirPointer(x, y);
        return false;
      });
  }
}

void XDesktop::RestPointerAt(int x, int y) {
  Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
  m_pointerKnown = true;
  m_pointerX = x;
  m_pointerY = y;
}

// A pixel aside and back: a move weston passes on even where the pointer
// already stands.
void XDesktop::StirPointer(int x, int y) const {
  Xdo({"mousemove", "--sync", std::to_string(x + 1), std::to_string(y)});
  Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

void XDesktop::Click(int x, int y, const std::string& modifiers) {
  MoveTo(x, y);
  if (!modifiers.empty()) Xdo({"keydown", modifiers});
  Xdo({"click", "1"});
  if (!modifiers.empty()) Xdo({"keyup", modifiers});
}

void XDesktop::RightClick(int x, int y) {
  MoveTo(x, y);
  Xdo({"click", "3"});
}

void XDesktop::DoubleClick(int x, int y) {
  MoveTo(x, y);
  Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
}

void XDesktop::Drag(int fromX, int fromY, int toX, int toY) {
  MoveTo(fromX, fromY);
  Xdo({"mousedown", "1"});
  constexpr int kSteps = 8;
  for (int step = 1; step <= kSteps; ++step)
    MoveTo(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
  Xdo({"mouseup", "1"});
}

void XDesktop::Key(const std::string& keys) { Xdo({"key", "--clearmodifiers", keys}); }

void XDesktop::KeysInOneGo(const std::vector<std::string>& keys) { KeysAtAPace(keys, std::chrono::milliseconds(0)); }

void XDesktop::KeysAtAPace(const std::vector<std::string>& keys, std::chrono::milliseconds apart) {
  std::vector<std::string> arguments{"key", "--clearmodifiers", "--delay", std::to_string(apart.count())};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Xdo(arguments);
}

void XDesktop::HoldKey(const std::string& key, std::chrono::milliseconds time) {
  Xdo({"keydown", key});
  std::this_thread::sleep_for(time);
  Xdo({"keyup", key});
}

void XDesktop::Type(const std::string& text) { Xdo({"type", "--delay", "20", text}); }

void XDesktop::GiveKeys(const std::vector<std::string>& keysyms) {
  for (const std::string& keysym : keysyms) RunProgram({"xmodmap", "-e", "keycode any = " + keysym}, {"DISPLAY=" + m_screen});
  // The programs learn of the new keys from the server's notice.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

ScreenPixels XDesktop::SettledScreen() const {
  // A window the programs have just shown may not be mapped or painted yet:
  // the picture is taken once two looks a moment apart agree, or at the bound.
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  ScreenPixels last = ReadScreen(m_screen);
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ScreenPixels now = ReadScreen(m_screen);
    bool settled = now.rgb == last.rgb;
    last = std::move(now);
    if (settled) break;
  }
  return last;
}

bool XDesktop::Screenshot(const std::string& path) const {
  // The screen's pixels read straight from the server: xwd composes a root
  // window of several colormaps window by window and shows windows that a
  // program maps after its first one as black, where a person sees them.
  return SavePng(SettledScreen(), path);
}

ScreenPixels XDesktop::ScreenNow() const { return ReadScreen(m_screen); }

bool SavePng(const ScreenPixels& screen, const std::string& path) {
  if (screen.rgb.empty()) return false;
  std::string portable = path + ".ppm";
  {
    std::ofstream out(portable, std::ios::binary);
    out << "P6\n" << screen.width << ' ' << screen.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(screen.rgb.data()), static_cast<std::streamsize>(screen.rgb.size()));
  }
  RunProgram({"sh", "-c", "pnmtopng < '" + portable + "' > '" + path + "'"}, {});
  std::error_code error;
  std::filesystem::remove(portable, error);
  return std::filesystem::file_size(path, error) > 0 && !error;
}

std::string XDesktop::Pixels(int left, int top, int right, int bottom) const {
  const ScreenPixels area = ReadArea(m_screen, Area{left, top, right, bottom});
  return std::string(area.rgb.begin(), area.rgb.end());
}

std::string XDesktop::SettledPixels(int left, int top, int right, int bottom) const {
  return AreaOf(SettledScreen(), left, top, right, bottom);
}

std::string AreaOf(const ScreenPixels& screen, int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, screen.width);
  bottom = std::min(bottom, screen.height);
  std::string area;
  for (int y = top; y < bottom && left < right; ++y) {
    auto row = screen.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * screen.width + left) * 3;
    area.append(row, row + static_cast<std::ptrdiff_t>(right - left) * 3);
  }
  return area;
}

// Read over the test's own connection: the journeys ask for the titles again
// and again while they wait, and a program started for every window each
// time would load a busy machine further.
std::vector<std::string> XDesktop::ManagedTitles() const {
  std::vector<std::string> titles;
  XLook look(m_display);
  if (look.Open()) look.ShownTitles(look.Root(), titles);
  return titles;
}


std::vector<DesktopWindow> XDesktop::StackedWindows() const {
  std::vector<DesktopWindow> windows;
  XLook look(m_display);
  if (!look.Open()) return windows;
  for (unsigned long id : look.Items(look.Root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
    windows.push_back(look.Describe(id));
  return windows;
}

std::vector<unsigned long> XDesktop::ClientList() const {
  XLook look(m_display);
  return look.Open() ? look.Items(look.Root(), "_NET_CLIENT_LIST", XA_WINDOW) : std::vector<unsigned long>{};
}

std::vector<DesktopWindow> XDesktop::UnmanagedWindows() const {
  std::vector<DesktopWindow> windows;
  XLook look(m_display);
  if (!look.Open()) return windows;
  for (::Window window : look.TopLevel()) {
    if (!look.Shown(window)) continue;
    DesktopWindow described = look.Describe(window);
    if (described.overrideRedirect) windows.push_back(described);
  }
  return windows;
}

std::vector<DesktopWindow> XDesktop::WindowsAt(int x, int y) const {
  std::vector<DesktopWindow> windows;
  XLook look(m_display);
  if (!look.Open()) return windows;
  for (::Window at = look.ChildAt(look.Root(), x, y); at != None; at = look.ChildAt(at, x, y))
    windows.push_back(look.Describe(at));
  return windows;
}

DesktopWindow XDesktop::FrameOf(unsigned long window) const {
  XLook look(m_display);
  if (!look.Open()) return {};
  const ::Window holder = look.TopLevelHolding(window);
  return holder == None ? DesktopWindow{} : look.Describe(holder);
}

unsigned long XDesktop::ActiveWindow() const {
  XLook look(m_display);
  if (!look.Open()) return 0;
  auto active = look.Items(look.Root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? 0 : active.front();
}

bool XDesktop::PointerAt(int x, int y) const {
  XLook programs(m_display);
  return programs.Open() && programs.PointerAt(x, y);
}

DesktopWindow XDesktop::KeyboardWindow() const {
  XLook look(m_display);
  ::Window focus = None;
  int revert = 0;
  if (!look.Open() || !XGetInputFocus(look.Raw(), &focus, &revert) || focus == None || focus == PointerRoot) return {};
  return look.Describe(focus);
}

}  // namespace layer::testing
