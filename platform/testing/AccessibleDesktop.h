// What the programs on a test's desktop show of the toolkit's own windows
// (the desktop's file dialog, say), which the layer cannot describe: read
// through the desktop's accessibility service (AT-SPI), as a screen reader
// reads it, on a session bus of the test's own. The questions go over one
// connection of the test's own: a dialog takes hundreds of them, which a
// program started for each would make minutes on a busy machine.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace layer::testing {

struct AccessibleItem {
  std::string role;  // AT-SPI's role name: "label", "push button", "column header" ...
  std::string name;  // UTF-8, as a screen reader speaks it
};

class AccessibleDesktop {
 public:
  // For the programs on an X display; folder: a folder of the test's own
  // for the buses' sockets. See Running() and Problem().
  AccessibleDesktop(const std::string& display, const std::string& folder);
  ~AccessibleDesktop();
  AccessibleDesktop(const AccessibleDesktop&) = delete;
  AccessibleDesktop& operator=(const AccessibleDesktop&) = delete;

  bool Running() const { return m_problem.empty(); }
  const std::string& Problem() const { return m_problem; }

  // The variables ("NAME=value") with which a program shows itself there.
  std::vector<std::string> Environment() const;

  // The items of a program's window whose name is a title (UTF-8), in the
  // order they stand in, the window itself first; empty when no program
  // shows such a window.
  std::vector<AccessibleItem> ItemsOfWindow(const std::string& title) const;

 private:
  // An accessible object: the bus name of its program and its path.
  using Object = std::pair<std::string, std::string>;
  std::string RoleName(const Object& object) const;
  std::string Name(const Object& object) const;
  std::vector<Object> Children(const Object& object) const;
  void Collect(const Object& object, std::vector<AccessibleItem>& items, int depth) const;

  std::string m_sessionBus;
  int m_sessionPid = -1;
  // The name of the connection to the accessibility bus; empty when there is none.
  std::string m_connection;
  std::string m_problem;
};

}  // namespace layer::testing
