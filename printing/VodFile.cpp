/*
 * Wraps a Win32 file handle with a read buffer. Fill refills the buffer once all its bytes are
 * taken, and ReadByte, ReadBlock and ReadScriptLine consume from it. SeekTo and Position allow for
 * bytes read ahead but not yet taken. Opening retries for several seconds while pumping messages,
 * and writing goes straight to the handle.
 */
#include "VodFile.h"

#include <algorithm>

#include "VodPump.h"
#include "win32/Clock.h"
#include "win32/Errors.h"
#include "win32/Files.h"

namespace vod {
namespace {

constexpr int kRetries = 5;
constexpr DWORD kAccessConflict = 32;

// Mode 'w' creates or truncates the file with no sharing; any other mode opens an existing file
// read-only and lets others read it too.
HANDLE Open(const std::string& name, char mode) {
  if (mode == 'w')
    return CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
  return CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
}

// Waits until the tick count enters the next second, which takes between 0 and 1 second: from 4300
// ms it waits until 5000. Messages are pumped meanwhile.
void WaitForNextSecond() {
  DWORD second = GetTickCount() / 1000;
  while (GetTickCount() / 1000 == second) {
    PumpMessages();
    Sleep(10);
  }
}

}  // namespace

std::unique_ptr<VodFile> VodFile::OpenRetry(const std::string& name, char mode, DWORD* error) {
  if (error) *error = 0;
  // Six attempts in all, with five waits between them.
  for (int attempt = 0; attempt <= kRetries; ++attempt) {
    if (attempt > 0) WaitForNextSecond();
    HANDLE handle = Open(name, mode);
    if (handle != INVALID_HANDLE_VALUE) return std::unique_ptr<VodFile>(new VodFile(handle));
  }
  // Code 32 is reported whatever made the last attempt fail.
  if (error) *error = kAccessConflict;
  return nullptr;
}

VodFile::~VodFile() { CloseHandle(m_handle); }

// Returns true while unread bytes remain. A failed read is remembered in m_readError and ends
// reading, as does an empty read.
bool VodFile::Fill() {
  if (m_next < m_end) return true;
  DWORD read = 0;
  if (!ReadFile(m_handle, m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &read, nullptr)) {
    m_readError = true;
    return false;
  }
  m_next = 0;
  m_end = read;
  return read > 0;
}

// Byte 26 is returned both at the end of the file and after a read error.
int VodFile::ReadByte() { return Fill() ? m_buffer[m_next++] : 26; }

long VodFile::ReadBlock(void* buffer, size_t size, size_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  size_t wanted = size * count, done = 0;
  while (done < wanted && Fill()) {
    size_t piece = std::min(wanted - done, m_end - m_next);
    std::copy_n(m_buffer.data() + m_next, piece, out + done);
    m_next += piece;
    done += piece;
  }
  // Once any read has failed, -1 is returned even if bytes were copied.
  return m_readError ? -1 : static_cast<long>(done);
}

bool VodFile::ReadScriptLine(std::string& line, size_t size) {
  line.clear();
  if (m_ended) return false;
  bool readAny = false;
  while (Fill()) {
    unsigned char byte = m_buffer[m_next++];
    readAny = true;
    // Byte 26 ends the text for good, so later calls return false at once.
    if (byte == 26) {
      m_ended = true;
      break;
    }
    // Keeps at most size-1 bytes but still consumes the rest of the line through its newline.
    if (line.size() + 1 < size) line += static_cast<char>(byte);
    if (byte == '\n') break;
  }
  return readAny;
}

int VodFile::AtEnd() { return Position() >= Size() ? 2 : 0; }

int VodFile::SeekTo(long distance, DWORD origin) {
  // The system pointer is ahead by the buffered bytes not yet taken, so a relative move is
  // shortened by them before the buffer is dropped.
  if (origin == FILE_CURRENT) distance -= static_cast<long>(m_end - m_next);
  m_next = m_end = 0;
  LONG high = static_cast<LONG>(static_cast<long long>(distance) >> 32);
  const DWORD low = SetFilePointer(m_handle, static_cast<LONG>(distance & 0xFFFFFFFF), &high, origin);
  // A low part equal to INVALID_SET_FILE_POINTER counts as a failure only when GetLastError
  // reports one; 2 marks failure.
  return low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR ? 2 : 0;
}

ULONGLONG VodFile::Position() {
  LONG high = 0;
  const DWORD low = SetFilePointer(m_handle, 0, &high, FILE_CURRENT);
  // Subtracts the read-ahead bytes, giving the position of the next byte a caller gets.
  return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32 | low) - (m_end - m_next);
}

ULONGLONG VodFile::Size() {
  DWORD high = 0;
  const DWORD low = GetFileSize(m_handle, &high);
  return static_cast<ULONGLONG>(high) << 32 | low;
}

bool VodFile::WriteText(std::string_view text) {
  DWORD written = 0;
  // True only when every byte was written.
  return WriteFile(m_handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace vod
