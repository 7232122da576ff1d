#include "qt/X11Desktop.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "win32/UserWindows.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace layer {
namespace {

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

xcb_window_t NativeWindow(const QWidget& widget) {
  if (!widget.testAttribute(Qt::WA_WState_Created)) return XCB_WINDOW_NONE;
  return static_cast<xcb_window_t>(widget.winId());
}

template <class Reply>
using ReplyOf = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyOf<Reply> Owned(Reply* reply) {
  return ReplyOf<Reply>(reply, &std::free);
}

// Whether the window's pixels are the picture's bytes as they are: 32 bits a
// pixel, blue, green and red from the lowest byte up, rows on 32-bit bounds.
bool TakesPictureBytes(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (std::endian::native != std::endian::little || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool format = false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == depth) format = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
  const auto attributes = Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  if (!format || !attributes) return false;
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem; xcb_depth_next(&depths)) {
      for (auto visual = xcb_depth_visuals_iterator(depths.data); visual.rem; xcb_visualtype_next(&visual)) {
        if (visual.data->visual_id != attributes->visual) continue;
        return visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.data->red_mask == 0xFF0000u &&
               visual.data->green_mask == 0xFF00u && visual.data->blue_mask == 0xFFu;
      }
    }
  }
  return false;
}

// Sends a picture into a pixmap in bands of rows, each within the server's
// largest request; false when a single row is larger than that.
bool PutPicture(xcb_connection_t* connection, xcb_pixmap_t pixmap, std::uint8_t depth, const QImage& picture) {
  constexpr std::size_t kRequestHead = 24;
  const std::size_t largest = static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * 4;
  if (largest <= kRequestHead + rowBytes) return false;
  const int bandRows = static_cast<int>(std::min<std::size_t>((largest - kRequestHead) / rowBytes, picture.height()));
  const xcb_gcontext_t context = xcb_generate_id(connection);
  xcb_create_gc(connection, context, pixmap, 0, nullptr);
  std::vector<std::uint8_t> band(rowBytes * static_cast<std::size_t>(bandRows));
  for (int top = 0; top < picture.height(); top += bandRows) {
    const int rows = std::min(bandRows, picture.height() - top);
    for (int row = 0; row < rows; ++row)
      std::memcpy(band.data() + rowBytes * static_cast<std::size_t>(row), picture.constScanLine(top + row), rowBytes);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context, static_cast<std::uint16_t>(picture.width()),
                  static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, depth,
                  static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)), band.data());
  }
  xcb_free_gc(connection, context);
  return true;
}

xcb_window_t Root(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen ? screen->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// A shown window that takes part in the window manager's stacking (no
// menu or tool tip the manager leaves alone).
bool ShownManaged(xcb_connection_t* connection, xcb_window_t window) {
  const auto attributes = Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect &&
         attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
}

// The child of the root that holds a window (the window manager's frame of
// a program's window, as a rule); none when the window is gone.
xcb_window_t TopLevelHolding(xcb_connection_t* connection, xcb_window_t window) {
  for (;;) {
    const auto tree = Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) return XCB_WINDOW_NONE;
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return window;
    window = tree->parent;
  }
}

// A property's 32-bit items (atoms, as a rule), the first most of them;
// empty when it is missing.
std::vector<std::uint32_t> Items(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                 std::uint32_t most = 64) {
  const auto reply = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, most), nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

// The program's window in a top-level window of the window manager: the one
// the manager keeps its state on (WM_STATE), the top-level window itself or
// one below it; none where there is none (a window of the manager's own).
xcb_window_t ProgramWindowIn(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, int depth = 2) {
  const auto reply = Owned(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, state, state, 0, 0), nullptr));
  if (reply && reply->type == state) return window;
  if (depth == 0) return XCB_WINDOW_NONE;
  const auto tree = Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
  if (!tree) return XCB_WINDOW_NONE;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
    if (const xcb_window_t found = ProgramWindowIn(connection, children[i], state, depth - 1)) return found;
  return XCB_WINDOW_NONE;
}

// A panel or the desktop's background takes no typing.
bool TakesTyping(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t dock = Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
  const xcb_atom_t background = Atom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
  for (std::uint32_t type : Items(connection, window, Atom(connection, "_NET_WM_WINDOW_TYPE")))
    if (type == dock || type == background) return false;
  return true;
}

// The server's masks of the modifiers held (kHeld... flags).
std::uint16_t ServerModifiers(unsigned held) {
  return static_cast<std::uint16_t>((held & kHeldShift ? XCB_MOD_MASK_SHIFT : 0) |
                                    (held & kHeldControl ? XCB_MOD_MASK_CONTROL : 0) |
                                    (held & kHeldAlt ? XCB_MOD_MASK_1 : 0));
}

// Whether the program made a window: the server gives each program a range
// of its own for its windows' numbers.
bool MadeByTheProgram(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// A key that no window of the program took, on its way to another program's window.
struct KeyOnItsWay {
  bool pressed;
  std::uint8_t keycode;
  unsigned held;
};
struct KeysOnTheirWay {
  std::deque<KeyOnItsWay> keys;  // the first typed first
  std::chrono::steady_clock::time_point until;
  QPointer<QTimer> look;
};
KeysOnTheirWay& OnTheirWay() {
  static KeysOnTheirWay way;
  return way;
}
constexpr auto kManagersMoveOfTheKeyboard = std::chrono::seconds(5);
constexpr auto kLookAgain = std::chrono::milliseconds(20);
void HandKeysOn();

// Where the server's keyboard is, for a key that no window of the program took.
enum class KeyboardPlace { kNowhereYet, kWithTheProgram, kWithAnotherProgram };

// The window manager moves the keyboard from a closed window to the next one
// a little later (on a busy machine, much later): until then the keyboard is
// with no window, or with one of the manager's own, where a key is lost.
KeyboardPlace PlaceOfTheKeyboard(xcb_connection_t* connection, xcb_window_t* window) {
  const auto focus = Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
      focus->focus == Root(connection))
    return KeyboardPlace::kNowhereYet;
  if (MadeByTheProgram(connection, focus->focus)) return KeyboardPlace::kWithTheProgram;
  const xcb_window_t top = TopLevelHolding(connection, focus->focus);
  if (top == XCB_WINDOW_NONE || ProgramWindowIn(connection, top, Atom(connection, "WM_STATE")) == XCB_WINDOW_NONE)
    return KeyboardPlace::kNowhereYet;
  *window = focus->focus;
  return KeyboardPlace::kWithAnotherProgram;
}

void SendKey(xcb_connection_t* connection, xcb_window_t window, const KeyOnItsWay& typed) {
  xcb_key_press_event_t key{};
  static_assert(sizeof key == 32, "the server takes events of 32 bytes to send");
  key.response_type = typed.pressed ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
  key.detail = typed.keycode;
  key.time = XCB_CURRENT_TIME;
  key.root = Root(connection);
  key.event = window;
  key.child = XCB_WINDOW_NONE;
  key.state = ServerModifiers(typed.held);
  key.same_screen = 1;
  xcb_send_event(connection, 0, window, typed.pressed ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                 reinterpret_cast<const char*>(&key));
}

// The keys on their way go, in the order typed, to another program's window
// once it has the keyboard; they are dropped when the program's own window
// has it (the program took the keyboard back) or the manager gave it to
// none in time.
void HandKeysOn() {
  KeysOnTheirWay& way = OnTheirWay();
  xcb_connection_t* connection = Connection();
  xcb_window_t window = XCB_WINDOW_NONE;
  const KeyboardPlace place = connection ? PlaceOfTheKeyboard(connection, &window) : KeyboardPlace::kWithTheProgram;
  if (place == KeyboardPlace::kNowhereYet && std::chrono::steady_clock::now() < way.until) {
    if (!way.look) {
      way.look = new QTimer(QCoreApplication::instance());
      QObject::connect(way.look, &QTimer::timeout, [] { HandKeysOn(); });
    }
    if (!way.look->isActive()) way.look->start(kLookAgain);
    return;
  }
  if (place == KeyboardPlace::kWithAnotherProgram) {
    for (const KeyOnItsWay& key : way.keys) SendKey(connection, window, key);
    xcb_flush(connection);
  }
  way.keys.clear();
  if (way.look) way.look->stop();
}

// The program's window in the topmost other shown top-level window of the
// window manager, below which a going window lies: the one the manager
// gives the keyboard to once the going one has gone; none for none.
xcb_window_t NextWindowShown(xcb_connection_t* connection, xcb_window_t going) {
  const xcb_window_t holder = TopLevelHolding(connection, going);
  const auto tree = Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, Root(connection)), nullptr));
  if (!tree || holder == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
  const xcb_atom_t state = Atom(connection, "WM_STATE");
  const xcb_window_t* children = xcb_query_tree_children(tree.get());  // the bottom one first
  for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
    if (children[i] == holder || !ShownManaged(connection, children[i])) continue;
    const xcb_window_t program = ProgramWindowIn(connection, children[i], state);
    if (program != XCB_WINDOW_NONE && TakesTyping(connection, program)) return program;
  }
  return XCB_WINDOW_NONE;
}

// A client message of 32-bit words about a window, its words zero.
xcb_client_message_event_t ClientMessage(xcb_window_t window, xcb_atom_t type) {
  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  return message;
}

// Watches Qt's events for a client message to one window.
class WordWatch : public QAbstractNativeEventFilter {
 public:
  explicit WordWatch(xcb_window_t window) : m_window(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~WordWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  WordWatch(const WordWatch&) = delete;
  WordWatch& operator=(const WordWatch&) = delete;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE ||
        reinterpret_cast<const xcb_client_message_event_t*>(event)->window != m_window)
      return false;
    m_came = true;
    return true;
  }
  bool Came() const { return m_came; }

 private:
  xcb_window_t m_window;
  bool m_came = false;
};

}  // namespace

bool HandleEventsSentSoFar(std::chrono::milliseconds limit) {
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  // A window of no size that nobody sees: a client message sent to it with
  // no event mask goes to the program that made it.
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, Root(connection), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_client_message_event_t word = ClientMessage(window, XCB_ATOM_NONE);
  WordWatch watch(window);
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&word));
  xcb_flush(connection);
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!watch.Came() && std::chrono::steady_clock::now() < until) {
    // Qt looks at the server's events as they come; the slice bounds its wait for them.
    QTimer slice;
    slice.setSingleShot(true);
    slice.start(50);
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  xcb_destroy_window(connection, window);
  xcb_flush(connection);
  return watch.Came();
}

bool ShowPictureAtOnce(QWidget& widget, const QImage& picture) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE || picture.format() != QImage::Format_RGB32 || picture.isNull() ||
      picture.width() > 0x7FFF || picture.height() > 0x7FFF)
    return false;
  const auto geometry = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!geometry || !TakesPictureBytes(connection, window, geometry->depth)) return false;
  const xcb_pixmap_t pixmap = xcb_generate_id(connection);
  xcb_create_pixmap(connection, geometry->depth, pixmap, window, static_cast<std::uint16_t>(picture.width()),
                    static_cast<std::uint16_t>(picture.height()));
  const bool sent = PutPicture(connection, pixmap, geometry->depth, picture);
  if (sent) {
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
  }
  // The window keeps its background; the pixmap's name is no longer needed.
  xcb_free_pixmap(connection, pixmap);
  xcb_flush(connection);
  return sent;
}

void DropPictureBackground(QWidget& widget) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return;
  const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
  xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &none);
  xcb_flush(connection);
}

bool AskDesktopToActivate(QWidget& widget, unsigned userTime) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return false;
  const xcb_atom_t activeWindow = Atom(connection, "_NET_ACTIVE_WINDOW");
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (activeWindow == XCB_ATOM_NONE || !screen) return false;
  xcb_client_message_event_t event = ClientMessage(window, activeWindow);
  event.data.data32[0] = 2;  // the request of a pager or task bar: the user's own
  event.data.data32[1] = userTime ? userTime : XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
  return true;
}

void HandKeyboardOver(const QWidget& going, const QWidget* successor, unsigned userTime) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(going);
  if (!connection || window == XCB_WINDOW_NONE) return;
  const auto focus = Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (!focus || focus->focus != window) return;
  xcb_window_t next = successor ? NativeWindow(*successor) : NextWindowShown(connection, window);
  if (next == XCB_WINDOW_NONE || next == window || !ShownManaged(connection, next)) return;
  // Sent ahead of the going window's unmapping, on the same connection: the
  // server moves the keys at once, and a manager that looks for the window
  // that had the keyboard as the going one goes finds the one taking over.
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, next, userTime ? userTime : XCB_CURRENT_TIME);
}

std::optional<QMargins> FrameToCome(QWidget& widget, std::chrono::milliseconds limit) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return std::nullopt;
  constexpr std::uint32_t kMostSupported = 1024;
  const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const std::vector<std::uint32_t> supported =
      Items(connection, Root(connection), Atom(connection, "_NET_SUPPORTED"), kMostSupported);
  if (request == XCB_ATOM_NONE || std::find(supported.begin(), supported.end(), request) == supported.end())
    return std::nullopt;
  const xcb_client_message_event_t question = ClientMessage(window, request);
  xcb_send_event(connection, 0, Root(connection), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&question));
  xcb_flush(connection);
  // The manager answers by setting the property on the window.
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::vector<std::uint32_t> widths = Items(connection, window, extents);
    if (widths.size() == 4 && std::ranges::all_of(widths, [](std::uint32_t width) { return width < 0x8000; }))
      return QMargins(static_cast<int>(widths[0]), static_cast<int>(widths[2]), static_cast<int>(widths[1]),
                      static_cast<int>(widths[3]));
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void PassKeyToKeyboardWindow(bool pressed, std::uint8_t keycode, unsigned held) {
  if (!Connection() || keycode == 0) return;
  KeysOnTheirWay& way = OnTheirWay();
  way.keys.push_back(KeyOnItsWay{pressed, keycode, held});
  way.until = std::chrono::steady_clock::now() + kManagersMoveOfTheKeyboard;
  HandKeysOn();
}

void RemoveDesktopName(QWidget& widget) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return;
  xcb_delete_property(connection, window, XCB_ATOM_WM_NAME);
  xcb_delete_property(connection, window, Atom(connection, "_NET_WM_NAME"));
  xcb_flush(connection);
}

std::optional<QPoint> DesktopPlace(const QWidget& widget) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  const xcb_screen_t* screen = connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
  if (!screen || window == XCB_WINDOW_NONE) return std::nullopt;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
  if (!reply) return std::nullopt;
  const QPoint place(reply->dst_x, reply->dst_y);
  std::free(reply);
  return place;
}

bool HiddenByDesktop(const QWidget& widget) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return false;
  const auto attributes =
      Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  return attributes && attributes->map_state != XCB_MAP_STATE_VIEWABLE;
}

bool NotTakenInByDesktop(const QWidget& widget) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return false;
  const auto attributes =
      Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  if (!attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE) return false;
  const xcb_atom_t state = Atom(connection, "WM_STATE");
  const auto reply = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, state, state, 0, 0), nullptr));
  return reply && reply->type == XCB_ATOM_NONE;
}

void AskDesktopToShowAgain(QWidget& widget) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return;
  xcb_map_window(connection, window);
  xcb_flush(connection);
}

bool DisplayConnectionBroken() {
  xcb_connection_t* connection = Connection();
  return connection && xcb_connection_has_error(connection) != 0;
}

}  // namespace layer
