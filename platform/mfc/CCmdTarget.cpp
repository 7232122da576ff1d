#include "mfc/CCmdTarget.h"

#include <cstddef>
#include <cstdint>

#include "mfc/CCmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

namespace {

// The entry that a map chain gives a window message, kept for the next time
// the same chain gets it: a control whose lines are renumbered one by one
// gets thousands of messages that no map of its chain takes. Maps never
// change; commands and notifications, which also look at codes and ids, and
// registered messages, whose numbers come later, are not kept.
struct KnownEntry {
  const AFX_MSGMAP* map = nullptr;
  UINT message = 0;
  const AFX_MSGMAP_ENTRY* entry = nullptr;
};
constexpr std::size_t kKnownEntries = 64;
// In the thread's static block, as the message frames of CWnd.
[[gnu::tls_model("initial-exec")]] thread_local KnownEntry knownEntries[kKnownEntries];

KnownEntry& KnownSlot(const AFX_MSGMAP* map, UINT message) {
  return knownEntries[(message ^ (reinterpret_cast<std::uintptr_t>(map) >> 4)) % kKnownEntries];
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
  bool routed = message == WM_COMMAND || message == WM_NOTIFY;
  const AFX_MSGMAP* first = GetMessageMap();
  const bool keep = !routed && message != 0 && message < 0xC000;
  if (keep) {
    const KnownEntry& known = KnownSlot(first, message);
    if (known.map == first && known.message == message) return known.entry;
  }
  const AFX_MSGMAP_ENTRY* found = FindEntryInMaps(first, message, code, id);
  if (keep) KnownSlot(first, message) = KnownEntry{first, message, found};
  return found;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntryInMaps(const AFX_MSGMAP* first, UINT message, UINT code, UINT id) {
  bool routed = message == WM_COMMAND || message == WM_NOTIFY;
  for (const AFX_MSGMAP* map = first; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
      if (entry->pnRegistered) {
        if (*entry->pnRegistered == message && message != 0) return entry;
        continue;
      }
      if (entry->nMessage != message) continue;
      if (!routed) return entry;
      if (entry->nCode == code && id >= entry->nID && id <= entry->nLastID) return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A query only looks for a command handler; the routing around it is the command's own.
  if (code == CN_QUERY_HANDLER) return FindEntry(WM_COMMAND, CN_COMMAND, id) != nullptr;
  UINT message = code == -1 ? WM_NOTIFY : WM_COMMAND;  // notifications come with code -1 and their own code in the header
  UINT entryCode = static_cast<UINT>(code);
  if (message == WM_NOTIFY) entryCode = reinterpret_cast<const NMHDR*>(lParam)->code;
  const AFX_MSGMAP_ENTRY* entry = FindEntry(message, entryCode, id);
  if (!entry) return FALSE;
  LRESULT answer = entry->pfn(this, wParam, lParam);
  // An update handler that passes its item on counts as not having handled it.
  if (code == CN_UPDATE_COMMAND_UI) return answer != 0;
  if (result) *result = answer;
  return TRUE;
}
