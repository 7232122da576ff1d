// The application object and its window: opening the window on a command,
// feeding an open one, and the look-ups the window makes for its rows.

#include "comctl/CommCtrl.h"
#include "foundation/SettingNumber.h"
#include "partsinfo/CPartsInfoApp.h"
#include "partsinfo/CPartsInfoDlg.h"
#include "win32/UserWindows.h"

namespace {

// Field numbers in a history entry: field 2 holds the part numbers and field 3 the quantities,
// read element by element with the same index.
constexpr int kPartNumbersField = 2;
constexpr int kQuantitiesField = 3;

// Copies exactly length bytes of one element of a hit's field. present tells an absent element
// apart from an empty one.
CString ElementText(const DdmDatabase& database, int hit, int field, int element, bool& present) {
  int length = 0;
  const BYTE* bytes = database.DdmDbGetElement(hit, field, element, &length);
  present = bytes != nullptr;
  return bytes ? CString(reinterpret_cast<const char*>(bytes), length) : CString();
}

}  // namespace

// Tries the parts database, then the companion one. It returns the field from the first that has
// exactly one hit holding that field; an empty part number or no such hit gives an empty string.
CString CPartsInfoApp::PartsField(const CString& partNumber, int field) const {
  if (partNumber.IsEmpty()) return CString();
  for (DdmDatabase* database : {m_parts_db.get(), m_companion_db.get()}) {
    if (database && database->DdmDbFindKey(partNumber, 0) == 1 && database->DdmDbHasField(0, field))
      return FieldText(*database, 0, field);
  }
  return CString();
}

// Requires history switched on, its database open, a non-empty part number and at least one hit.
bool CPartsInfoApp::HasHistory(const CString& partNumber) const {
  return m_history_on && m_history_db && !partNumber.IsEmpty() && m_history_db->DdmDbFindKey(partNumber, 0) > 0;
}

std::vector<PartsInfoRow> CPartsInfoApp::HistoryParts(const CString& partNumber, int kind) const {
  std::vector<PartsInfoRow> rows;
  if (!HasHistory(partNumber)) return rows;
  // The entries are read whole first: the companion look-ups of the rows
  // must not meet a history result that is still being read.
  std::vector<std::pair<CString, std::pair<bool, CString>>> parts;
  // The key is searched again here, because HasHistory does not keep its hit count.
  const int hits = m_history_db->DdmDbFindKey(partNumber, 0);
  for (int hit = 0; hit < hits; ++hit) {
    int length = 0;
    const BYTE* entryKind = m_history_db->DdmDbGetField(hit, 1, &length);
    // Skips entries whose field 1 is absent or empty, or whose first byte differs from the
    // requested kind.
    if (!entryKind || length < 1 || *entryKind != kind) continue;
    const int count = m_history_db->DdmDbGetElementCount(hit, kPartNumbersField);
    for (int element = 0; element < count; ++element) {
      bool present = false, hasQuantity = false;
      CString part = ElementText(*m_history_db, hit, kPartNumbersField, element, present);
      CString quantity = ElementText(*m_history_db, hit, kQuantitiesField, element, hasQuantity);
      parts.push_back({part, {hasQuantity, quantity}});
    }
  }
  for (const auto& [part, quantity] : parts) {
    PartsInfoRow& row = rows.emplace_back();
    row.partNumber = part;
    // Each row gets one field per column, and none when the column count is negative. The key and
    // quantity columns are filled only when their indices lie within that count; FillColumns is
    // then given the row.
    row.fields.resize(static_cast<size_t>(std::max(m_column_count, 0)));
    if (m_key_field >= 0 && m_key_field < m_column_count)
      row.fields[static_cast<size_t>(m_key_field)] = CompanionField(part, 0);
    if (m_quantity_field >= 0 && m_quantity_field < m_column_count)
      row.fields[static_cast<size_t>(m_quantity_field)] = quantity.first ? quantity.second : CString();
    FillColumns(row);
  }
  return rows;
}

// A command that arrives while the window is open goes to that window rather than opening a second
// one.
void CPartsInfoApp::ShowPartsInfo(TifCommand* command, bool fromOrder, bool orderFailed) {
  if (!m_window_open)
    OpenWindow(command, fromOrder, orderFailed);
  else
    FeedOpenWindow(command, fromOrder, orderFailed);
}

// Runs the window modally, so this call returns only once the window closes. The position the
// window kept is then written to the user settings under SYSTEM, and the window is deleted under
// the lock that FeedOpenWindow also takes.
void CPartsInfoApp::OpenWindow(TifCommand* command, bool fromOrder, bool orderFailed) {
  InitCommonControls();
  m_window = new CPartsInfoDlg(this, command->data, command->length);
  // PlaceOnScreen centres the window when either coordinate is -1.
  m_window->m_rect.left = SettingNumber(ReadUserSetting("XPos"));
  m_window->m_rect.top = SettingNumber(ReadUserSetting("YPos"));
  // A window opened from the order list cannot order. orderFailed marks the order decision as
  // already taken, so DecideOrder keeps m_order_allowed as it is set here.
  m_window->m_order_allowed = !fromOrder;
  m_window->m_checks_decided = orderFailed;
  // This is set before DoModal so that commands arriving while the window runs are fed to it.
  m_window_open = true;
  m_window->DoModal();
  Lock();
  m_window_open = false;
  CString position;
  position.Format("%d", m_window->m_rect.left);
  m_ini.WriteKey("SYSTEM", "XPos", position, m_user_settings_file, 1);
  position.Format("%d", m_window->m_rect.top);
  m_ini.WriteKey("SYSTEM", "YPos", position, m_user_settings_file, 1);
  delete m_window;
  m_window = nullptr;
  Unlock();
  // The command is freed only after the window built on its data has been deleted.
  FreeCommand(command);
}

// Every row of the block takes the place of the rows shown, as a window
// opened on the block would show them.
void CPartsInfoApp::FeedOpenWindow(TifCommand* command, bool fromOrder, bool orderFailed) {
  // Rows are built before the lock is taken. m_window is checked under the lock because OpenWindow
  // deletes it under the same lock.
  std::vector<PartsInfoRow> rows = BuildRows(command->data, command->length, false);
  Lock();
  if (m_window && m_window->GetSafeHwnd()) {
    m_window->ReplaceRows(std::move(rows));
    m_window->m_order_allowed = !fromOrder;
    m_window->m_checks_decided = orderFailed;
    m_window->Refresh();
    ::SetForegroundWindow(m_window->GetSafeHwnd());
  }
  Unlock();
  FreeCommand(command);
}
