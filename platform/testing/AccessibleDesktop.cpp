#include "testing/AccessibleDesktop.h"

#include <signal.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "testing/XDesktop.h"

namespace layer::testing {
namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
// Deep enough for any dialog; a guard against a tree that does not end.
constexpr int kDeepest = 24;

// The texts quoted in what gdbus prints of a value (GVariant's text form:
// '...' or "...", with backslash escapes), in order.
std::vector<std::string> QuotedTexts(const std::string& printed) {
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < printed.size(); ++at) {
    const char quote = printed[at];
    if (quote != '\'' && quote != '"') continue;
    std::string text;
    for (++at; at < printed.size() && printed[at] != quote; ++at) {
      if (printed[at] == '\\' && at + 1 < printed.size()) ++at;
      text += printed[at];
    }
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

AccessibleDesktop::AccessibleDesktop(const std::string& display, const std::string& folder) {
  // The bus starts the accessibility service on the first question, with the
  // bus's own variables: the display, and where the service's socket goes.
  const ProgramOutput started =
      RunProgram({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1",
                  "--address=unix:path=" + folder + "/session-bus"},
                 {"DISPLAY=" + display, "HOME=" + folder, "XDG_RUNTIME_DIR=" + folder});
  const std::size_t line = started.output.find('\n');
  if (started.exitCode != 0 || line == std::string::npos) {
    m_problem = "no session bus (dbus-daemon missing?)";
    return;
  }
  m_sessionBus = started.output.substr(0, line);
  m_sessionPid = std::atoi(started.output.c_str() + line + 1);
  const ProgramOutput asked = RunProgram({"gdbus", "call", "--address", m_sessionBus, "--dest", "org.a11y.Bus",
                                          "--object-path", "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"});
  const std::vector<std::string> address = QuotedTexts(asked.output);
  if (asked.exitCode != 0 || address.empty()) {
    m_problem = "no accessibility service (at-spi2-core missing?)";
    return;
  }
  m_accessibilityBus = address.front();
}

AccessibleDesktop::~AccessibleDesktop() {
  // The accessibility service ends with the bus that started it.
  if (m_sessionPid > 0) kill(m_sessionPid, SIGTERM);
}

std::vector<std::string> AccessibleDesktop::Environment() const {
  return {"DBUS_SESSION_BUS_ADDRESS=" + m_sessionBus, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "GNOME_ACCESSIBILITY=1"};
}

std::vector<std::string> AccessibleDesktop::Call(const std::string& bus, const std::string& path,
                                                 const std::string& method,
                                                 const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"gdbus", "call", "--address", m_accessibilityBus, "--dest", bus,
                                   "--object-path", path, "--method", method};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ProgramOutput answer = RunProgram(command);
  return answer.exitCode == 0 ? QuotedTexts(answer.output) : std::vector<std::string>{};
}

void AccessibleDesktop::Collect(const std::string& bus, const std::string& path, std::vector<AccessibleItem>& items,
                                int depth) const {
  const std::vector<std::string> role = Call(bus, path, std::string(kAccessible) + ".GetRoleName");
  const std::vector<std::string> name =
      Call(bus, path, "org.freedesktop.DBus.Properties.Get", {kAccessible, "Name"});
  items.push_back({role.empty() ? "" : role.front(), name.empty() ? "" : name.front()});
  if (depth >= kDeepest) return;
  // The children as pairs of bus name and object path.
  const std::vector<std::string> children = Call(bus, path, std::string(kAccessible) + ".GetChildren");
  for (std::size_t child = 0; child + 1 < children.size(); child += 2)
    Collect(children[child], children[child + 1], items, depth + 1);
}

std::vector<AccessibleItem> AccessibleDesktop::ItemsOfWindow(const std::string& title) const {
  std::vector<AccessibleItem> items;
  if (!Running()) return items;
  const std::vector<std::string> programs = Call(kRegistry, kRoot, std::string(kAccessible) + ".GetChildren");
  for (std::size_t program = 0; program + 1 < programs.size(); program += 2) {
    const std::string& bus = programs[program];
    const std::vector<std::string> windows = Call(bus, programs[program + 1], std::string(kAccessible) + ".GetChildren");
    for (std::size_t window = 0; window + 1 < windows.size(); window += 2) {
      const std::vector<std::string> name =
          Call(bus, windows[window + 1], "org.freedesktop.DBus.Properties.Get", {kAccessible, "Name"});
      if (!name.empty() && name.front() == title) {
        Collect(bus, windows[window + 1], items, 0);
        return items;
      }
    }
  }
  return items;
}

}  // namespace layer::testing
