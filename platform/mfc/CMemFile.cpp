/*
 * Keeps a byte block with its buffer size, file length and position. Writes grow the block through
 * GrowTo in whole multiples of the growth size, and zero-fill any gap left by seeking past the
 * end. A block attached from the caller is neither freed nor reallocated: the first time it must
 * grow, its contents are copied into a new allocation, which the file then owns. Release returns
 * every field to the empty state, and the destructor, Close, Attach and Detach all go through it.
 */
#include "mfc/CMemFile.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_nGrowBytes(growBytes) {
  Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() { Release(); }

void CMemFile::Release() {
  // Frees only a block the file owns; afterwards the file is empty and owns whatever it allocates
  // next.
  if (m_bAutoDelete) std::free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nBufferSize = m_nFileSize = m_nPosition = 0;
  m_bAutoDelete = true;
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
  // Drops the previous block first, so attaching over an owned block frees that block.
  Release();
  m_lpBuffer = buffer;
  m_nBufferSize = size;
  // A block that may not grow is read as data; one that grows is written into.
  m_nFileSize = growBytes == 0 ? size : 0;
  m_nGrowBytes = growBytes;
  // The caller's block stays the caller's: nothing here frees it or passes it to realloc.
  m_bAutoDelete = false;
}

BYTE* CMemFile::Detach() {
  BYTE* block = m_lpBuffer;
  // Clearing the pointer before Release keeps the block being handed out from being freed.
  m_lpBuffer = nullptr;
  m_bAutoDelete = true;
  Release();
  return block;
}

BOOL CMemFile::Open(const char*, UINT, CFileException* error) {
  // A memory file is never opened by name.
  if (error) error->m_cause = CFileException::generic;
  return FALSE;
}

void CMemFile::GrowTo(DWORD newSize) {
  if (newSize <= m_nBufferSize) return;
  // A fixed block that is too small cannot grow, so the write or length change fails with a memory
  // exception.
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  // Rounds the shortfall up to whole growth steps: with buffer 1024 and growth 1024, a new size of
  // 1500 takes 1 step (2048), and 2049 takes 2 steps (3072).
  const ULONGLONG steps = (static_cast<ULONGLONG>(newSize) - m_nBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
  const ULONGLONG grown = m_nBufferSize + steps * m_nGrowBytes;
  if (grown > 0xFFFFFFFFu) AfxThrowMemoryException();
  const DWORD size = static_cast<DWORD>(grown);
  // An owned block is resized by realloc; a caller's block is left untouched, and its contents are
  // copied into a fresh block below.
  void* block = m_bAutoDelete ? std::realloc(m_lpBuffer, size) : std::malloc(size);
  if (!block) AfxThrowMemoryException();
  if (!m_bAutoDelete && m_lpBuffer) std::memcpy(block, m_lpBuffer, m_nFileSize);
  m_lpBuffer = static_cast<BYTE*>(block);
  m_nBufferSize = size;
  m_bAutoDelete = true;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  // Reading at or past the end yields 0 bytes, which is how the caller sees the end.
  if (m_nPosition >= m_nFileSize || count == 0) return 0;
  UINT available = m_nFileSize - m_nPosition;
  UINT read = count < available ? count : available;
  std::memcpy(buffer, m_lpBuffer + m_nPosition, read);
  m_nPosition += read;
  return read;
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  // Refuses a write that would carry the position past 0xFFFFFFFF.
  if (count > 0xFFFFFFFFu - m_nPosition) AfxThrowFileException(CFileException::diskFull);
  DWORD end = m_nPosition + count;
  GrowTo(end);
  // After a seek past the end, the gap is zero-filled: with length 10 and position 16, bytes 10 to
  // 15 are cleared.
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
  m_nPosition = end;
  if (end > m_nFileSize) m_nFileSize = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  const long long base = from == current ? m_nPosition : from == end ? m_nFileSize : 0;
  // Rejects a target below 0 or above 0xFFFFFFFF; a target past the end is allowed, and only a
  // later write extends the file.
  if (offset < -base || offset > static_cast<long long>(0xFFFFFFFFu) - base)
    AfxThrowFileException(CFileException::badSeek);
  m_nPosition = static_cast<DWORD>(base + offset);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength) {
  if (newLength > 0xFFFFFFFFu) AfxThrowMemoryException();
  const DWORD length = static_cast<DWORD>(newLength);
  // Growing zero-fills the new bytes; shrinking keeps the buffer and pulls a position that lies
  // beyond back to the new end.
  GrowTo(length);
  if (length > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, length - m_nFileSize);
  m_nFileSize = length;
  if (m_nPosition > length) m_nPosition = length;
}

void CMemFile::Close() { Release(); }
