/*
 * A view is a child window of a frame that shows one document. It joins the document's view list
 * when it is created with a creation context that names a document, and leaves that list when it
 * is destroyed. Commands it does not handle go on to its document. A click makes it the frame's
 * active view and gives it the keyboard. WM_INITIALUPDATE runs OnInitialUpdate, which by default
 * repaints the whole view. The view deletes itself once its window is gone.
 */
#include "mfc/CView.h"

#include "mfc/CCreateContext.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CPaintDC.h"
#include "mfc/CSplitterWnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
  // Leaves the document's list, so the document keeps no pointer to a deleted view.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& create) {
  // Without a class of its own, the view registers one with double-clicks, an arrow cursor and the
  // window colour as its background.
  if (!create.lpszClass)
    create.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  // A view shows a sunken edge instead of a flat border.
  if (create.style & WS_BORDER) {
    create.style &= ~static_cast<LONG>(WS_BORDER);
    create.dwExStyle |= WS_EX_CLIENTEDGE;
  }
  return TRUE;
}

BOOL CView::OnCmdMsg(UINT id, int code, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The view's own handlers come first, then the document's.
  if (CWnd::OnCmdMsg(id, code, wParam, lParam, result)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, wParam, lParam, result);
}

int CView::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  // The creation context arrives through lpCreateParams; without one, or without a current
  // document, the view joins no document.
  auto* context = create ? static_cast<CCreateContext*>(create->lpCreateParams) : nullptr;
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The frame must not keep a destroyed view as its active view.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr);
  CWnd::OnDestroy();
}

// Views are made with new and own themselves, so the object goes with its window.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  // Lets a subclass set up mapping and origin before OnDraw.
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

LRESULT CView::OnNcHitTest(CPoint point) {
  const LRESULT hit = CWnd::OnNcHitTest(point);
  // Only hits outside the client area are checked against splitters.
  if (hit == HTCLIENT || hit == HTNOWHERE || hit == HTTRANSPARENT) return hit;
  // Walks every ancestor: a hit over a splitter's bar or box becomes transparent, so the splitter
  // gets the mouse.
  for (CWnd* outer = GetParent(); outer != nullptr && outer->m_hWnd != nullptr; outer = outer->GetParent()) {
    auto* splitter = dynamic_cast<CSplitterWnd*>(outer);
    if (splitter == nullptr) continue;
    CPoint inSplitter = point;
    splitter->ScreenToClient(&inSplitter);
    if (splitter->HitTest(inSplitter) != CSplitterWnd::noHit) return HTTRANSPARENT;
  }
  return hit;
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
  int answer = CWnd::OnMouseActivate(topParent, hitTest, message);
  if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT) return answer;
  // A click makes the view its frame's active view, and gives it the
  // keyboard: the active view gets it back when the keyboard was elsewhere.
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr) return answer;
  if (frame->GetActiveView() != this) {
    // Making the view active here leaves its activation and focus to SetActiveView.
    frame->SetActiveView(this);
  } else if (const HWND focus = ::GetFocus(); focus != m_hWnd && !::IsChild(m_hWnd, focus)) {
    OnActivateView(TRUE, this, this);
  }
  return answer;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

// By default the first update is a full repaint through OnUpdate.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// Erases and repaints the whole client area whatever the hint.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnActivateView(BOOL activate, CView*, CView*) {
  if (!activate) return;
  // The view takes the keyboard when its frame is the active window.
  CFrameWnd* frame = GetTopLevelFrame();
  if (frame && ::GetActiveWindow() == frame->m_hWnd) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}
