/*
 * A tooltip window whose text comes from another program. ShowNew replaces the current tip with a
 * hidden popup at the pointer, and a timer waits until the pointer has stayed still for one
 * period. The request is then sent through the application's protocol data, with this window's
 * handle in front; the answer arrives as WM_COPYDATA. The answer is split into lines and measured
 * in the status font, and the window is sized, kept on its monitor and shown without being
 * activated. The one current tip is held in theGlobals.m_ptooltip. The object deletes itself once
 * its window is destroyed.
 */
#include "Main/CV4TTWindow.h"

#include <algorithm>
#include <cstring>

#include "Main/CWV4Globals.h"
#include "Main/varno4.h"
#include "mfc/CFont.h"
#include "mfc/CPaintDC.h"
#include "win32/Monitors.h"
#include "win32/SystemParameters.h"
#include "win32/UserMessages.h"
#include "win32/CrossProcess.h"
#include "win32/UserWindows.h"

namespace {

constexpr const char* kClassName = "CV4TTWindow";
constexpr int kInset = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CV4TTWindow, CWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_COPYDATA, OnCopyData)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CV4TTWindow::CV4TTWindow() {
  m_lines.SetGrowBy(32);
  m_request.SetGrowBy(32);
}

CV4TTWindow::~CV4TTWindow() {
  // The global is cleared only when it points at this tip, so destroying an older tip leaves a
  // newer one registered.
  if (theGlobals.m_ptooltip == this) theGlobals.m_ptooltip = nullptr;
}

// Destroying the window ends the object's life as well, so no pointer to the tip may be used after
// Hide.
void CV4TTWindow::PostNcDestroy() { delete this; }

void CV4TTWindow::RegisterWindowClass() {
  WNDCLASSA known{};
  // The class is registered only once per process; later calls find it already there.
  if (GetClassInfo(nullptr, kClassName, &known)) return;
  WNDCLASSA windowClass{};
  // CS_SAVEBITS lets the system restore what lay under the popup without making that window
  // repaint.
  windowClass.style = CS_SAVEBITS;
  windowClass.lpfnWndProc = ::DefWindowProc;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  windowClass.lpszClassName = kClassName;
  RegisterClass(&windowClass);
}

BOOL CV4TTWindow::PreCreateWindow(CREATESTRUCT& create) {
  // These values override the ones CreateEx passes. The window starts at the screen's corner,
  // invisible because it lacks WS_VISIBLE, until Layout places and shows it.
  create.x = 0;
  create.y = 0;
  create.cx = 10;
  create.cy = 10;
  create.hwndParent = nullptr;
  create.hMenu = nullptr;
  return CWnd::PreCreateWindow(create);
}

BOOL CV4TTWindow::Show(const CDynBuf& request, CWnd* owner) {
  // A tip that already has a window keeps its first request and ignores this one.
  if (m_hWnd != nullptr) return TRUE;
  POINT at{};
  GetCursorPos(&at);
  m_pos = CPoint(at.x, at.y);
  RegisterWindowClass();
  if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, "V4TTWindow", WS_POPUP, m_pos.x, m_pos.y, 10, 10, nullptr, nullptr)) {
    return FALSE;
  }
  m_owner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  // Zero in m_timer means no timer; StopTimer and OnTimer both test it.
  m_timer = SetTimer(kRestTimer, kRestPeriod, nullptr);
  m_request = request;
  return TRUE;
}

void CV4TTWindow::Hide() {
  StopTimer();
  if (m_hWnd != nullptr) DestroyWindow();
}

void CV4TTWindow::StopTimer() {
  if (m_timer != 0 && m_hWnd != nullptr) KillTimer(m_timer);
  m_timer = 0;
}

CV4TTWindow* CV4TTWindow::ShowNew(const CDynBuf& request, CWnd* owner) {
  HideCurrent();
  auto* tip = new CV4TTWindow;
  if (!tip->Show(request, owner)) {
    delete tip;
    return nullptr;
  }
  theGlobals.m_ptooltip = tip;
  return tip;
}

void CV4TTWindow::HideCurrent() {
  if (theGlobals.m_ptooltip != nullptr) theGlobals.m_ptooltip->Hide();
}

int CV4TTWindow::OnCreate(LPCREATESTRUCT create) { return CWnd::OnCreate(create) == -1 ? -1 : 0; }

void CV4TTWindow::OnTimer(UINT_PTR id) {
  if (id != kRestTimer) {
    CWnd::OnTimer(id);
    return;
  }
  // A tick already queued when the timer stopped asks nothing more.
  if (m_timer == 0) return;
  POINT at{};
  GetCursorPos(&at);
  // A moved pointer only records its new position. The request goes out at the first tick at which
  // the pointer has not moved since the previous tick.
  if (at.x != m_pos.x || at.y != m_pos.y) {
    m_pos = CPoint(at.x, at.y);
    return;
  }
  StopTimer();
  SendRequest();
}

void CV4TTWindow::SendRequest() {
  CDynBuf request;
  request.SetGrowBy(64);
  const auto handle = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(m_hWnd));
  // The handle's four low bytes go first, least significant first, followed by the caller's
  // request. For example, 0x00010203 gives the bytes 03 02 01 00.
  for (int shift = 0; shift < 32; shift += 8) request.Append(static_cast<char>((handle >> shift) & 0xFF));
  request.Append(m_request);
  if (theGlobals.m_papp != nullptr) theGlobals.m_papp->SendProtocolData(kRequestCode, &request);
}

// The answer comes from another program: only its cbData bytes are read,
// and the text ends at its first NUL even when the sender left that out.
LRESULT CV4TTWindow::OnCopyData(WPARAM /*wParam*/, LPARAM lParam) {
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (copy == nullptr || copy->dwData != kAnswerCode) return 0;
  const char* bytes = static_cast<const char*>(copy->lpData);
  const size_t size = bytes != nullptr ? copy->cbData : 0;
  // For example, cbData 5 holding "ab\0cd" gives the text "ab".
  m_text = CString(bytes, static_cast<int>(bytes != nullptr ? strnlen(bytes, size) : 0));
  Layout();
  return 1;
}

CFont* CV4TTWindow::SelectStatusFont(CDC* dc, CFont& font) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = 340;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  font.CreateFontIndirect(&metrics.lfStatusFont);
  return dc->SelectObject(&font);
}

void CV4TTWindow::Layout() {
  RECT owner{};
  POINT at{};
  GetCursorPos(&at);
  // If the owner is gone, or the pointer has left it while the answer was on its way, the answer
  // is dropped and the tip closed.
  if (m_owner == nullptr || !IsWindow(m_owner) || !::GetWindowRect(m_owner, &owner) || !PtInRect(&owner, at)) {
    Hide();
    return;
  }
  m_lines.Empty();
  m_lines.Append(m_text);
  CDC* dc = GetDC();
  CFont font;
  CFont* old = SelectStatusFont(dc, font);
  m_text_width = 0;
  m_line_height = 0;
  m_line_count = 0;
  const char* line = m_lines;
  const char* end = line + m_lines.GetLength();
  for (;;) {
    const char* feed = std::find(line, end, '\n');
    const CSize size = dc->GetTextExtent(line, static_cast<int>(feed - line));
    m_text_width = std::max(m_text_width, static_cast<int>(size.cx));
    m_line_height = std::max(m_line_height, static_cast<int>(size.cy));
    ++m_line_count;
    if (feed == end) break;
    // Each newline in the copy becomes a NUL, so OnPaint can walk the lines with strlen. The last
    // line is counted too, so "a\nb" gives two lines and an empty answer gives one.
    m_lines.SetAt(static_cast<int>(feed - static_cast<const char*>(m_lines)), '\0');
    line = feed + 1;
  }
  dc->SelectObject(old);
  ReleaseDC(dc);
  const int width = m_text_width + 2 * kInset;
  const int height = m_line_height * m_line_count + 2 * kInset;
  // Kept on the screen it opens on.
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  GetMonitorInfo(MonitorFromPoint(m_pos, MONITOR_DEFAULTTONEAREST), &screen);
  // The tip is clamped to the left and top edges first, then pulled back from the right and
  // bottom. For example, a tip 200 wide at x 1800 on a monitor ending at 1920 moves to 1720.
  m_pos.x = std::max(m_pos.x, screen.rcMonitor.left);
  m_pos.y = std::max(m_pos.y, screen.rcMonitor.top);
  if (m_pos.x + width > screen.rcMonitor.right) m_pos.x = screen.rcMonitor.right - width;
  if (m_pos.y + height > screen.rcMonitor.bottom) m_pos.y = screen.rcMonitor.bottom - height;
  MoveWindow(m_pos.x, m_pos.y, width, height, TRUE);
  // The tip is shown without activation, so the focus stays where it was.
  ShowWindow(SW_SHOWNOACTIVATE);
  Invalidate();
  UpdateWindow();
}

void CV4TTWindow::OnPaint() {
  CPaintDC dc(this);
  CFont font;
  CFont* old = SelectStatusFont(&dc, font);
  CBrush* oldBrush = dc.SelectObject(CBrush::FromHandle(GetSysColorBrush(COLOR_INFOBK)));
  CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
  // The border is drawn at the size Layout computed, with a black pen over the info background
  // brush.
  dc.Rectangle(0, 0, m_text_width + 2 * kInset, m_line_height * m_line_count + 2 * kInset);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  const char* line = m_lines;
  for (int i = 0; i < m_line_count; ++i) {
    dc.TextOut(kInset, kInset + m_line_height * i, line, static_cast<int>(std::strlen(line)));
    line += std::strlen(line) + 1;
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  dc.SelectObject(old);
}
