// The table of this process's windows by handle value.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "win32/UserWindow.h"

namespace layer {

class WindowTable {
 public:
  // Gives the window its handle: a 32-bit value, never 0, unique among the user's programs.
  HWND Add(std::shared_ptr<Window> window);
  void Remove(HWND handle);
  std::shared_ptr<Window> Find(HWND handle);
  std::vector<std::shared_ptr<Window>> All();
  // The windows for which keep(window) holds, in the order they were made;
  // keep runs under the table's lock and must not call the table. For the
  // questions asked whenever a program looks at its queue, which mostly
  // keep none: no other window is held for them.
  template <class Keep>
  std::vector<std::shared_ptr<Window>> AllWhere(const Keep& keep) {
    return Where(m_order, keep);
  }
  // The same among the top-level windows, in their z-order.
  template <class Keep>
  std::vector<std::shared_ptr<Window>> TopLevelWhere(const Keep& keep) {
    return Where(m_zOrder, keep);
  }
  // Runs visit(find) with find(handle) giving the window (null when none)
  // under one hold of the table's lock for every lookup: for walks through a
  // tree of windows that only read them. The windows are held by the table
  // while visit runs; visit must not call the table.
  template <class Visit>
  auto WithLookup(Visit&& visit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return visit([this](HWND handle) -> const Window* {
      auto found = m_windows.find(Key(handle));
      return found == m_windows.end() ? nullptr : found->second.get();
    });
  }

  // The z-order of the top-level windows, the topmost first. Windows that
  // stay on top (WS_EX_TOPMOST) are kept above all others. A new top-level
  // window goes to the top of its band.
  std::vector<std::shared_ptr<Window>> TopLevel();
  // Moves a top-level window behind insertAfter (a window of its band), or to
  // the top or bottom; HWND_TOPMOST and HWND_NOTOPMOST change its band.
  // True when the order or the band changed.
  bool PlaceTopLevel(HWND handle, HWND insertAfter);

 private:
  static DWORD Key(HWND handle);
  template <class Keep>
  std::vector<std::shared_ptr<Window>> Where(const std::vector<std::shared_ptr<Window>>& windows, const Keep& keep) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Window>> kept;
    for (const auto& window : windows)
      if (keep(*window)) kept.push_back(window);
    return kept;
  }
  std::mutex m_mutex;
  std::map<DWORD, std::shared_ptr<Window>> m_windows;
  std::atomic<unsigned> m_changes{0};  // windows added and removed
  std::vector<std::shared_ptr<Window>> m_order;
  std::vector<std::shared_ptr<Window>> m_zOrder;
};

WindowTable& Windows();

}  // namespace layer
