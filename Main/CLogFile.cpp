/*
 * Appends time-stamped entries to a log file that is opened on first write, and cuts the file back
 * to its newest entries once it passes kMaxLogBytes. WriteEntry writes a date line led by
 * kEntryMark, the text and a blank line, flushes, and calls CutToLimit when the file is too long.
 */
#include "Main/CLogFile.h"

#include "foundation/CDynBuf.h"
#include "win32/Clock.h"

CLogFile::CLogFile(const char* path) : m_path(path) {}

CLogFile::~CLogFile() {
  Close();
  delete m_file;
}

BOOL CLogFile::Open() {
  // The CFile is made once and reused by later Opens; only the destructor deletes it.
  if (m_file == nullptr) m_file = new CFile;
  // modeCreate with modeNoTruncate creates a missing log and keeps an existing one.
  if (!m_file->Open(m_path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                                CFile::shareDenyWrite | CFile::typeBinary)) {
    return FALSE;
  }
  try {
    m_file->SeekToEnd();
  } catch (CFileException* e) {
    e->Delete();
    m_file->Abort();
    return FALSE;
  }
  m_open = TRUE;
  return TRUE;
}

BOOL CLogFile::Close() {
  if (!m_open) return TRUE;
  // The flag is cleared first, so a Close that fails is not tried again.
  m_open = FALSE;
  try {
    m_file->Close();
  } catch (CFileException* e) {
    e->Delete();
    m_file->Abort();
    return FALSE;
  }
  return TRUE;
}

void CLogFile::WriteEntry(const char* text) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The time is taken before opening; if the file cannot be opened, the entry is dropped.
  if (!m_open && !Open()) return;
  CString dateLine;
  dateLine.Format("%c%02d.%02d.%d   %02d:%02d:%02d\r\n", kEntryMark, now.wDay, now.wMonth, now.wYear, now.wHour,
                  now.wMinute, now.wSecond);
  CDynBuf entry;
  entry.Append(dateLine);
  entry.Append(text);
  entry.Append("\r\n\r\n");
  try {
    m_file->Write(entry.GetData(), static_cast<UINT>(entry.GetLength()));
    m_file->Flush();
    if (m_file->GetLength() > kMaxLogBytes) CutToLimit();
  } catch (CFileException* e) {
    e->Delete();
  }
}

// Keeps the tail from the first entry mark that lies within the last
// kMaxLogBytes; a single entry longer than that stays whole. Only those
// last bytes are read, however long the log has grown.
void CLogFile::CutToLimit() {
  const ULONGLONG length = m_file->GetLength();
  CDynBuf tail;
  tail.SetLength(static_cast<int>(kMaxLogBytes));
  // Example: a limit of 1000 and a length of 1300 read bytes 300 to 1299. A first mark at 40
  // leaves the file holding the 960 bytes from 340 on.
  m_file->Seek(static_cast<LONGLONG>(length - kMaxLogBytes), CFile::begin);
  if (m_file->Read(tail.GetData(), kMaxLogBytes) != kMaxLogBytes) {
    m_file->SeekToEnd();
    return;
  }
  const int keepFrom = tail.Find(kEntryMark, 0);
  if (keepFrom < 0) {
    m_file->SeekToEnd();
    return;
  }
  // The file is emptied and rewritten from its start with the kept tail.
  m_file->SetLength(0);
  m_file->SeekToBegin();
  m_file->Write(tail.GetData() + keepFrom, kMaxLogBytes - static_cast<DWORD>(keepFrom));
  m_file->Flush();
}
