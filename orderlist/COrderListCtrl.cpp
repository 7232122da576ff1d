/*
 * Shows the view's order lines in a list control. Columns and their titles come from the view,
 * each cell's text is asked of the view by the row's record data, and column clicks and focus
 * changes go back to the view as a sort or as the current item. Each record's data is its row
 * number, which RemoveRow keeps true after a deletion. Without a view the methods do nothing or
 * give empty text.
 */
#include "orderlist/COrderListCtrl.h"

#include <algorithm>

#include "comctl/CommCtrl.h"
#include "mfc/CWaitCursor.h"
#include "orderlist/CProtocolView.h"

namespace {

constexpr int kColumnWidth = 100;

}  // namespace

void COrderListCtrl::SetupColumns() {
  if (!m_view) return;
  const CProtocolApp& app = m_view->App();
  for (int column = 0; column < m_view->ColumnCount(); ++column) {
    // Index m_column_count is one past the order's own columns, so a view with an extra column
    // also gets it right-aligned.
    const bool right = column == app.m_count_col || column == app.m_price_col || column == app.m_column_count;
    InsertColumn(column, m_view->ColumnTitle(column), right ? LVCFMT_RIGHT : LVCFMT_LEFT, kColumnWidth);
  }
}

void COrderListCtrl::UpdateColumnTitles() {
  if (!m_view) return;
  for (int column = 0; column < m_view->ColumnCount(); ++column) {
    const CString title = m_view->ColumnTitle(column);
    LVCOLUMN info{};
    info.mask = LVCF_TEXT;
    info.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(title));
    SetColumn(column, &info);
  }
}

// The list moves the rows below the line up itself: they show the same lines
// as before, which only change their numbers.
void COrderListCtrl::RemoveRow(int row) {
  if (row < 0 || row >= RecordCount()) return;
  DeleteRecord(static_cast<DWORD>(row));
  // Deleting row 2 of 5 leaves four records; records 2 and 3 get data 2 and 3 again.
  for (int record = row; record < RecordCount(); ++record) SetRecordData(record, static_cast<DWORD>(record));
}

bool COrderListCtrl::CellText(DWORD data, int column, int, CString& text) const {
  text.Empty();
  if (m_view) m_view->GetCellText(text, static_cast<int>(data), column);
  return true;
}

void COrderListCtrl::OnColumnClicked(int column) {
  if (!m_view) return;
  CWaitCursor wait;
  m_view->SortByColumn(column);
}

void COrderListCtrl::OnFocusChanged(int record, int) {
  // The record's data, not its position, names the view's item, so a focused record maps to its
  // line.
  if (m_view && record >= 0) m_view->SetCurrentItem(static_cast<int>(RecordData(record)));
}
