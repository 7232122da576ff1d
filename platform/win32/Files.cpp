/*
 * Implements the platform's file calls over POSIX descriptors. CreateFile maps access and
 * disposition to open() flags and keeps the share modes as byte-range locks on the open file
 * description. It wraps the descriptor in a FileObject handle, which the read, write, seek, size
 * and time calls look up through DescriptorOf. Path calls turn system paths into host paths with
 * HostPath, and calls that hand paths back go through SystemPath, refusing any text it cannot
 * express. Failures set the last error from errno through ErrorFromErrno.
 */
#include "win32/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "win32/Errors.h"
#include "win32/KernelObjects.h"
#include "win32/Paths.h"
#include "win32/RefusedCharacter.h"

namespace {

// Sharing is kept in byte-range locks on open file descriptions far beyond
// any real file contents. Each open holds a shared lock on the bytes of the
// access it has and of the access it denies; an open is refused when another
// open holds the opposite byte. A whole-file flock() serialises the check and
// the take (flock and byte-range locks do not meet on Linux).
enum LockByte : off_t {
  // The four bytes lie side by side: kHasWrite is the byte after kHasRead, and so on.
  kHasRead = 0x7FFFFFFF00000000LL,
  kHasWrite,
  kDeniesRead,
  kDeniesWrite,
};

// Takes a one-byte lock without waiting. An F_OFD lock belongs to the open file description, so it
// lasts until every descriptor sharing that description is closed.
bool LockRange(int fd, short type, off_t byte) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when another open file description holds the byte.
bool HeldElsewhere(int fd, off_t byte) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = byte;
  probe.l_len = 1;
  // A failing probe counts as not held, so the open goes ahead.
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  // F_OFD_GETLK leaves F_UNLCK only when a write lock could be placed, and any shared lock from
  // another description would block one. Locks of the same description never conflict, so an open
  // never refuses itself.
  return probe.l_type != F_UNLCK;
}

// read and write are the access the open asks for; denyRead and denyWrite are set for the share
// bits the caller left out.
struct Sharing {
  bool read, write, denyRead, denyWrite;
};

// fd must be open for reading: shared byte-range locks need it.
bool TakeSharing(int fd, const Sharing& want) {
  // The whole-file flock turns the check and the locking into one step among all opens of the
  // file. A wait broken by a signal is retried, while any other flock failure goes on without the
  // flock.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Example: GENERIC_READ with share 0 wants read, denyRead and denyWrite. It is refused if
  // another open holds kHasRead or kHasWrite, or holds kDeniesRead.
  bool refused = (want.read && HeldElsewhere(fd, kDeniesRead)) || (want.write && HeldElsewhere(fd, kDeniesWrite)) ||
                 (want.denyRead && HeldElsewhere(fd, kHasRead)) || (want.denyWrite && HeldElsewhere(fd, kHasWrite));
  if (!refused) {
    // Shared locks let many opens hold the same byte; only the write-lock probe above sees them.
    if (want.read) LockRange(fd, F_RDLCK, kHasRead);
    if (want.write) LockRange(fd, F_RDLCK, kHasWrite);
    if (want.denyRead) LockRange(fd, F_RDLCK, kDeniesRead);
    if (want.denyWrite) LockRange(fd, F_RDLCK, kDeniesWrite);
  }
  // Only the flock is dropped; the byte-range locks stay until the description is closed.
  flock(fd, LOCK_UN);
  return !refused;
}

// Owns the I/O descriptor and the descriptor that holds the sharing locks, and closes the pair
// once when they are the same; closing them releases the sharing.
class FileObject : public layer::KernelObject {
 public:
  FileObject(int fd, int lockFd) : m_fd(fd), m_lockFd(lockFd) {}
  ~FileObject() override {
    if (m_lockFd != m_fd) close(m_lockFd);
    close(m_fd);
  }
  int Descriptor() const { return m_fd; }

 private:
  int m_fd;
  int m_lockFd;  // holds the sharing locks; a readable twin of a write-only fd
};

// Gives -1 for a handle that is not a FileObject, and the callers then return FALSE without
// setting an error of their own.
int DescriptorOf(HANDLE handle) {
  auto file = layer::ObjectOf<FileObject>(handle);
  return file ? file->Descriptor() : -1;
}

bool Fail(int err) {
  SetLastError(layer::ErrorFromErrno(err));
  return false;
}

// GENERIC_ALL counts as both read and write. OPEN_EXISTING and TRUNCATE_EXISTING add no flag, so
// open fails on a missing file. Cutting the file for CREATE_ALWAYS and TRUNCATE_EXISTING is left
// to CreateFile.
int OpenFlags(DWORD access, DWORD disposition) {
  int flags = O_CLOEXEC;
  bool reads = access & (GENERIC_READ | GENERIC_ALL);
  bool writes = access & (GENERIC_WRITE | GENERIC_ALL);
  flags |= (reads && writes) ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    default: break;
  }
  return flags;
}

// Returns the size needed, terminator included, when the buffer is null or too small, and
// otherwise the length copied without it. Example: for a 4-character text, a size of 4 returns 5
// and writes nothing, while a size of 5 returns 4.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// A host path handed to the system; 0 when the system cannot write it.
DWORD CopyOutPath(const std::string& hostPath, DWORD size, LPSTR buffer) {
  std::optional<std::string> path = layer::SystemPath(hostPath);
  if (!path) {
    layer::RefuseHostText(hostPath);
    return 0;
  }
  return CopyOut(*path, size, buffer);
}

}  // namespace

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                  HANDLE) {
  // The dispositions run from CREATE_NEW to TRUNCATE_EXISTING as one numeric range, so anything
  // outside it is refused before the file is touched.
  if (!name || !*name || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = layer::HostPath(name);
  struct stat st;
  // Read before open, so that CREATE_ALWAYS and OPEN_ALWAYS can report ERROR_ALREADY_EXISTS at the
  // end.
  bool existed = stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  int fd = open(path.c_str(), OpenFlags(access, disposition), 0666);
  if (fd < 0) {
    int err = errno;
    // EEXIST can only come from O_EXCL, so from CREATE_NEW. ENOENT on a creating disposition means
    // a missing folder; for the other dispositions ErrorFromErrno gives ERROR_FILE_NOT_FOUND.
    SetLastError(err == EEXIST ? ERROR_FILE_EXISTS
                 : err == ENOENT && disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING
                     ? ERROR_PATH_NOT_FOUND
                     : layer::ErrorFromErrno(err));
    return INVALID_HANDLE_VALUE;
  }
  // Example: GENERIC_WRITE with FILE_SHARE_READ gives write plus denyWrite.
  Sharing want{(access & (GENERIC_READ | GENERIC_ALL)) != 0, (access & (GENERIC_WRITE | GENERIC_ALL)) != 0,
               !(share & FILE_SHARE_READ), !(share & FILE_SHARE_WRITE)};
  // A write-only descriptor cannot take the shared F_RDLCK locks, so a second, read-only open of
  // the same path carries them.
  int lockFd = (fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : fd;
  if (lockFd < 0) lockFd = fd;  // unreadable file: its sharing cannot be kept
  if (!TakeSharing(lockFd, want)) {
    if (lockFd != fd) close(lockFd);
    close(fd);
    // A file this open created stays: the other open owns it now as well.
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  // Cutting happens only once sharing allows it, so a refused open harms nothing.
  if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) {
    if (ftruncate(fd, 0) != 0) {
      // errno is saved before close, which may change it.
      int err = errno;
      if (lockFd != fd) close(lockFd);
      close(fd);
      Fail(err);
      return INVALID_HANDLE_VALUE;
    }
  }
  // Only the creating dispositions report a file that was already there; every other success
  // clears the error.
  SetLastError((existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)) ? ERROR_ALREADY_EXISTS
                                                                                          : NO_ERROR);
  return layer::AddHandle(std::make_shared<FileObject>(fd, lockFd));
}

// Reads until toRead bytes arrive or the file ends, retrying on EINTR, and a short count at end of
// file is success. On a read error *read stays 0, even when some bytes had been read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID) {
  if (read) *read = 0;
  int fd = DescriptorOf(file);
  if (fd < 0) return FALSE;
  DWORD total = 0;
  while (total < toRead) {
    ssize_t got = ::read(fd, static_cast<char*>(buffer) + total, toRead - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(errno);
    if (got == 0) break;
    total += static_cast<DWORD>(got);
  }
  if (read) *read = total;
  return TRUE;
}

// Loops over short writes; on failure *written still reports the bytes already written.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID) {
  if (written) *written = 0;
  int fd = DescriptorOf(file);
  if (fd < 0) return FALSE;
  DWORD total = 0;
  while (total < toWrite) {
    ssize_t put = ::write(fd, static_cast<const char*>(buffer) + total, toWrite - total);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      if (written) *written = total;
      return Fail(errno);
    }
    total += static_cast<DWORD>(put);
  }
  if (written) *written = total;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  int fd = DescriptorOf(file);
  if (fd < 0) return INVALID_SET_FILE_POINTER;
  // With a high part, the offset is high << 32 joined with the low part taken unsigned. Without
  // one, distance is a signed 32-bit move. Example: high 1 and low 0 give 4294967296.
  off_t offset = distanceHigh ? ((static_cast<off_t>(*distanceHigh) << 32) | static_cast<DWORD>(distance)) : distance;
  int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
  off_t base = 0;
  // A zero move from the current place reads the pointer without moving it.
  if (whence == SEEK_CUR) base = lseek(fd, 0, SEEK_CUR);
  // The end is read from the file's size, since seeking there to learn it
  // would move the pointer of a request that is then refused.
  struct stat st;
  if (whence == SEEK_END) base = fstat(fd, &st) == 0 ? st.st_size : -1;
  if (base < 0) {
    Fail(errno);
    return INVALID_SET_FILE_POINTER;
  }
  // Checked before lseek, so a refused request leaves the pointer where it was.
  if (base + offset < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // A caller without a high part could not tell a place beyond 4 GiB from
  // the one its low part names: the pointer stays where it is.
  if (!distanceHigh && base + offset > static_cast<off_t>(0xFFFFFFFFu)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t at = lseek(fd, offset, whence);
  if (at < 0) {
    Fail(errno);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(at >> 32);
  // A low part of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER; a caller tells success by
  // GetLastError giving NO_ERROR.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(at);
}

BOOL SetEndOfFile(HANDLE file) {
  int fd = DescriptorOf(file);
  if (fd < 0) return FALSE;
  // The file is cut or extended to the current pointer.
  off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0 || ftruncate(fd, at) != 0) return Fail(errno);
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  int fd = DescriptorOf(file);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) Fail(errno);
    return INVALID_FILE_SIZE;
  }
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<unsigned long long>(st.st_size) >> 32);
  // A size whose low part is INVALID_FILE_SIZE is told from a failure by this.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(st.st_size);
}

BOOL FlushFileBuffers(HANDLE file) {
  int fd = DescriptorOf(file);
  if (fd < 0) return FALSE;
  if (fsync(fd) != 0) return Fail(errno);
  return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write) {
  int fd = DescriptorOf(file);
  struct stat st;
  if (fd < 0) return FALSE;
  if (fstat(fd, &st) != 0) return Fail(errno);
  // creation is filled from st_ctim, the time of the file's last status change.
  if (creation) *creation = layer::FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  if (access) *access = layer::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  if (write) *write = layer::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return TRUE;
}

BOOL DeleteFile(LPCSTR name) {
  if (!name) return Fail(EINVAL);
  std::string path = layer::HostPath(name);
  struct stat st;
  // A directory gives ERROR_ACCESS_DENIED through EACCES and is left for RemoveDirectory.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(EACCES);
  if (unlink(path.c_str()) != 0) return Fail(errno);
  return TRUE;
}

BOOL MoveFile(LPCSTR from, LPCSTR to) { return MoveFileEx(from, to, 0); }

BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
  if (!from || !to) return Fail(EINVAL);
  std::string source = layer::HostPath(from);
  std::string target = layer::HostPath(to);
  struct stat st;
  // Without MOVEFILE_REPLACE_EXISTING, any existing target refuses the move, even a dangling
  // symbolic link, since lstat sees the link itself; rename would otherwise replace the target.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && lstat(target.c_str(), &st) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (std::rename(source.c_str(), target.c_str()) != 0) {
    // Across filesystems rename fails with EXDEV. With MOVEFILE_COPY_ALLOWED the file is copied
    // and the source unlinked, and a failed unlink goes unreported.
    if (errno != EXDEV || !(flags & MOVEFILE_COPY_ALLOWED)) return Fail(errno);
    if (!CopyFile(from, to, !(flags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
    unlink(source.c_str());
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // The folder is the target up to its last slash, with a bare name taking the current folder;
    // syncing it makes the rename itself durable. Example: "/a/b.txt" gives "/a".
    std::string folder = target.substr(0, target.find_last_of('/') == std::string::npos ? 0 : target.find_last_of('/'));
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  return TRUE;
}

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  if (!from || !to) return Fail(EINVAL);
  std::error_code error;
  // Without overwrite_existing, copy_file fails with file_exists when the target is already there.
  auto options = failIfExists ? std::filesystem::copy_options::none : std::filesystem::copy_options::overwrite_existing;
  if (!std::filesystem::copy_file(layer::HostPath(from), layer::HostPath(to), options, error)) {
    // file_exists becomes ERROR_FILE_EXISTS rather than the ERROR_ALREADY_EXISTS that
    // ErrorFromErrno gives for EEXIST.
    SetLastError(error == std::errc::file_exists ? ERROR_FILE_EXISTS : layer::ErrorFromErrno(error.value()));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributes(LPCSTR name) {
  struct stat st;
  if (!name || stat(layer::HostPath(name).c_str(), &st) != 0) {
    // A null name fails as EINVAL, which gives ERROR_INVALID_PARAMETER.
    Fail(name ? errno : EINVAL);
    return INVALID_FILE_ATTRIBUTES;
  }
  return layer::AttributesFromMode(st.st_mode);
}

BOOL CreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  if (!name) return Fail(EINVAL);
  // The process umask narrows mode 0777.
  if (mkdir(layer::HostPath(name).c_str(), 0777) != 0) return Fail(errno);
  return TRUE;
}

BOOL RemoveDirectory(LPCSTR name) {
  if (!name) return Fail(EINVAL);
  if (rmdir(layer::HostPath(name).c_str()) != 0) return Fail(errno);
  return TRUE;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
  std::error_code error;
  auto current = std::filesystem::current_path(error);
  if (error) {
    Fail(error.value());
    return 0;
  }
  return CopyOutPath(current.string(), size, buffer);
}

BOOL SetCurrentDirectory(LPCSTR name) {
  if (!name) return Fail(EINVAL);
  if (chdir(layer::HostPath(name).c_str()) != 0) return Fail(errno);
  return TRUE;
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  const char* folder = std::getenv("TMPDIR");
  // TMPDIR is used when set and not empty, and /tmp otherwise; the result always ends in a slash.
  std::string path = folder && *folder ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return CopyOutPath(path, size, buffer);
}

DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (!name) {
    Fail(EINVAL);
    return 0;
  }
  std::string host = layer::HostPath(name);
  std::error_code error;
  // absolute joins a relative name to the current folder, and lexically_normal drops . and .. by
  // text alone, without following links.
  auto full = std::filesystem::absolute(host, error).lexically_normal();
  if (error) {
    Fail(error.value());
    return 0;
  }
  std::optional<std::string> system = layer::SystemPath(full.string());
  if (!system) {
    layer::RefuseHostText(full.string());
    return 0;
  }
  const std::string& text = *system;
  DWORD result = CopyOut(text, size, buffer);
  if (filePart && buffer && result < size) {
    size_t slash = text.find_last_of("/\\");
    *filePart = buffer + (slash == std::string::npos ? 0 : slash + 1);
  }
  return result;
}

namespace layer {

int HostDescriptor(HANDLE file) { return DescriptorOf(file); }

// Only the owner's write bit decides read-only, and a directory reports FILE_ATTRIBUTE_DIRECTORY
// alone.
DWORD AttributesFromMode(unsigned mode) {
  if (S_ISDIR(mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return (mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

// The platform counts 100 ns steps from 1601; 1970 is 11644473600 s later.
constexpr long long kEpochDifference = 11644473600LL;

FILETIME FileTimeFromUnix(long long seconds, long nanoseconds) {
  // Example: Unix time 0 gives 11644473600 × 10^7 = 116444736000000000 ticks, and the nanoseconds
  // lose their last two digits.
  unsigned long long ticks = static_cast<unsigned long long>(seconds + kEpochDifference) * 10000000ULL +
                             static_cast<unsigned long long>(nanoseconds / 100);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

long long UnixFromFileTime(const FILETIME& time) {
  unsigned long long ticks = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // Ticks below a second are dropped, and a time before 1970 gives a negative count.
  return static_cast<long long>(ticks / 10000000ULL) - kEpochDifference;
}

}  // namespace layer
