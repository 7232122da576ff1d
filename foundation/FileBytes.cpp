/*
 * Reads a whole file into one buffer, and writes a whole file by way of a new file beside the old
 * one, which then replaces it in one move. ReadFileBytes tells a missing file apart from one that
 * would not open or came short, and it leaves the buffer empty after a short or failed read.
 * WriteFileReplacing removes the new file on every failure.
 */
#include "foundation/FileBytes.h"

#include "mfc/CFile.h"
#include "mfc/CFileException.h"
#include "win32/Files.h"

FileRead ReadFileBytes(const char* path, CDynBuf& content) {
  content.Empty();
  CFileStatus status;
  // A path whose status cannot be had counts as Missing before any open is tried.
  if (!CFile::GetStatus(path, status)) return FileRead::Missing;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FileRead::NotOpened;
  try {
    const ULONGLONG length = file.GetLength();
    // The limit keeps the length within the int that SetLength takes.
    if (length > 0x7FFFFFF0u || !content.SetLength(static_cast<int>(length))) return FileRead::Short;
    if (file.Read(content.GetData(), static_cast<UINT>(length)) != length) {
      content.Empty();
      return FileRead::Short;
    }
  } catch (CFileException* e) {
    e->Delete();
    content.Empty();
    return FileRead::Short;
  }
  return FileRead::Done;
}

BOOL WriteFileReplacing(const char* path, const CDynBuf& content, const char* freshPath) {
  const CString fresh = freshPath ? CString(freshPath) : CString(path) + ".~new";
  CFile out;
  if (!out.Open(fresh, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary)) return FALSE;
  try {
    out.Write(content.GetData(), static_cast<UINT>(content.GetLength()));
    out.Flush();
    out.Close();
  } catch (CFileException* e) {
    e->Delete();
    out.Abort();
    DeleteFile(fresh);
    return FALSE;
  }
  // With MOVEFILE_WRITE_THROUGH the call returns only once the move has reached the disk.
  if (!MoveFileEx(fresh, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFile(fresh);
    return FALSE;
  }
  return TRUE;
}
