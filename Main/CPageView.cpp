/*
 * Every message to a page view passes through WindowProc before the scroll view sees it. A resting
 * pointer's hit test or move stops at PassOverResting. A press gives the choice to the pointer
 * first. Gaining the focus shows the keyboard's choice after the default handling.
 */
#include "Main/CPageView.h"

#include "Main/KeyboardChoice.h"
#include "win32/UserMessages.h"

IMPLEMENT_DYNAMIC(CPageView, CScrollView)

namespace {

bool IsPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
  }
}

CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace

void CPageView::KeyboardChose() { KeyboardChoice::Made(); }

bool CPageView::KeyboardChoiceHolds() { return KeyboardChoice::Holds(); }

LRESULT CPageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST || message == WM_MOUSEMOVE) {
    CPoint screen = PointOf(lParam);
    // A hit test carries screen coordinates, but a move carries client coordinates, so the move's
    // point is converted before the resting check.
    if (message == WM_MOUSEMOVE) ClientToScreen(&screen);
    if (KeyboardChoice::PointerResting(screen)) return PassOverResting(message, wParam, lParam);
  } else if (IsPress(message)) {
    KeyboardChoice::PointerChose();
    OnPointerChose(PointOf(lParam));
  }
  const LRESULT result = CScrollView::WindowProc(message, wParam, lParam);
  if (message == WM_SETFOCUS && KeyboardChoice::Holds()) ShowKeyboardChoice();
  return result;
}

LRESULT CPageView::PassOverResting(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) return CScrollView::OnNcHitTest(PointOf(lParam));
  return DefWindowProc(message, wParam, lParam);
}
