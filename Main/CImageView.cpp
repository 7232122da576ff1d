/*
 * Shows one decoded picture with its hotspots in a scrolling view, working through the DDIB_
 * picture handle and the HS_ hotspot handle. LoadImage fills both handles and pushes the shared
 * hotspot draw and label settings into the hotspot set. SetZoom, ZoomToRect and OnSize rezoom the
 * picture, rezoom the hotspots to the same size and reset the scroll sizes; OnDraw then centres
 * the picture and paints margins, picture and hotspots. Mouse handlers call TrackHotspot, which
 * keeps m_active as the hotspot under the pointer, and pass clicks on it to virtual hooks. In zoom
 * mode a left drag draws an inverted band and zooms to it on release; one static ViewSettings
 * block is shared by every view.
 */
#include "Main/CImageView.h"

#include <algorithm>
#include <cstring>

#include "Main/LinkFollow.h"
#include "Main/ViewerCursor.h"
#include "interfaces/Decoder.h"
#include "mfc/AfxMessageBox.h"
#include "mfc/CClientDC.h"
#include "mfc/CPalette.h"
#include "mfc/CPen.h"
#include "mfc/CWaitCursor.h"
#include "mfc/CWinApp.h"
#include "mfc/CFrameWnd.h"
#include "win32/Gdi.h"
#include "win32/GdiPrint.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

// Resource id of the zoom-mode cursor; ZoomCursor falls back to the system cross when the resource
// handle does not hold it.
constexpr int kZoomCursor = 158;

// What all picture views share: the decoder interface, whether decoder errors
// are shown, and how hotspots are drawn and labelled.
struct ViewSettings {
  // Made by the first view's constructor and kept until DeleteDecoderInterface; while it is
  // nullptr, the next view constructed makes a new one.
  DECODER_HANDLE decoder = nullptr;
  BOOL show_errors = TRUE;
  // The three values handed to HS_DrawSettings by LoadImage and SetHotspotDrawSettings, followed
  // there by 255 and both colour tables.
  int draw[3] = {2, 1, 1};
  // SetHotspotColours overwrites only the first n entries of each table, so the remaining entries
  // keep their older values.
  COLORREF colours1[256] = {};
  COLORREF colours2[256] = {};
  // Face, size, highlight, colour and mode go to HS_SetTextSettings, and frame to
  // HS_FrameSettings, on every load.
  const char* label_face = "Arial";
  int label_size = 12;
  COLORREF label_colour = 0xFFFFFF;
  int label_high = 0;
  int label_mode = 1;
  int frame[2] = {0, 0};
};

// The block is a function-local static, so it is built on first use and every view and static
// member reaches the same instance.
ViewSettings& Settings() {
  static ViewSettings settings;
  return settings;
}

// The cursor is loaded again on each call, once per WM_SETCURSOR in zoom mode.
HCURSOR ZoomCursor() {
  HCURSOR cursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kZoomCursor));
  return cursor != nullptr ? cursor : LoadCursor(nullptr, IDC_CROSS);
}

// These are the messages PreTranslateMessage relays to the tool tip so it can follow hover and
// clicks; double clicks and other messages are not relayed.
BOOL IsRelayedMouseMessage(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return TRUE;
    default: return FALSE;
  }
}

// Keeps a scroll position that centres a point inside the zoomed picture.
int Clamp(double wanted, int extent, int window) {
  // The value is truncated, raised to 0, then capped at the last scroll position. Example: wanted
  // 750.5, extent 1000, window 400 gives at = 750, which is capped to 600.
  int at = std::max(static_cast<int>(wanted), 0);
  return std::min(at, extent - window);
}

}  // namespace

// Lets the framework create the view from its runtime class.
IMPLEMENT_DYNCREATE(CImageView, CPageView)

BEGIN_MESSAGE_MAP(CImageView, CPageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_CAPTURECHANGED()
  ON_WM_NCHITTEST()
  ON_WM_HSCROLL()
  ON_WM_SETCURSOR()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_USER, OnPaletteMessage)
END_MESSAGE_MAP()

CImageView::CImageView() {
  // Only the first view, or the first after DeleteDecoderInterface, makes the decoder interface
  // and zeroes both colour tables. Later views share the interface and keep any tables set by
  // SetHotspotColours.
  ViewSettings& settings = Settings();
  if (settings.decoder == nullptr) {
    settings.decoder = DDIB_NewDecoderInterface();
    std::fill(std::begin(settings.colours1), std::end(settings.colours1), 0);
    std::fill(std::begin(settings.colours2), std::end(settings.colours2), 0);
  }
  // Each view owns one picture handle and one hotspot handle, both freed in the destructor.
  m_picture = DDIB_New();
  m_hotspots = HS_New();
}

CImageView::~CImageView() {
  // The shared decoder interface is not freed here; it lives until DeleteDecoderInterface.
  DDIB_Delete(m_picture);
  HS_Delete(m_hotspots);
}

BOOL CImageView::Create(const RECT& rect, CWnd* parent, UINT id) {
  // Creates a visible child window with no class or window name.
  return CPageView::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id, nullptr);
}

void CImageView::SetShowDecoderErrors(BOOL show) { Settings().show_errors = show; }

void CImageView::DeleteDecoderInterface() {
  ViewSettings& settings = Settings();
  // Resetting the handle to nullptr lets a view constructed later make a fresh interface.
  if (settings.decoder != nullptr) DDIB_DeleteDecoderInterface(settings.decoder);
  settings.decoder = nullptr;
}

void CImageView::ShowDecoderError(int code) {
  // Code 0 means no error and never opens a box; the program-wide flag can silence the box for
  // every view.
  if (code == 0 || !Settings().show_errors) return;
  AfxMessageBox(DecoderErrorText(code), MB_OK | MB_ICONSTOP);
}

// Loading.

BOOL CImageView::LoadImage(const char* file, int resourceId, int* error, BOOL redraw) {
  // Does nothing before the window exists; OnCreate calls it again for pictures loaded earlier.
  EnsureToolTip();
  CWaitCursor wait;
  ViewSettings& settings = Settings();
  // The old hotspots and active index are dropped before loading, so a failed load leaves no stale
  // hotspot and no index into a deleted set.
  HS_DeleteHotspots(m_hotspots);
  m_active = -1;
  int decoderError = 0;
  int loaded = 0;
  // A resourceId of -1 selects the file. Only the file loader gets the hotspot handle, so a
  // picture loaded from a resource brings no hotspots.
  if (resourceId == -1) {
    loaded = DDIB_ImageLoad(m_picture, settings.decoder, file, &m_picture_type, &decoderError, m_hotspots);
  } else {
    loaded = DDIB_ImageLoadResource(m_picture, settings.decoder, resourceId, AfxGetResourceHandle(), &m_picture_type,
                                    &decoderError);
  }
  // The decoder code is written whether or not the load succeeded; it stays 0 if the loader leaves
  // it alone.
  if (error != nullptr) *error = decoderError;
  if (loaded) {
    int size[2] = {0, 0};
    DDIB_GetSize(m_picture, size);
    // Gives the hotspot set the picture's unzoomed size before any HS_Zoom.
    HS_SetImageSize(m_hotspots, size[0], size[1]);
  }
  // The shared settings are applied on every load, so changes made since this view was constructed
  // reach it here.
  if (m_hotspots != nullptr) {
    HS_DrawSettings(m_hotspots, settings.draw[0], settings.draw[1], settings.draw[2], 255, settings.colours1,
                    settings.colours2);
    HS_SetTextSettings(m_hotspots, settings.label_face, settings.label_size, settings.label_high,
                       settings.label_colour, settings.label_mode);
    HS_FrameSettings(m_hotspots, settings.frame[0], settings.frame[1]);
  }
  // Passing the view's own window realises the palette in the foreground.
  if (redraw) RealizeImagePalette(m_hWnd);
  return loaded != 0;
}

BOOL CImageView::ImageExists() const { return m_picture != nullptr && DDIB_ImageExists(m_picture) != 0; }

void CImageView::GetImageSize(SIZE* size) const {
  int extent[2] = {0, 0};
  // Without a picture the size reported is 0 by 0.
  if (ImageExists()) DDIB_GetSize(m_picture, extent);
  size->cx = extent[0];
  size->cy = extent[1];
}

void CImageView::MixPalette(CImageView* other) {
  // nullptr is passed on to the library when there is no other view.
  DDIB_MixPalette(m_picture, other != nullptr ? other->m_picture : nullptr);
}

// When the fill is on, FillMargins paints the margins and OnEraseBkgnd skips the default erase.
void CImageView::SetMarginFill(COLORREF colour, BOOL on) {
  m_margin_colour = colour;
  m_margin_fill = on;
}

CPalette* CImageView::ImagePalette() const {
  CPalette* palette = nullptr;
  // Returns nullptr without a picture or when DDIB_GetPalette reports failure.
  if (m_picture == nullptr || !DDIB_GetPalette(m_picture, &palette)) return nullptr;
  return palette;
}

// Zooming.

BOOL CImageView::ZoomedSize(CSize& size) const {
  int extent[2] = {0, 0};
  // On failure, size keeps whatever value the caller passed in.
  if (m_picture == nullptr || !DDIB_GetZoomSize(m_picture, extent)) return FALSE;
  size = CSize(extent[0], extent[1]);
  return TRUE;
}

CRect CImageView::GetFullClientRect() {
  CRect client;
  GetClientRect(&client);
  CSize size;
  CSize bars;
  // If GetTrueClientSize fails, the plain client rectangle is used instead.
  if (GetTrueClientSize(size, bars)) client = CRect(client.TopLeft(), size);
  return client;
}

BOOL CImageView::TakeScrollSize(CSize size) {
  // An unchanged size skips SetScrollSizes and returns FALSE.
  if (size == m_scroll_size) return FALSE;
  m_scroll_size = size;
  SetScrollSizes(MM_TEXT, size);
  return TRUE;
}

void CImageView::KeepCentre(double x, double y, CSize before, CSize after) {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  // Scales the old picture point to the new size and subtracts half the window; the +0.5 makes
  // Clamp's truncation round. Example: x 500, before 1000, after 2000, window 400 gives 1000 - 200
  // + 0.5 = 800.5, so scroll 800 puts point 1000 at the centre.
  const double left = x / before.cx * after.cx - w * 0.5 + 0.5;
  const double top = y / before.cy * after.cy - h * 0.5 + 0.5;
  ScrollToPosition(CPoint(Clamp(left, after.cx, w), Clamp(top, after.cy, h)));
}

BOOL CImageView::SetZoom(int mode) {
  CWaitCursor wait;
  CSize before(0, 0);
  // A picture without a zoomed size counts as 0 by 0, which skips recentring below.
  if (!ZoomedSize(before)) before = CSize(0, 0);
  // The scroll position is read before zooming because it refers to the old zoomed size.
  const CPoint scroll = GetDeviceScrollPosition();
  const CRect full = GetFullClientRect();
  // The fit modes are computed against the client area without scroll bars.
  if (!DDIB_ImageZoom(m_picture, mode, full.left, full.top, full.right, full.bottom)) return FALSE;
  // m_zoom changes only when the library accepts the mode; on failure the old mode stays.
  m_zoom = mode;
  CSize after;
  if (!ZoomedSize(after)) return FALSE;
  // The hotspots get the same zoomed size so their outlines follow the picture.
  HS_Zoom(m_hotspots, after.cx, after.cy);
  // Redraw stays off while the scroll sizes and position change, so the in-between states are
  // never painted; UpdateBars and a full invalidate follow once redraw is on again.
  SendMessage(WM_SETREDRAW, FALSE);
  TakeScrollSize(after);
  if (before.cx != 0 && before.cy != 0) {
    CRect client;
    GetClientRect(&client);
    // The window centre in old picture coordinates, scroll plus half the client size, is kept at
    // the centre in the new size.
    KeepCentre(scroll.x + client.Width() / 2, scroll.y + client.Height() / 2, before, after);
  }
  SendMessage(WM_SETREDRAW, TRUE);
  UpdateBars();
  Invalidate(TRUE);
  return TRUE;
}

BOOL CImageView::ZoomToRect(RECT rect) {
  CWaitCursor wait;
  const CRect full = GetFullClientRect();
  CSize before;
  // A zero size is refused because KeepCentre divides by the old size.
  if (!ZoomedSize(before) || before.cx == 0 || before.cy == 0) return FALSE;
  CRect source(rect);
  // Origin turns window coordinates into picture coordinates. Example: left 10 with scroll x 300
  // and offset 0 becomes 310; left 60 with scroll 0 and offset 50 becomes 10.
  source.OffsetRect(Origin());
  if (!DDIB_ImageZoomRect(m_picture, source.left, source.top, source.right, source.bottom, full.left, full.top,
                          full.right, full.bottom)) {
    return FALSE;
  }
  // -1 marks a free zoom; OnSize rezooms only modes 0 and -2, so a rectangle zoom survives
  // resizing.
  m_zoom = -1;
  CSize after;
  if (!ZoomedSize(after)) return FALSE;
  SendMessage(WM_SETREDRAW, FALSE);
  TakeScrollSize(after);
  HS_Zoom(m_hotspots, after.cx, after.cy);
  // The centre of the chosen rectangle ends at the window's centre.
  KeepCentre((source.left + source.right) * 0.5, (source.top + source.bottom) * 0.5, before, after);
  SendMessage(WM_SETREDRAW, TRUE);
  UpdateBars();
  Invalidate(TRUE);
  return TRUE;
}

// A picture loaded before the window existed gets its tool tip now.
int CImageView::OnCreate(LPCREATESTRUCT create) {
  // A base failure aborts window creation.
  if (CPageView::OnCreate(create) == -1) return -1;
  EnsureToolTip();
  return 0;
}

void CImageView::OnSize(UINT kind, int cx, int cy) {
  // Only the whole-picture and fit-to-width modes depend on the window size, so only they are
  // recomputed here; other zooms keep their size and just scroll.
  if ((m_zoom == 0 || m_zoom == -2) && ImageExists()) {
    const CRect full = GetFullClientRect();
    CSize after;
    if (DDIB_ImageZoom(m_picture, m_zoom, full.left, full.top, full.right, full.bottom) && ZoomedSize(after)) {
      HS_Zoom(m_hotspots, after.cx, after.cy);
      TakeScrollSize(after);
    }
  }
  CPageView::OnSize(kind, cx, cy);
  if (m_tooltip.m_hWnd != nullptr) {
    const CRect client(0, 0, cx, cy);
    // Tool 1 is the one added in EnsureToolTip; its rectangle follows the client area, so the tip
    // can appear anywhere in the view.
    m_tooltip.SetToolRect(this, 1, &client);
  }
}

// Drawing.

void CImageView::OnDraw(CDC* dc) {
  if (!ImageExists()) return;
  CRect client;
  GetClientRect(&client);
  CSize zoomed;
  // Without a zoomed size, margins of width and height 0 cover the whole client area.
  if (!ZoomedSize(zoomed)) {
    FillMargins(dc, client, 0, 0);
    return;
  }
  // If the zoomed size differs from the scroll sizes, this paint is dropped: the sizes are reset
  // and a full repaint is requested, so the picture is drawn only with matching scroll sizes.
  if (zoomed != m_scroll_size) {
    m_scroll_size = zoomed;
    SetScrollSizes(MM_TEXT, zoomed);
    UpdateBars();
    Invalidate(TRUE);
    return;
  }
  // Centres a picture smaller than the window. Example: client 800 wide, picture 500 gives offset
  // 150. A picture as wide or wider gets 0 and scrolls instead.
  m_offset_x = zoomed.cx < client.Width() ? (client.Width() - zoomed.cx) / 2 : 0;
  m_offset_y = zoomed.cy < client.Height() ? (client.Height() - zoomed.cy) / 2 : 0;
  FillMargins(dc, client, zoomed.cx, zoomed.cy);
  // For picture type 0 with margin fill, the visible picture area is filled with an entry of the
  // picture's own palette before the picture is drawn.
  if (m_picture_type == 0 && m_margin_fill) {
    CPalette* palette = ImagePalette();
    if (palette != nullptr) {
      CPalette* old = dc->SelectPalette(palette, FALSE);
      dc->RealizePalette();
      const CPoint scroll = GetDeviceScrollPosition();
      dc->FillSolidRect(std::max(static_cast<int>(scroll.x), m_offset_x), std::max(static_cast<int>(scroll.y), m_offset_y),
                        std::min(client.Width(), static_cast<int>(zoomed.cx)),
                        std::min(client.Height(), static_cast<int>(zoomed.cy)), PALETTEINDEX(10));
      dc->SelectPalette(old, FALSE);
    }
  }
  // Picture and hotspots use the same offsets, so the hotspots land on the picture.
  DDIB_OnDraw(m_picture, dc, m_offset_x, m_offset_y);
  HS_OnDraw(m_hotspots, dc, m_offset_x, m_offset_y);
}

void CImageView::FillMargins(CDC* dc, const CRect& client, int width, int height) {
  if (!m_margin_fill) return;
  // Bands reach the larger of window and picture, so they cover the far edge even when the picture
  // is larger on the other axis.
  const int w = std::max(client.Width(), width);
  const int h = std::max(client.Height(), height);
  const auto fill = [&](const CRect& band) {
    if (!band.IsRectEmpty()) dc->FillSolidRect(&band, m_margin_colour);
  };
  // Example: client 600 high, picture 400, offset 100 gives bands 0 to 100 and 500 to 600. Side
  // bands span the full height, so their corners are painted twice.
  if (height < client.Height()) {
    fill(CRect(0, 0, w, m_offset_y));
    fill(CRect(0, m_offset_y + height, w, h));
  }
  if (width < client.Width()) {
    fill(CRect(0, 0, m_offset_x, h));
    fill(CRect(m_offset_x + width, 0, w, h));
  }
}

BOOL CImageView::OnEraseBkgnd(CDC* dc) {
  // Marks the hotspots not visible before the background is wiped. With margin fill, TRUE skips
  // the default erase because OnDraw paints the margins itself.
  HS_SetNotVisible(m_hotspots);
  return m_margin_fill ? TRUE : CPageView::OnEraseBkgnd(dc);
}

LRESULT CImageView::OnPaletteMessage(WPARAM wParam, LPARAM /*lParam*/) {
  // WM_USER carries the requesting window handle in wParam.
  return RealizeImagePalette(reinterpret_cast<HWND>(wParam));
}

LRESULT CImageView::RealizeImagePalette(HWND window) {
  CPalette* palette = ImagePalette();
  // Does nothing without a palette or before the view has a window.
  if (palette == nullptr || m_hWnd == nullptr) return 0;
  // The palette is realised in the parent frame's DC, or the main window's when there is no frame.
  CWnd* owner = GetParentFrame();
  if (owner == nullptr) owner = AfxGetMainWnd();
  if (owner == nullptr) return 0;
  CClientDC dc(owner);
  // The palette is selected as a background palette unless the request names this view.
  CPalette* old = dc.SelectPalette(palette, window != m_hWnd);
  // When any entries changed, OnUpdate redraws the view with the new mapping.
  if (dc.RealizePalette() > 0) OnUpdate(nullptr, 0, nullptr);
  if (old != nullptr) dc.SelectPalette(old, TRUE);
  return 0;
}

void CImageView::OnInitialUpdate() {
  CSize zoomed;
  // Without a picture the scroll size is 1 by 1 rather than empty.
  if (!ZoomedSize(zoomed)) zoomed = CSize(1, 1);
  m_scroll_size = zoomed;
  SetScrollSizes(MM_TEXT, zoomed);
  UpdateBars();
}

void CImageView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
  CPageView::OnActivateView(activate, activateView, deactiveView);
  // Activating the view realises the palette in the foreground.
  if (activate) RealizeImagePalette(m_hWnd);
}

BOOL CImageView::PreCreateWindow(CREATESTRUCT& create) {
  // The scroll sizes are set before the window exists; they stay 1 by 1 until OnInitialUpdate or a
  // zoom sets them.
  SetScrollSizes(MM_TEXT, CSize(1, 1));
  return CPageView::PreCreateWindow(create);
}

// Hotspots.

CPoint CImageView::Origin() const {
  const CPoint scroll = GetDeviceScrollPosition();
  // Example: scroll (300, 0) and offset (0, 120) give origin (300, -120), so window point (10,
  // 130) is picture point (310, 10).
  return CPoint(scroll.x - m_offset_x, scroll.y - m_offset_y);
}

BOOL CImageView::AddHotspot(const RECT& rect, const char* name, const char* link, int colourMode) {
  // FALSE only when there is no hotspot handle; the result of HS_AddHotspot is not checked.
  if (m_hotspots == nullptr) return FALSE;
  HS_AddHotspot(m_hotspots, rect.left, rect.top, rect.right, rect.bottom, name, link, colourMode);
  return TRUE;
}

void CImageView::EnableHotspot(const CString& name, BOOL enable) {
  if (m_hotspots != nullptr) HS_EnableHotspot(m_hotspots, name, enable);
}

void CImageView::SelectHotspot(const CString& name) {
  if (!m_selected.IsEmpty() && m_selected.Compare(name) == 0) return;
  const CPoint origin = Origin();
  const BOOL canShow = ImageExists() && m_hotspots != nullptr && m_hWnd != nullptr;
  // The old selection is switched off before the new one is shown. When nothing can be drawn, only
  // the stored name changes.
  if (!m_selected.IsEmpty() && canShow) {
    HS_ActivateHotspot(m_hotspots, m_selected, FALSE, this, origin.x, origin.y, ImagePalette());
  }
  m_selected = name;
  if (!name.IsEmpty() && canShow) HS_ActivateHotspot(m_hotspots, name, TRUE, this, origin.x, origin.y, ImagePalette());
}

BOOL CImageView::GetActiveHotspot(CString& name, CString& link) {
  // -1 means no hotspot is under the pointer.
  if (m_active < 0 || m_hotspots == nullptr) return FALSE;
  RECT rect{};
  CString* text = nullptr;
  CString* text2 = nullptr;
  BYTE mode = 0;
  if (!HS_GetHotspot(m_hotspots, m_active, &rect, &text, &text2, &mode)) return FALSE;
  // Missing strings come back as empty names or links.
  name = text != nullptr ? *text : CString();
  link = text2 != nullptr ? *text2 : CString();
  return TRUE;
}

BOOL CImageView::ActiveName(CString& name) {
  CString link;
  return GetActiveHotspot(name, link);
}

void CImageView::ClearHotspotHighlight() {
  // Drawing is cleared only when a picture, hotspot set and window exist, but m_active is reset in
  // every case.
  if (ImageExists() && m_hotspots != nullptr && m_hWnd != nullptr) {
    const CPoint origin = Origin();
    HS_ClearHotspots(m_hotspots, this, origin.x, origin.y, ImagePalette());
  }
  m_active = -1;
}

void CImageView::SetHotspotDrawSettings(int a, int b, int c) {
  // The values are stored in the shared settings for later loads in any view but applied at once
  // only to this view; other views keep theirs until their next load.
  ViewSettings& settings = Settings();
  settings.draw[0] = a;
  settings.draw[1] = b;
  settings.draw[2] = c;
  if (m_hotspots != nullptr) HS_DrawSettings(m_hotspots, a, b, c, 255, settings.colours1, settings.colours2);
}

void CImageView::SetHotspotColours(int a, int b, int c, int count, const COLORREF* table1, const COLORREF* table2) {
  ViewSettings& settings = Settings();
  // Only the low eight bits of count are used, so n runs from 0 to 255: a count of 256 copies
  // nothing and 300 copies 44. Each table must hold at least n entries.
  const int n = count & 0xFF;
  std::copy(table1, table1 + n, settings.colours1);
  std::copy(table2, table2 + n, settings.colours2);
  SetHotspotDrawSettings(a, b, c);
}

void CImageView::TrackHotspot(UINT flags, CPoint point) {
  // The old index lets the tool tip restart when the pointer reaches a different hotspot.
  const int previous = m_active;
  if (!IsInActiveFrame()) return;
  // In zoom mode hotspot tracking pauses and m_active keeps its value; the pointer only moves the
  // band while dragging.
  if (m_zoom_mode) {
    if (m_dragging) MoveBand(point);
    return;
  }
  if (ImageExists() && m_hotspots != nullptr) {
    const CPoint origin = Origin();
    // The point is moved into picture coordinates by adding the origin; the returned index becomes
    // m_active, -1 for none.
    m_active = HS_OnMouseMove(m_hotspots, this, origin.x, origin.y, static_cast<int>(flags), point.x + origin.x,
                              point.y + origin.y, ImagePalette());
  }
  if (m_tooltip.m_hWnd != nullptr) {
    // Switching the tip off and on again on a new hotspot makes it ask for the new text; with no
    // hotspot it stays off.
    if (m_active == -1 || m_active != previous) m_tooltip.Activate(FALSE);
    if (m_active != -1) m_tooltip.Activate(TRUE);
  }
}

BOOL CImageView::IsInActiveFrame() {
  const HWND active = ::GetActiveWindow();
  if (active == nullptr) return FALSE;
  // Activity in the viewer's main window counts as well as activity in the view's own frame.
  if (active == ViewerMainWindow()) return TRUE;
  CWnd* frame = GetParentFrame();
  return frame != nullptr && frame->m_hWnd == active;
}

// Tool tip.

void CImageView::EnsureToolTip() {
  // The tool tip is made once, and only after the view's window exists.
  if (m_tooltip.m_hWnd != nullptr || m_hWnd == nullptr) return;
  if (!m_tooltip.Create(this, TTS_ALWAYSTIP)) return;
  CRect client;
  GetClientRect(&client);
  // One tool, id 1, covers the client area; its text is supplied on demand in OnNotify.
  m_tooltip.AddTool(this, LPSTR_TEXTCALLBACK, &client, 1);
  // A large maximum width lets tips break at line breaks. The tip stays up about 32 seconds and
  // appears after 200 ms.
  m_tooltip.SetMaxTipWidth(32767);
  m_tooltip.SetDelayTime(TTDT_AUTOPOP, 32767);
  m_tooltip.SetDelayTime(TTDT_INITIAL, 200);
  m_tooltip.SetDelayTime(TTDT_RESHOW, 200);
}

BOOL CImageView::PreTranslateMessage(MSG* msg) {
  // Only mouse messages aimed at this window reach the tool tip.
  if (msg->hwnd == m_hWnd && m_tooltip.m_hWnd != nullptr && IsRelayedMouseMessage(msg->message)) {
    m_tooltip.RelayEvent(msg);
  }
  return CPageView::PreTranslateMessage(msg);
}

BOOL CImageView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Any notification other than the tip's own text request goes to the base class.
  if (header == nullptr || header->code != TTN_NEEDTEXT || m_tooltip.m_hWnd == nullptr ||
      header->hwndFrom != m_tooltip.m_hWnd) {
    return CPageView::OnNotify(wParam, lParam, result);
  }
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(&at);
  CRect client;
  GetClientRect(&client);
  // A request while the cursor is outside the client area goes to the base class.
  if (!client.PtInRect(at)) return CPageView::OnNotify(wParam, lParam, result);
  auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
  // The text starts empty, so no hotspot or no hook text gives an empty tip.
  info->szText[0] = '\0';
  info->lpszText = info->szText;
  CString name;
  CString text;
  if (ActiveName(name) && GetToolTipText(name, text)) {
    // The text is cut to the fixed szText buffer, keeping room for the terminator.
    std::strncpy(info->szText, text, sizeof info->szText - 1);
    info->szText[sizeof info->szText - 1] = '\0';
    m_tooltip.SetTipTextColor(0);
  }
  // Marks the request as handled.
  if (result != nullptr) *result = 0;
  return TRUE;
}

// Rubber band.

void CImageView::ToggleZoomMode() {
  // Entering zoom mode clears the highlight and m_active, so no hotspot hook fires during a drag.
  if (!m_zoom_mode) {
    m_zoom_mode = TRUE;
    m_dragging = FALSE;
    ClearHotspotHighlight();
    return;
  }
  // Leaving zoom mode first erases a band being dragged.
  CancelZoomRect();
  m_zoom_mode = FALSE;
}

void CImageView::CancelZoomRect() {
  // Does nothing unless a drag is under way; when one is, it also ends zoom mode.
  if (!m_zoom_mode || !m_dragging) return;
  // Drawing the band a second time erases it.
  DrawBand(m_band);
  m_dragging = FALSE;
  m_zoom_mode = FALSE;
  // m_dragging is cleared before the capture is released, so the WM_CAPTURECHANGED this causes
  // finds nothing to cancel and does not draw the band again.
  if (CWnd::GetCapture() == this) ReleaseCapture();
}

// Drawing the band twice restores what lay under it.
void CImageView::DrawBand(const CRect& band) {
  if (m_hWnd == nullptr) return;
  CClientDC dc(this);
  // R2_NOT inverts the pixels and the hollow brush leaves the inside alone, so only an outline is
  // drawn and a second pass restores it.
  const int oldRop = dc.SetROP2(R2_NOT);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
  dc.Rectangle(&band);
  dc.SelectObject(oldPen);
  if (oldBrush != nullptr) dc.SelectObject(oldBrush);
  dc.SetROP2(oldRop);
}

void CImageView::MoveBand(CPoint point) {
  m_band_point = point;
  const CRect band(m_band_start, point);
  // An unchanged band is not redrawn, since redrawing would erase it.
  if (band == m_band) return;
  // The old band must be erased before the new one is drawn.
  DrawBand(m_band);
  m_band = band;
  DrawBand(m_band);
}

// Mouse.

void CImageView::OnMouseMove(UINT flags, CPoint point) {
  // Outside the active frame the base handler runs and no hotspot is tracked.
  if (!IsInActiveFrame()) {
    CPageView::OnMouseMove(flags, point);
    return;
  }
  TrackHotspot(flags, point);
}

void CImageView::OnLButtonDown(UINT flags, CPoint point) {
  // Tracking first updates m_active for the clicked point before the hook is looked up.
  TrackHotspot(flags, point);
  if (!IsInActiveFrame()) {
    CPageView::OnLButtonDown(flags, point);
    return;
  }
  if (m_zoom_mode) {
    // The band starts empty at the press point; capturing the mouse lets the release arrive even
    // outside the view.
    m_dragging = TRUE;
    m_band_start = m_band_point = point;
    m_band = CRect(point, point);
    DrawBand(m_band);
    SetCapture();
  }
  // In zoom mode m_active is -1, because the highlight was cleared and tracking paused, so no hook
  // runs during a drag.
  CString name;
  if (ActiveName(name)) OnHotspotLButtonDown(name);
}

void CImageView::OnLButtonUp(UINT flags, CPoint point) {
  TrackHotspot(flags, point);
  if (!IsInActiveFrame()) {
    CPageView::OnLButtonUp(flags, point);
    return;
  }
  // A release without a drag does nothing more here and does not reach the base handler.
  if (!m_dragging) return;
  // The band is extended to the release point, then drawn once more to erase it.
  MoveBand(point);
  DrawBand(m_band);
  m_dragging = FALSE;
  if (CWnd::GetCapture() == this) ReleaseCapture();
  CRect band = m_band;
  // Normalising handles drags made up or to the left. A click without movement gives an empty
  // band, so there is no zoom, but zoom mode still ends.
  band.NormalizeRect();
  if (!band.IsRectEmpty()) {
    ZoomToRect(band);
    Invalidate(TRUE);
    UpdateWindow();
  }
  m_zoom_mode = FALSE;
}

void CImageView::OnLButtonDblClk(UINT flags, CPoint point) {
  TrackHotspot(flags, point);
  if (!IsInActiveFrame()) {
    CPageView::OnLButtonDblClk(flags, point);
    return;
  }
  CString name;
  if (ActiveName(name)) OnHotspotLButtonDblClk(name);
}

void CImageView::OnRButtonDown(UINT flags, CPoint point) {
  TrackHotspot(flags, point);
  if (!IsInActiveFrame()) {
    CPageView::OnRButtonDown(flags, point);
    return;
  }
  CString name;
  if (ActiveName(name)) OnHotspotRButtonDown(name);
}

void CImageView::OnRButtonUp(UINT flags, CPoint point) {
  TrackHotspot(flags, point);
  // The base handler runs even when a hotspot hook ran.
  if (IsInActiveFrame()) {
    CString name;
    if (ActiveName(name)) OnHotspotRButtonUp(name);
  }
  // The default handling turns the release into the context menu.
  CPageView::OnRButtonUp(flags, point);
}

void CImageView::OnMButtonDown(UINT flags, CPoint point) {
  TrackHotspot(flags, point);
  if (!IsInActiveFrame()) {
    CPageView::OnMButtonDown(flags, point);
    return;
  }
  CString name;
  if (ActiveName(name)) OnHotspotMButtonDown(name);
}

void CImageView::OnSetFocus(CWnd* old) {
  CPageView::OnSetFocus(old);
  // The highlight is cleared after the base handler, which is the reverse of OnKillFocus.
  ClearHotspotHighlight();
}

void CImageView::OnKillFocus(CWnd* next) {
  ClearHotspotHighlight();
  CancelZoomRect();
  CPageView::OnKillFocus(next);
}

void CImageView::OnCaptureChanged(CWnd* window) {
  ClearHotspotHighlight();
  CancelZoomRect();
  CPageView::OnCaptureChanged(window);
}

LRESULT CImageView::OnNcHitTest(CPoint point) {
  const LRESULT hit = CPageView::OnNcHitTest(point);
  // With the pointer over the border or scroll bars, the highlight is cleared and any drag is
  // cancelled.
  if (hit != HTCLIENT) {
    ClearHotspotHighlight();
    CancelZoomRect();
  }
  return hit;
}

void CImageView::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  CRect client;
  GetClientRect(&client);
  const CRect left(client.left, client.top, client.left + 2, client.bottom);
  const CRect right(client.right - 2, client.top, client.right, client.bottom);
  // Repaints two-pixel strips at the left and right edges before the base handler scrolls.
  InvalidateRect(&left, TRUE);
  InvalidateRect(&right, TRUE);
  CPageView::OnHScroll(code, position, bar);
}

BOOL CImageView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // The view picks its own cursor only in the client area of the active frame.
  if (!IsInActiveFrame() || hitTest != HTCLIENT) return CPageView::OnSetCursor(window, hitTest, message);
  SetCursorOnce(m_zoom_mode ? ZoomCursor() : LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// Clipboard.

void CImageView::CopyToClipboard() {
  CSize zoomed;
  if (!ImageExists() || !ZoomedSize(zoomed)) return;
  const CRect full = GetFullClientRect();
  // When the zoomed picture fits the window, the whole zoomed picture is copied.
  if (zoomed.cx <= full.Width() && zoomed.cy <= full.Height()) {
    DDIB_ImageZoomCopyToClipboard(m_picture);
    return;
  }
  CRect part;
  GetClientRect(&part);
  // Otherwise the visible part is copied: the client area is moved to picture coordinates and
  // capped at the last pixel. Example: zoomed width 1000, client 400, scroll 700 gives 700 to
  // 1100, and right becomes 999.
  part.OffsetRect(GetDeviceScrollPosition());
  part.left = std::min(static_cast<int>(part.left), static_cast<int>(zoomed.cx) - 1);
  part.right = std::min(static_cast<int>(part.right), static_cast<int>(zoomed.cx) - 1);
  part.top = std::min(static_cast<int>(part.top), static_cast<int>(zoomed.cy) - 1);
  part.bottom = std::min(static_cast<int>(part.bottom), static_cast<int>(zoomed.cy) - 1);
  DDIB_ImagePartCopyToClipboard(m_picture, part.left, part.top, part.right, part.bottom);
}
