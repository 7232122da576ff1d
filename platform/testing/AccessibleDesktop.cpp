/*
 * Starts a private session bus with dbus-daemon, asks it for the accessibility bus address (a
 * question that makes the bus start the accessibility service), and opens one named Qt D-Bus
 * connection to that bus. Every later question goes over that one connection. ItemsOfWindow walks
 * the registry root's children as programs, then each program's children as windows, and on a
 * title match collects that window's subtree depth-first through RoleName, Name and Children. A
 * failed step in the constructor sets m_problem, and then ItemsOfWindow returns nothing. The
 * destructor drops the connection and sends SIGTERM to the session bus.
 */
#include "testing/AccessibleDesktop.h"

#include <signal.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cstdlib>
#include <string>

#include "testing/WaitFor.h"
#include "testing/XDesktop.h"

namespace layer::testing {
namespace {

// The registry's root object is where the walk starts; its children are the programs that show
// themselves on the bus.
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
// Name is read through this standard Properties interface, not through a method of the Accessible
// interface.
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Deep enough for any dialog; a guard against a tree that does not end.
constexpr int kDeepest = 24;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The first value of the answer to a method call over a named connection;
// an empty value when the call failed.
QVariant Answer(const std::string& connection, const std::string& bus, const std::string& path, const char* interface,
                const char* method, const QVariantList& arguments = {}) {
  QDBusMessage call = QDBusMessage::createMethodCall(Text(bus), Text(path), interface, method);
  call.setArguments(arguments);
  const QDBusMessage answer =
      QDBusConnection(Text(connection)).call(call, QDBus::Block, static_cast<int>(kPatienceMilliseconds));
  // An error reply or an empty one gives an invalid QVariant, which the callers turn into an empty
  // string or no children.
  if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) return {};
  return answer.arguments().front();
}

}  // namespace

AccessibleDesktop::AccessibleDesktop(const std::string& display, const std::string& folder) {
  // The bus starts the accessibility service on the first question, with the
  // bus's own variables: the display, and where the service's socket goes.
  const ProgramOutput started =
      RunProgram({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1",
                  "--address=unix:path=" + folder + "/session-bus"},
                 {"DISPLAY=" + display, "HOME=" + folder, "XDG_RUNTIME_DIR=" + folder});
  // With --print-address=1 and --print-pid=1, dbus-daemon writes the address as the first line of
  // its output and the pid after it.
  const std::size_t line = started.output.find('\n');
  if (started.exitCode != 0 || line == std::string::npos) {
    m_problem = "no session bus (dbus-daemon missing?)";
    return;
  }
  m_sessionBus = started.output.substr(0, line);
  // atoi stops at the pid's trailing newline; output it cannot read gives 0, which the destructor
  // never signals.
  m_sessionPid = std::atoi(started.output.c_str() + line + 1);
  const std::string session = "varno-session " + m_sessionBus;
  QDBusConnection::connectToBus(Text(m_sessionBus), Text(session));
  const QString address = Answer(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress").toString();
  // This connection only serves the GetAddress question, so it is dropped at once.
  QDBusConnection::disconnectFromBus(Text(session));
  if (address.isEmpty()) {
    m_problem = "no accessibility service (at-spi2-core missing?)";
    return;
  }
  // Qt keys connections by name, so the address is part of the name that every later call passes
  // to Answer.
  m_connection = "varno-accessibility " + address.toStdString();
  if (!QDBusConnection::connectToBus(address, Text(m_connection)).isConnected())
    m_problem = "the accessibility bus " + address.toStdString() + " lets no one in";
}

AccessibleDesktop::~AccessibleDesktop() {
  if (!m_connection.empty()) QDBusConnection::disconnectFromBus(Text(m_connection));
  // The accessibility service ends with the bus that started it.
  if (m_sessionPid > 0) kill(m_sessionPid, SIGTERM);
}

std::vector<std::string> AccessibleDesktop::Environment() const {
  return {"DBUS_SESSION_BUS_ADDRESS=" + m_sessionBus, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "GNOME_ACCESSIBILITY=1"};
}

std::string AccessibleDesktop::RoleName(const Object& object) const {
  return Answer(m_connection, object.first, object.second, kAccessible, "GetRoleName").toString().toStdString();
}

std::string AccessibleDesktop::Name(const Object& object) const {
  const QVariant name =
      Answer(m_connection, object.first, object.second, kProperties, "Get", {QString(kAccessible), QString("Name")});
  // Get answers with a value wrapped in QDBusVariant, which must be unwrapped before toString.
  return qvariant_cast<QDBusVariant>(name).variant().toString().toStdString();
}

// The children come as pairs of bus name and object path.
std::vector<AccessibleDesktop::Object> AccessibleDesktop::Children(const Object& object) const {
  std::vector<Object> children;
  const QVariant answer = Answer(m_connection, object.first, object.second, kAccessible, "GetChildren");
  // A failed call answers with something other than a QDBusArgument, which gives no children.
  if (answer.userType() != qMetaTypeId<QDBusArgument>()) return children;
  const QDBusArgument list = qvariant_cast<QDBusArgument>(answer);
  list.beginArray();
  while (!list.atEnd()) {
    QString bus;
    QDBusObjectPath path;
    list.beginStructure();
    // Each array element is a structure holding a bus name and an object path, read in that order.
    list >> bus >> path;
    list.endStructure();
    children.emplace_back(bus.toStdString(), path.path().toStdString());
  }
  list.endArray();
  return children;
}

void AccessibleDesktop::Collect(const Object& object, std::vector<AccessibleItem>& items, int depth) const {
  items.push_back({RoleName(object), Name(object)});
  // The window sits at depth 0, so at most 25 levels are read, however deep the tree goes.
  if (depth >= kDeepest) return;
  for (const Object& child : Children(object)) Collect(child, items, depth + 1);
}

std::vector<AccessibleItem> AccessibleDesktop::ItemsOfWindow(const std::string& title) const {
  std::vector<AccessibleItem> items;
  if (!Running()) return items;
  // Only the windows of each program are matched, and the first window whose name equals the title
  // wins.
  for (const Object& program : Children({kRegistry, kRoot}))
    for (const Object& window : Children(program))
      if (Name(window) == title) {
        Collect(window, items, 0);
        return items;
      }
  return items;
}

}  // namespace layer::testing
