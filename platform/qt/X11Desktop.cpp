#include "qt/X11Desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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

}  // namespace

bool AskDesktopToActivate(QWidget& widget, unsigned userTime) {
  xcb_connection_t* connection = Connection();
  const xcb_window_t window = NativeWindow(widget);
  if (!connection || window == XCB_WINDOW_NONE) return false;
  const xcb_atom_t activeWindow = Atom(connection, "_NET_ACTIVE_WINDOW");
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (activeWindow == XCB_ATOM_NONE || !screen) return false;
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = activeWindow;
  event.data.data32[0] = 2;  // the request of a pager or task bar: the user's own
  event.data.data32[1] = userTime ? userTime : XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
  return true;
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

}  // namespace layer
