/*
 * Maps the class library's open flags onto CreateFile's access, sharing and disposition, keeps the
 * handle in m_hFile (INVALID_HANDLE_VALUE while closed) and keeps the name given to Open in
 * m_strFileName. After Open, each operation whose platform call fails throws a CFileException
 * built from GetLastError. Open reports through its result and optional record instead, and Abort
 * and the destructor do not throw. Positions and sizes are split into 32-bit halves for the
 * platform calls and joined again into 64 bits. The status calls read the host's stat data.
 */
#include "mfc/CFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/KernelObjects.h"
#include "win32/Paths.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

DWORD AccessOf(UINT flags) {
  // Only the low two bits choose the access; a value of 3 reads, as modeRead does.
  switch (flags & 3) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

DWORD SharingOf(UINT flags) {
  // Bits 0x70 choose the sharing; shareCompat and shareExclusive both give no sharing.
  switch (flags & 0x70) {
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;  // compatibility mode is exclusive, as on the platform
  }
}

DWORD DispositionOf(UINT flags) {
  // modeCreate alone truncates an existing file (CREATE_ALWAYS), and with modeNoTruncate it keeps
  // the file (OPEN_ALWAYS); without modeCreate the file must already exist.
  if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
  return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

CFile::CFile() = default;

CFile::CFile(const char* fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
  // Abort is used rather than Close so that the destructor does not throw.
  if (IsOpen()) Abort();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
  // A file that is already open is dropped first, and the name is recorded even when this open
  // fails.
  if (IsOpen()) Abort();
  m_strFileName = fileName;
  HANDLE handle = CreateFile(fileName, AccessOf(openFlags), SharingOf(openFlags), nullptr, DispositionOf(openFlags),
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error) {
      error->m_lOsError = static_cast<LONG>(GetLastError());
      error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  m_hFile = handle;
  return TRUE;
}

void CFile::ThrowLastError() const {
  LONG osError = static_cast<LONG>(GetLastError());
  AfxThrowFileException(CFileException::OsErrorToException(osError), osError, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, count, &read, nullptr)) ThrowLastError();
  return read;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) ThrowLastError();
  // A partial write is reported as a full disk, with -1 as the system error.
  if (written != count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LONG high = static_cast<LONG>(offset >> 32);
  // The offset is split into two halves: 0x100000010 goes as low 0x10 and high 1, and the call
  // hands the new high half back through high.
  const DWORD low = SetFilePointer(m_hFile, static_cast<LONG>(offset & 0xFFFFFFFF), &high, from);
  // All bits set in the low half is also a valid position, so only a set last error marks a
  // failure.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) ThrowLastError();
  return static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32 | low;
}

ULONGLONG CFile::GetPosition() const {
  LONG high = 0;
  const DWORD low = SetFilePointer(m_hFile, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) ThrowLastError();
  return static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32 | low;
}

ULONGLONG CFile::GetLength() const {
  DWORD high = 0;
  const DWORD low = GetFileSize(m_hFile, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) ThrowLastError();
  return static_cast<ULONGLONG>(high) << 32 | low;
}

void CFile::SetLength(ULONGLONG newLength) {
  const ULONGLONG at = GetPosition();
  Seek(static_cast<LONGLONG>(newLength), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
  // The position goes back to where it was when that lies inside the new length, and otherwise
  // stays at the new end: at 10 with length 100 it returns to 10, at 200 it stays at 100.
  if (at < newLength) Seek(static_cast<LONGLONG>(at), begin);
}

void CFile::Flush() {
  if (IsOpen() && !FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  if (IsOpen() && !CloseHandle(m_hFile)) {
    // The handle is marked closed before the throw, so a later Close or the destructor does not
    // close it again.
    m_hFile = INVALID_HANDLE_VALUE;
    ThrowLastError();
  }
  m_hFile = INVALID_HANDLE_VALUE;
  m_strFileName.Empty();
}

void CFile::Abort() {
  if (IsOpen()) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_strFileName.Empty();
}

namespace {

BOOL FillStatus(const struct stat& st, const CString& fullName, CFileStatus& status) {
  status.m_ctime = CTime(st.st_ctime);
  status.m_mtime = CTime(st.st_mtime);
  status.m_atime = CTime(st.st_atime);
  status.m_size = static_cast<ULONGLONG>(st.st_size);
  // A directory is reported as such; otherwise a file the owner can write is normal and any other
  // file is readOnly.
  status.m_attribute = S_ISDIR(st.st_mode) ? CFile::directory : (st.st_mode & S_IWUSR) ? CFile::normal : CFile::readOnly;
  // The name is cut to _MAX_PATH - 1 characters and always ends in a NUL.
  std::strncpy(status.m_szFullName, fullName, _MAX_PATH - 1);
  status.m_szFullName[_MAX_PATH - 1] = '\0';
  return TRUE;
}

}  // namespace

BOOL CFile::GetStatus(CFileStatus& status) const {
  struct stat st;
  // A handle with no host descriptor gives FALSE. The full name reported is the name as opened,
  // not a resolved path.
  int fd = layer::HostDescriptor(m_hFile);
  if (fd < 0 || fstat(fd, &st) != 0) return FALSE;
  return FillStatus(st, m_strFileName, status);
}

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status) {
  struct stat st;
  if (!fileName || stat(layer::HostPath(fileName).c_str(), &st) != 0) return FALSE;
  char full[_MAX_PATH];
  // When the full path needs more room than the buffer, the name as given is used instead.
  if (GetFullPathName(fileName, _MAX_PATH, full, nullptr) >= _MAX_PATH) std::strncpy(full, fileName, _MAX_PATH - 1);
  full[_MAX_PATH - 1] = '\0';
  return FillStatus(st, full, status);
}

void CFile::Remove(const char* fileName) {
  if (!DeleteFile(fileName)) {
    LONG osError = static_cast<LONG>(GetLastError());
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError, fileName);
  }
}

void CFile::Rename(const char* oldName, const char* newName) {
  if (!MoveFile(oldName, newName)) {
    LONG osError = static_cast<LONG>(GetLastError());
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError, oldName);
  }
}

CString CFile::GetFileName() const {
  // The later of the last backslash and the last slash ends the folder part. With neither, -1 + 1
  // keeps the whole name, and C:\a/b.txt gives b.txt.
  int slash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
  return m_strFileName.Mid(slash + 1);
}
