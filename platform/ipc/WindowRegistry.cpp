#include "ipc/WindowRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <span>
#include <string_view>

#include "ipc/MessageChannel.h"
#include "win32/Codepage.h"
#include "win32/CrossProcess.h"
#include "win32/ProcessTable.h"
#include "win32/SharedNamesLock.h"

namespace layer::ipc {

namespace {
constexpr std::uint32_t kMagic = 0x56344957;  // "WI4V"
constexpr std::uint32_t kVersion = 2;
constexpr size_t kSlots = 1024;
// A table whose programs hold it while they use it (a table of programs
// that do not is never taken for abandoned).
constexpr std::uint32_t kHeldWhileUsed = 0x444C4548;  // "HELD"

template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

// Class names and titles match without regard to case, as the platform's search does.
template <size_t N>
bool SameText(const char (&field)[N], const char* wanted) {
  for (size_t i = 0; i < N; ++i) {
    if (layer::Cp1252ToLower(static_cast<unsigned char>(field[i])) !=
        layer::Cp1252ToLower(static_cast<unsigned char>(wanted[i])))
      return false;
    if (field[i] == '\0') return true;
  }
  return false;
}

template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

struct TableHeader {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t slotCount;
  std::uint32_t nextOrder;
  std::uint32_t slotsInUse;  // no slot at or past this index has been used
  std::uint32_t holding;     // kHeldWhileUsed
};
}  // namespace

struct WindowRegistry::Slot {
  std::uint32_t handle;
  std::uint32_t processId;
  std::uint32_t threadId;
  std::uint32_t parent;
  std::uint32_t flags;
  std::int32_t userData;
  std::uint32_t order;
  std::uint32_t reserved;
  std::uint64_t processStart;
  char className[128];
  char title[256];
};

struct WindowRegistry::Table {
  TableHeader header;
  Slot slots[kSlots];
};

namespace {

// A program holds its table by a shared lock on the table's first byte, of
// its own open of the table: it neither meets the lock by which an
// operation keeps the table to itself nor belongs to one thread.
bool LockFirstByte(int fd, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool MarkedAsHeld(int fd) {
  TableHeader header{};
  return pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) && header.magic == kMagic &&
         header.version == kVersion && header.holding == kHeldWhileUsed;
}

// Whether no program holds the table but, maybe, this one; then this one
// keeps it to itself until it closes it.
bool HeldByNoOther(int fd) { return MarkedAsHeld(fd) && LockFirstByte(fd, F_WRLCK); }

// Whether a process has the file open, by the list of what it has open.
bool HasOpen(const std::string& descriptors, const std::string& path) {
  DIR* folder = opendir(descriptors.c_str());
  if (folder == nullptr) return false;  // another user's process, or gone
  bool open = false;
  for (const dirent* entry = readdir(folder); entry != nullptr && !open; entry = readdir(folder)) {
    char target[512];
    const ssize_t length = readlink((descriptors + "/" + entry->d_name).c_str(), target, sizeof target);
    open = length > 0 && std::string_view(target, static_cast<size_t>(length)) == path;
  }
  closedir(folder);
  return open;
}

// Whether another process has the file open.
bool OpenElsewhere(const std::string& path) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return true;
  const std::string self = std::to_string(getpid());
  bool open = false;
  for (const dirent* process = readdir(processes); process != nullptr && !open; process = readdir(processes)) {
    open = std::isdigit(static_cast<unsigned char>(process->d_name[0])) && self != process->d_name &&
           HasOpen(std::string("/proc/") + process->d_name + "/fd", path);
  }
  closedir(processes);
  return open;
}

// A table whose programs hold it is abandoned when none does; one of
// programs of an earlier make, which take no hold, when none has it open.
bool Abandoned(int fd, const std::string& path) {
  return MarkedAsHeld(fd) ? LockFirstByte(fd, F_WRLCK) : !OpenElsewhere(path);
}

bool IsTableName(const std::string& name, const std::string& prefix) {
  return name == prefix || name.rfind(prefix + "-", 0) == 0;
}

// The user's tables that programs which ended without removing them (killed,
// say) left behind. Called under the names lock.
void RemoveAbandonedTables() {
  const std::string prefix = "varno4-" + std::to_string(getuid()) + "-windows";
  DIR* folder = opendir("/dev/shm");
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    if (!IsTableName(entry->d_name, prefix)) continue;
    const std::string objectName = std::string("/") + entry->d_name;
    const int fd = shm_open(objectName.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) continue;
    if (Abandoned(fd, std::string("/dev/shm") + objectName)) shm_unlink(objectName.c_str());
    close(fd);
  }
  closedir(folder);
}

}  // namespace

std::uint64_t ProcessStartOf(DWORD processId) {
  if (processId == 0 || (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM)) return 0;
  std::string text = layer::ReadProcessFile("/proc/" + std::to_string(processId) + "/stat");
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  // After the name: the state is field 3, the start time field 22.
  size_t pos = close + 1;
  for (int field = 3; field < 22 && pos != std::string::npos; ++field) pos = text.find(' ', pos + 1);
  if (pos == std::string::npos) return 0;
  if (text.compare(close + 2, 1, "Z") == 0) return 0;  // ended, not yet collected
  return std::strtoull(text.c_str() + pos + 1, nullptr, 10);
}

// Holds the table locked for one operation and knows which slots are live.
class WindowRegistry::Access {
 public:
  Access(WindowRegistry& registry, bool writing) : m_registry(registry), m_lock(registry.m_mutex) {
    if (m_registry.m_fd >= 0) flock(m_registry.m_fd, writing ? LOCK_EX : LOCK_SH);
    Table* table = m_registry.m_table;
    TableHeader* header = table ? &table->header : nullptr;
    m_valid = header && header->magic == kMagic && header->version == kVersion && header->slotCount == kSlots &&
              header->slotsInUse <= kSlots;
    if (!m_valid && writing && table) {  // a table that is new or damaged starts again empty
      std::memset(table, 0, sizeof *table);
      header->magic = kMagic;
      header->version = kVersion;
      header->slotCount = kSlots;
      header->holding = kHeldWhileUsed;
      m_valid = true;
    }
  }
  ~Access() {
    if (m_registry.m_fd >= 0) flock(m_registry.m_fd, LOCK_UN);
  }
  Access(const Access&) = delete;
  Access& operator=(const Access&) = delete;

  bool Valid() const { return m_valid; }
  Table& table() { return *m_registry.m_table; }

  bool Live(const Slot& slot) {
    if (slot.handle == 0 || slot.processId == 0 || !Terminated(slot.className) || !Terminated(slot.title))
      return false;
    auto known = m_starts.find(slot.processId);
    if (known == m_starts.end()) known = m_starts.emplace(slot.processId, ProcessStartOf(slot.processId)).first;
    return known->second != 0 && known->second == slot.processStart;
  }
  std::span<Slot> Used() { return std::span<Slot>(table().slots, table().header.slotsInUse); }
  Slot* Find(DWORD handle) {
    for (Slot& slot : Used())
      if (slot.handle == handle && Live(slot)) return &slot;
    return nullptr;
  }
  // The live slots, the topmost first.
  std::vector<Slot*> Ordered() {
    std::vector<Slot*> live;
    for (Slot& slot : Used())
      if (Live(slot)) live.push_back(&slot);
    std::sort(live.begin(), live.end(), [](const Slot* a, const Slot* b) { return a->order > b->order; });
    return live;
  }

 private:
  WindowRegistry& m_registry;
  std::lock_guard<std::mutex> m_lock;
  bool m_valid = false;
  std::map<std::uint32_t, std::uint64_t> m_starts;
};

WindowRegistry& WindowRegistry::OfUser() {
  static WindowRegistry* const registry = [] {
    // Lives as long as the process; its windows may go up to the end.
    auto* made = new WindowRegistry("/varno4-" + std::to_string(getuid()) + "-windows" + SpaceSuffix());
    std::atexit([] { OfUser().Leave(); });
    // Also by a program that ends at once, before it started (win32/ProgramDisplay.h).
    std::at_quick_exit([] { OfUser().Leave(); });
    return made;
  }();
  return *registry;
}

WindowRegistry::WindowRegistry(const std::string& objectName) : m_objectName(objectName), m_holder(getpid()) {
  SharedNamesLock names;
  RemoveAbandonedTables();
  m_fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0) return;
  LockFirstByte(m_fd, F_RDLCK);
  struct stat st;
  if (fstat(m_fd, &st) != 0 || (static_cast<size_t>(st.st_size) < sizeof(Table) && ftruncate(m_fd, sizeof(Table)) != 0))
    return;
  void* map = mmap(nullptr, sizeof(Table), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
  if (map == MAP_FAILED) return;
  m_table = static_cast<Table*>(map);
  Access ready(*this, true);  // a new table is marked as held before another program looks for abandoned ones
}

WindowRegistry::~WindowRegistry() {
  Leave();
  if (m_table) munmap(m_table, sizeof(Table));
  if (m_fd >= 0) close(m_fd);
}

// A program that has left may take a while to end; its hold goes with its
// leaving, so that a program of the space that leaves after it, even at the
// same moment, finds itself the last.
void WindowRegistry::Leave() {
  if (m_fd < 0 || m_objectName.empty() || getpid() != m_holder) return;
  SharedNamesLock names;
  if (HeldByNoOther(m_fd)) shm_unlink(m_objectName.c_str());
  else LockFirstByte(m_fd, F_UNLCK);
  m_objectName.clear();  // a table of that name made later is another program's
}

WindowEntry WindowRegistry::EntryOf(const Slot& slot) {
  WindowEntry entry;
  entry.handle = slot.handle;
  entry.processId = slot.processId;
  entry.threadId = slot.threadId;
  entry.parent = slot.parent;
  entry.flags = slot.flags;
  entry.userData = slot.userData;
  entry.className = slot.className;
  entry.title = slot.title;
  return entry;
}

bool WindowRegistry::Publish(const WindowEntry& entry) {
  if (entry.handle == 0) return false;
  Access access(*this, true);
  if (!access.Valid()) return false;
  DWORD self = static_cast<DWORD>(getpid());
  Slot* target = access.Find(entry.handle);
  if (target && target->processId != self) return false;
  for (size_t i = 0; !target && i < kSlots; ++i) {
    Slot& slot = access.table().slots[i];
    if (access.Live(slot)) continue;  // free, or left by a program that has ended
    target = &slot;
    target->order = ++access.table().header.nextOrder;
    access.table().header.slotsInUse =
        std::max<std::uint32_t>(access.table().header.slotsInUse, static_cast<std::uint32_t>(i + 1));
  }
  if (!target) return false;
  target->handle = entry.handle;
  target->processId = self;
  target->threadId = entry.threadId;
  target->parent = entry.parent;
  target->flags = entry.flags;
  target->userData = entry.userData;
  target->processStart = ProcessStartOf(self);
  CopyField(target->className, entry.className);
  CopyField(target->title, entry.title);
  return true;
}

void WindowRegistry::Withdraw(DWORD handle) {
  Access access(*this, true);
  if (!access.Valid()) return;
  if (Slot* slot = access.Find(handle); slot && slot->processId == static_cast<DWORD>(getpid()))
    std::memset(slot, 0, sizeof *slot);
}

bool WindowRegistry::BringToTop(DWORD handle) {
  Access access(*this, true);
  Slot* slot = access.Valid() ? access.Find(handle) : nullptr;
  if (slot) slot->order = ++access.table().header.nextOrder;
  return slot != nullptr;
}

std::optional<WindowEntry> WindowRegistry::Find(DWORD handle) {
  Access access(*this, false);
  Slot* slot = access.Valid() && handle ? access.Find(handle) : nullptr;
  if (!slot) return std::nullopt;
  return EntryOf(*slot);
}

std::vector<WindowEntry> WindowRegistry::Entries() {
  Access access(*this, false);
  std::vector<WindowEntry> entries;
  if (!access.Valid()) return entries;
  for (const Slot* slot : access.Ordered()) entries.push_back(EntryOf(*slot));
  return entries;
}

DWORD WindowRegistry::FindWindow(const char* className, const char* title) {
  Access access(*this, false);
  if (!access.Valid()) return 0;
  const Slot* best = nullptr;
  for (const Slot& slot : access.Used()) {
    if (slot.handle == 0 || (best && slot.order < best->order)) continue;
    if ((className && !SameText(slot.className, className)) || (title && !SameText(slot.title, title))) continue;
    if (access.Live(slot)) best = &slot;
  }
  return best ? best->handle : 0;
}

std::vector<DWORD> WindowRegistry::Order() {
  Access access(*this, false);
  std::vector<DWORD> handles;
  if (!access.Valid()) return handles;
  for (const Slot* slot : access.Ordered()) handles.push_back(slot->handle);
  return handles;
}

DWORD WindowRegistry::Neighbour(DWORD handle, UINT relation) {
  Access access(*this, false);
  if (!access.Valid()) return 0;
  std::vector<Slot*> ordered = access.Ordered();
  if (ordered.empty()) return 0;
  if (relation == GW_HWNDFIRST) return ordered.front()->handle;
  if (relation == GW_HWNDLAST) return ordered.back()->handle;
  auto at = std::find_if(ordered.begin(), ordered.end(), [&](const Slot* slot) { return slot->handle == handle; });
  if (at == ordered.end()) return 0;
  if (relation == GW_HWNDNEXT) return at + 1 == ordered.end() ? 0 : (*(at + 1))->handle;
  if (relation == GW_HWNDPREV) return at == ordered.begin() ? 0 : (*(at - 1))->handle;
  return 0;
}

}  // namespace layer::ipc
