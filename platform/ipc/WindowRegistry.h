// The per-user registry of top-level windows: every program of the user that
// owns top-level windows publishes them here (handle, owner process and
// thread, parent, flags, class name, title, user data) in one shared table,
// and every program finds the others' windows in it. The order of the table
// is the order in which GetWindow walks the windows, the topmost first.
// Entries of processes that have ended, and damaged entries, never count.
// A table lasts while a program holds it: the last one to end removes it,
// and a program that opens a table removes those of the user's tables that
// programs which ended without removing them (killed, say) left behind.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win32/Types.h"

namespace layer::ipc {

constexpr DWORD kWindowVisible = 0x1;
constexpr DWORD kWindowEnabled = 0x2;
constexpr DWORD kWindowIconic = 0x4;

struct WindowEntry {
  DWORD handle = 0;
  DWORD processId = 0;
  DWORD threadId = 0;
  DWORD parent = 0;
  DWORD flags = kWindowEnabled;
  LONG userData = 0;
  std::string className;
  std::string title;
};

class WindowRegistry {
 public:
  // The registry of the user (its name may carry VARNO_IPC_SPACE, so that
  // tests keep to a registry of their own); held until the program ends.
  static WindowRegistry& OfUser();
  // The table of that shared-memory name ("/varno4-<uid>-windows..."), held
  // until the registry goes.
  explicit WindowRegistry(const std::string& objectName);
  ~WindowRegistry();
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  // Adds or updates a window of this process; a new window goes on top.
  // False when the table is full or another live program holds the handle.
  bool Publish(const WindowEntry& entry);
  void Withdraw(DWORD handle);
  bool BringToTop(DWORD handle);
  std::optional<WindowEntry> Find(DWORD handle);
  // The live windows, the topmost first.
  std::vector<WindowEntry> Entries();
  // The topmost live window with that class and title (null: any), or 0.
  DWORD FindWindow(const char* className, const char* title);
  // The window that GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT or GW_HWNDPREV
  // names from handle, or 0.
  DWORD Neighbour(DWORD handle, UINT relation);
  // The live windows' handles, the topmost first.
  std::vector<DWORD> Order();

 private:
  struct Table;
  struct Slot;
  class Access;
  static WindowEntry EntryOf(const Slot& slot);
  // Gives up this process's hold on the table; the last holder removes its name.
  void Leave();

  std::string m_objectName;
  int m_holder = 0;  // the process that holds the table; a child of a fork does not
  Table* m_table = nullptr;
  int m_fd = -1;
  std::mutex m_mutex;  // the file lock does not part the threads of one process
};

// The start time of a process as the system counts it, or 0 when it is gone;
// with the process id it names one run of a program.
std::uint64_t ProcessStartOf(DWORD processId);

}  // namespace layer::ipc
