/*
 * Wraps the platform's open and save file dialogs. The constructor points m_ofn at the object's
 * own name and title buffers, and DoModal fills in the filter and owner just for the call. The
 * getters then read the chosen name back through the offsets the platform wrote into m_ofn.
 */
#include "mfc/CFileDialog.h"

#include <cstring>
#include <string>

#include "mfc/CWinApp.h"
#include "win32/MessageBox.h"

IMPLEMENT_DYNAMIC(CFileDialog, CObject)

CFileDialog::CFileDialog(BOOL openDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_open(openDialog), m_parent(parent) {
  if (defaultExtension) m_defaultExtension = defaultExtension;
  if (fileName) std::strncpy(m_file, fileName, sizeof m_file - 1);
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.lpstrFile = m_file;
  m_ofn.nMaxFile = sizeof m_file;
  m_ofn.lpstrFileTitle = m_title;
  m_ofn.nMaxFileTitle = sizeof m_title;
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.lpstrDefExt = defaultExtension ? static_cast<LPCSTR>(m_defaultExtension) : nullptr;
  if (filter) m_filter = filter;
}

INT_PTR CFileDialog::DoModal() {
  // The class library's filters separate their texts with bars; the platform's with NULs.
  std::string filter = static_cast<LPCSTR>(m_filter);
  // Each bar becomes a NUL and one more NUL ends the list, so Text|*.txt| becomes Text, *.txt and
  // an empty string.
  for (char& c : filter) c = c == '|' ? '\0' : c;
  filter.push_back('\0');
  m_ofn.lpstrFilter = m_filter.IsEmpty() ? nullptr : filter.c_str();
  m_ofn.lpstrDefExt = m_defaultExtension.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_defaultExtension);
  HWND top = nullptr;
  m_ofn.hwndOwner = CWnd::GetSafeOwner_(m_parent ? m_parent->m_hWnd : nullptr, &top);
  BOOL chosen = m_open ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
  if (top) ::EnableWindow(top, TRUE);
  // The local filter string is gone once DoModal returns, so m_ofn must not keep pointing at it.
  m_ofn.lpstrFilter = nullptr;
  return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }

CString CFileDialog::GetFileExt() const {
  // An offset of 0 means there is no extension, and an offset pointing at the terminator means the
  // name ends in a dot; both give an empty string.
  if (m_ofn.nFileExtension == 0 || m_ofn.lpstrFile[m_ofn.nFileExtension] == '\0') return CString("");
  return CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
  std::string name = m_ofn.lpstrFile + m_ofn.nFileOffset;
  std::size_t dot = name.find_last_of('.');
  // A name with no dot comes back whole, and a.b.txt gives a.b.
  return CString(name.substr(0, dot).c_str());
}
