/*
 * Keeps every window of the process in one locked table that hands out handles, answers lookups
 * through a per-thread recent answer, and holds both the creation order and the top-level z-order,
 * with WS_EX_TOPMOST windows kept as a band above the rest. Other functions here walk parent links
 * through that table to work out icons, screen visibility and client origins, and lay out scroll
 * bars from their range, page and position. A top-level window's picture is composed by copying
 * each canvas into the output row by row, around the spans that its shown children and see-through
 * holes take, and then drawing the children over it bottom first. PlacesOf and TakeChangedParts
 * let a caller compare the layout with the one recorded at the last compose and, while it is
 * unchanged, recompose only the changed parts through ComposeParts.
 */
#include "win32/UserWindow.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "win32/CrossProcess.h"
#include "win32/Errors.h"
#include "win32/Icons.h"
#include "win32/UserTypes.h"
#include "win32/UserWindows.h"
#include "win32/RecentAnswers.h"
#include "win32/UserWindowTable.h"

namespace layer {

void Window::FitCanvas() {
  // Caps each side so that a window sized up to the 32767 limit of creation never asks for a
  // canvas that large; the part beyond 8192 pixels has no pixels at all.
  constexpr int kLargestSide = 8192;
  canvas.Resize(std::min(Width(), kLargestSide), std::min(Height(), kLargestSide), 0xFFFFFFFFu);
}

HICON Window::ShownIcon(int size) const {
  // The other size is the fallback. For example, ICON_SMALL asked with only icons[ICON_BIG] set
  // returns the big icon.
  const int other = size == ICON_SMALL ? ICON_BIG : ICON_SMALL;
  if (icons[size] || icons[other]) return icons[size] ? icons[size] : icons[other];
  if (windowClass) {
    // Each class icon stands in for the other, so a class registered through RegisterClass (no
    // small icon) still answers ICON_SMALL with its one icon.
    const HICON small = windowClass->smallIcon ? windowClass->smallIcon : windowClass->icon;
    const HICON big = windowClass->icon ? windowClass->icon : windowClass->smallIcon;
    // big is null only when the class has neither icon, and then the system's program icon is
    // used.
    if (big) return size == ICON_SMALL ? small : big;
  }
  // Loaded once on first use and shared by every window that has no icon of its own.
  static const HICON program = LoadIcon(nullptr, IDI_APPLICATION);
  return program;
}

WindowTable& Windows() {
  // Deliberately never deleted, so that lookups made while other statics are being destroyed still
  // find a live table.
  static WindowTable* table = new WindowTable;  // outlives every static user
  return *table;
}

HWND WindowTable::Add(std::shared_ptr<Window> window) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Handles come from the counter all the user's programs share, so that a
  // handle names one window among them.
  DWORD value;
  // Repeats while the value is already used in this process, so a value that the shared counter
  // hands out again is skipped.
  do value = NewUserWindowHandle();
  while (m_windows.count(value));
  window->handle = reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
  m_windows[value] = window;
  // Every add and remove bumps the count, so that answers Find kept per thread under an older
  // count are not taken as current.
  m_changes.fetch_add(1, std::memory_order_release);
  // m_order keeps creation order, which All and WindowsOfThread rely on; children never enter
  // m_zOrder.
  m_order.push_back(window);
  if (!window->IsChild()) {
    bool topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
    // A topmost window goes to the very front. Any other goes before the first non-topmost window,
    // which is the top of the lower band; for example, [T1, T2, N1] becomes [T1, T2, new, N1].
    auto band = std::find_if(m_zOrder.begin(), m_zOrder.end(),
                             [topmost](const auto& other) { return topmost || !(other->exStyle & WS_EX_TOPMOST); });
    m_zOrder.insert(band, window);
  }
  return window->handle;
}

void WindowTable::Remove(HWND handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_windows.find(Key(handle));
  // An unknown or already removed handle leaves the table and the change count untouched.
  if (found == m_windows.end()) return;
  auto window = found->second;
  m_windows.erase(found);
  m_changes.fetch_add(1, std::memory_order_release);
  // Both erases compare pointers, and erasing a child from m_zOrder finds nothing.
  std::erase(m_order, window);
  std::erase(m_zOrder, window);
}

std::vector<std::shared_ptr<Window>> WindowTable::TopLevel() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Returns a copy, so the caller may walk it after the lock is released.
  return m_zOrder;
}

bool WindowTable::PlaceTopLevel(HWND handle, HWND insertAfter) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto at = std::find_if(m_zOrder.begin(), m_zOrder.end(), [handle](const auto& w) { return w->handle == handle; });
  if (at == m_zOrder.end()) return false;
  std::shared_ptr<Window> window = *at;
  // The copy and the old exStyle let the result report whether anything changed at all, including
  // a move to the place the window already had.
  std::vector<std::shared_ptr<Window>> before = m_zOrder;
  DWORD exBefore = window->exStyle;
  m_zOrder.erase(at);
  if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  bool topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
  // Equality of the topmost bit with the window's own decides band membership, after HWND_TOPMOST
  // or HWND_NOTOPMOST may have switched it.
  auto inBand = [topmost](const auto& other) { return ((other->exStyle & WS_EX_TOPMOST) != 0) == topmost; };
  auto bandBegin = std::find_if(m_zOrder.begin(), m_zOrder.end(), inBand);
  auto bandEnd = std::find_if_not(bandBegin, m_zOrder.end(), inBand);
  // With no other window in its band, a topmost window goes to the front and a non-topmost one to
  // the end, which keeps the topmost band first.
  if (bandBegin == m_zOrder.end()) bandBegin = bandEnd = topmost ? m_zOrder.begin() : m_zOrder.end();
  auto place = bandBegin;  // HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST: the top of the band
  if (insertAfter == HWND_BOTTOM) {
    place = bandEnd;
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
    // An insertAfter that is not in the band leaves place at the top of the band. Example: [T1,
    // N1, N2] with N2 placed after N1 gives [T1, N1, N2] again, so the call returns false.
    auto after = std::find_if(bandBegin, bandEnd, [insertAfter](const auto& w) { return w->handle == insertAfter; });
    if (after != bandEnd) place = after + 1;
  }
  m_zOrder.insert(place, window);
  return m_zOrder != before || window->exStyle != exBefore;
}

std::shared_ptr<Window> WindowTable::Find(HWND handle) {
  // Every message sent asks for its window, mostly the one asked for last.
  auto* recent = RecentAnswers<HWND, Window, 1>::OfThisThread();
  // Read before the thread's recent answer is checked. Keep then records the count read under the
  // lock, together with the window found (null included).
  const unsigned changes = m_changes.load(std::memory_order_acquire);
  if (const auto* kept = recent ? recent->Find(handle, changes) : nullptr) return *kept;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_windows.find(Key(handle));
  std::shared_ptr<Window> window = found == m_windows.end() ? nullptr : found->second;
  if (recent) recent->Keep(handle, m_changes.load(std::memory_order_relaxed), window);
  return window;
}

std::vector<std::shared_ptr<Window>> WindowTable::All() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_order;
}

DWORD WindowTable::Key(HWND handle) {
  auto value = reinterpret_cast<UINT_PTR>(handle);
  // A value wider than 32 bits can never be one that Add handed out, so it folds to 0 instead of
  // having its high bits cut off.
  return value > 0xFFFFFFFFu ? 0 : static_cast<DWORD>(value);
}

std::shared_ptr<Window> WindowOf(HWND handle) {
  // A null handle skips the table entirely but still sets the error.
  auto window = handle ? Windows().Find(handle) : nullptr;
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

std::vector<std::shared_ptr<Window>> WindowsOfThread(DWORD threadId) {
  auto all = Windows().All();
  // A threadId of 0 returns every window of every thread.
  if (threadId == 0) return all;
  std::erase_if(all, [threadId](const auto& window) { return window->threadId != threadId; });
  return all;
}

std::vector<std::shared_ptr<Window>> TopLevelWindows() { return Windows().TopLevel(); }

bool IsShownOnScreen(const Window& window) {
  const Window* current = &window;
  // Holds each parent looked up, so that current never points into a record the table has dropped
  // meanwhile.
  std::shared_ptr<Window> holder;
  while (current) {
    if (!(current->style & WS_VISIBLE) || current->minimized) return false;
    // Reaching a top-level window that is visible and not minimized ends the walk as shown. A
    // parent missing from the table ends it as not shown.
    if (!current->IsChild()) return true;
    holder = Windows().Find(current->parent);
    current = holder.get();
  }
  return false;
}

POINT ClientOriginOnScreen(const Window& window) {
  RECT client = window.ClientArea();
  // rect is in the parent's client coordinates for a child, so each parent's client origin is
  // added recursively. Example: a parent at screen x 100 with client.left 4 gives 104, and a child
  // at rect.left 10 with client.left 2 then lies at 116.
  POINT origin{window.rect.left + client.left, window.rect.top + client.top};
  if (window.IsChild()) {
    if (auto parent = Windows().Find(window.parent)) {
      POINT parentOrigin = ClientOriginOnScreen(*parent);
      origin.x += parentOrigin.x;
      origin.y += parentOrigin.y;
    }
  }
  return origin;
}

namespace {

// Sizes along a bar's track, shared by drawing (LayoutScrollBar) and dragging (ScrollPosForThumb)
// so that the two agree.
struct ThumbGeometry {
  int trackLength;
  int thumb;
  int span;  // the positions the thumb can take, less one
};

ThumbGeometry ThumbOf(const Window& window, int bar, int button, int length) {
  const ScrollBarState& state = window.bars[bar];
  // Worked case: min 0, max 99, page 10, a 16-pixel button and a length of 216 give range 99,
  // track 184, thumb MulDiv(184, 10, 100) = 18 and span 99 - 9 = 90.
  int range = state.max - state.min;
  int trackLength = length - 2 * button;
  // No thumb is drawn for an empty range or a track no longer than one button; a span of 0 also
  // keeps the later divisions from dividing by zero.
  if (range <= 0 || trackLength <= button) return ThumbGeometry{trackLength, 0, 0};
  // The thumb takes the page's share of the track but is never less than half a button; a bar
  // without a page gets a button-sized thumb.
  int thumb = state.page ? std::max(button / 2, MulDiv(trackLength, static_cast<int>(state.page), range + 1)) : button;
  thumb = std::min(thumb, trackLength);
  // Subtracting page - 1 makes the last position the one where the page ends at max.
  int span = range - std::max<int>(static_cast<int>(state.page) - 1, 0);
  return ThumbGeometry{trackLength, thumb, span};
}

}  // namespace

bool IsVerticalBar(const Window& window, int bar) {
  return bar == SB_VERT || (bar == SB_CTL && (window.style & SBS_VERT));
}

ScrollBarLayout LayoutScrollBar(const Window& window, int bar) {
  ScrollBarLayout layout;
  RECT client = window.ClientArea();
  bool vertical = IsVerticalBar(window, bar);
  if (bar == SB_CTL) {
    // A scroll-bar control fills its whole client area, and its arrows sit at its ends.
    layout.area = client;  // a scroll-bar control is all bar
  } else if ((bar == SB_HORZ || bar == SB_VERT) && window.BarShown(bar)) {
    // Window bars sit just outside the client area, to its right or below it, in the space that
    // the non-client calculation left for them.
    layout.area = vertical ? RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom}
                           : RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  } else {
    // A window bar whose style bit is off gets an all-empty layout.
    return layout;
  }
  const RECT& area = layout.area;
  // The button is square, as wide as the bar is thick.
  int button = vertical ? area.right - area.left : area.bottom - area.top;
  int length = vertical ? area.bottom - area.top : area.right - area.left;
  layout.lineUp = layout.lineDown = layout.track = area;
  if (vertical) {
    layout.lineUp.bottom = layout.track.top = area.top + button;
    layout.lineDown.top = layout.track.bottom = area.bottom - button;
  } else {
    layout.lineUp.right = layout.track.left = area.left + button;
    layout.lineDown.left = layout.track.right = area.right - button;
  }
  ThumbGeometry geometry = ThumbOf(window, bar, button, length);
  if (geometry.thumb == 0) return layout;
  const ScrollBarState& state = window.bars[bar];
  // The thumb's offset is the position's share of the span, spread over the free track. With the
  // worked numbers and pos 45, MulDiv(166, 45, 90) = 83; pos 90 puts the thumb's end at the
  // track's end.
  int offset = geometry.span > 0 ? MulDiv(geometry.trackLength - geometry.thumb, state.pos - state.min, geometry.span) : 0;
  layout.thumb = layout.track;
  if (vertical) {
    layout.thumb.top = layout.track.top + offset;
    layout.thumb.bottom = layout.thumb.top + geometry.thumb;
  } else {
    layout.thumb.left = layout.track.left + offset;
    layout.thumb.right = layout.thumb.left + geometry.thumb;
  }
  return layout;
}

int ScrollPosForThumb(const Window& window, int bar, int offset) {
  // Recomputes the layout and geometry the same way drawing does, so that a drag offset maps back
  // through the same numbers.
  ScrollBarLayout layout = LayoutScrollBar(window, bar);
  bool vertical = IsVerticalBar(window, bar);
  int button = vertical ? layout.area.right - layout.area.left : layout.area.bottom - layout.area.top;
  int length = vertical ? layout.area.bottom - layout.area.top : layout.area.right - layout.area.left;
  ThumbGeometry geometry = ThumbOf(window, bar, button, length);
  const ScrollBarState& state = window.bars[bar];
  int room = geometry.trackLength - geometry.thumb;
  if (room <= 0 || geometry.span <= 0) return state.min;
  // The offset is clamped to the free track and mapped back inversely. With the worked numbers,
  // offset 83 gives MulDiv(83, 90, 166) = 45, and dragging past the end gives max - page + 1.
  return state.min + MulDiv(std::clamp(offset, 0, room), geometry.span, room);
}

namespace {

// Shown at its own level (a window whose drawing is switched off keeps showing what it showed).
bool IsOnScreenLevel(const Window& window) {
  return ((window.style & WS_VISIBLE) || window.hiddenForRedraw) && !window.minimized;
}

// A child that shows within its parent's part of the picture: where, and
// the inside through which what lies below it shows (empty for none), both
// in the picture's pixels.
struct ShownChild {
  const Window* window;
  POINT origin;
  RECT visible;
  RECT seeThrough;
};

// The children that show within clip, bottom first.
std::vector<ShownChild> ShownChildren(const Window& window, POINT origin, RECT clip,
                                      std::vector<std::shared_ptr<Window>>& kept) {
  // Clips to the parent's client area in picture coordinates, so no part of a child outside that
  // area is drawn.
  RECT client = window.ClientArea();
  OffsetRect(&client, origin.x, origin.y);
  IntersectRect(&clip, &clip, &client);
  std::vector<ShownChild> shown;
  // children is stored topmost first, so walking it backwards yields bottom first; later entries
  // are then drawn over earlier ones.
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    auto child = Windows().Find(*it);
    if (!child || !IsOnScreenLevel(*child)) continue;
    POINT childOrigin{origin.x + window.client.left + child->rect.left, origin.y + window.client.top + child->rect.top};
    // The child's area is its canvas rather than its rect, so a window wider than the canvas limit
    // shows only the canvas part.
    RECT area{childOrigin.x, childOrigin.y, childOrigin.x + child->canvas.Width(), childOrigin.y + child->canvas.Height()};
    RECT visible;
    if (!IntersectRect(&visible, &area, &clip)) continue;
    RECT seeThrough = child->seeThrough;
    OffsetRect(&seeThrough, childOrigin.x + child->client.left, childOrigin.y + child->client.top);
    // A see-through inside that is wholly clipped becomes an empty hole.
    if (!IntersectRect(&seeThrough, &seeThrough, &visible)) seeThrough = RECT{};
    shown.push_back({child.get(), childOrigin, visible, seeThrough});
    // kept holds every child whose raw pointer went into shown, for as long as the caller draws
    // with them.
    kept.push_back(std::move(child));
  }
  return shown;
}

// Adds to spans the columns of a row that a rectangle takes, less a hole.
void AddTaken(std::vector<std::pair<LONG, LONG>>& spans, LONG y, const RECT& rect, const RECT& hole) {
  if (y < rect.top || y >= rect.bottom) return;
  // An empty hole, or a row outside it, takes the whole width of rect.
  if (y < hole.top || y >= hole.bottom || hole.left >= hole.right) {
    spans.push_back({rect.left, rect.right});
    return;
  }
  // The hole lies inside rect, since it was clipped to the child's visible part, so both spans run
  // left to right; one of zero width is skipped when copying.
  spans.push_back({rect.left, hole.left});
  spans.push_back({hole.right, rect.right});
}

// Lays a window with its children into the picture, within clip: its own
// pixels go where no child of it shows and not into hole (its see-through
// inside, where its parent's show), then each child over them, bottom first.
// Every pixel of clip is set; only where children overlap is one set twice.
void DrawWindow(const Window& window, Surface& out, POINT origin, const RECT& clip, const RECT& hole) {
  // Holds the shown children alive through this call, including the recursion at the end.
  std::vector<std::shared_ptr<Window>> kept;
  const std::vector<ShownChild> children = ShownChildren(window, origin, clip, kept);
  std::vector<std::pair<LONG, LONG>> taken;
  for (LONG y = clip.top; y < clip.bottom; ++y) {
    taken.clear();
    // The hole is where this window's parent has already drawn its own pixels, so they are not
    // overwritten here.
    if (y >= hole.top && y < hole.bottom) taken.push_back({hole.left, hole.right});
    for (const ShownChild& child : children) AddTaken(taken, y, child.visible, child.seeThrough);
    std::sort(taken.begin(), taken.end());
    // Canvas rows and columns are the window's own, which is why the picture's y and x are shifted
    // back by origin.
    const std::uint32_t* row = window.canvas.Row(y - origin.y);
    std::uint32_t* target = out.Row(y);
    LONG x = clip.left;
    // Copies the window's pixels from x up to end; nothing is copied when end is not past x.
    auto copyTo = [&](LONG end) {
      if (end > x) std::copy(row + (x - origin.x), row + (end - origin.x), target + x);
    };
    // The spans are sorted by their left edge and may overlap. Example with clip 0..100 and spans
    // [20,50) and [40,70): 0..20 is copied and x becomes 50, the copy up to 40 does nothing and x
    // becomes 70, and the final copy fills 70..100.
    for (const auto& [left, right] : taken) {
      if (left >= right) continue;
      copyTo(std::min(left, clip.right));
      x = std::max(x, right);
    }
    copyTo(clip.right);
  }
  // Children are drawn bottom first, each within its visible part and leaving out its own
  // see-through hole, so the topmost one is drawn last over any overlap.
  for (const ShownChild& child : children) DrawWindow(*child.window, out, child.origin, child.visible, child.seeThrough);
}

}  // namespace

Surface ComposeWindow(const Window& window) {
  // The pixels start unset; DrawWindow then sets every one of them, since the clip is the whole
  // picture.
  Surface out = Surface::Unset(window.canvas.Width(), window.canvas.Height());
  DrawWindow(window, out, POINT{0, 0}, RECT{0, 0, out.Width(), out.Height()}, RECT{});
  return out;
}

bool WindowPlace::operator==(const WindowPlace& other) const {
  // Children compare by count only; their own places follow in the vector that PlacesOf builds, so
  // comparing two whole vectors also compares the children.
  return handle == other.handle && style == other.style && EqualRect(&rect, &other.rect) &&
         EqualRect(&client, &other.client) && EqualRect(&seeThrough, &other.seeThrough) &&
         hiddenForRedraw == other.hiddenForRedraw && minimized == other.minimized && children == other.children;
}

namespace {

void AddPlaces(const Window& window, std::vector<WindowPlace>& places) {
  places.push_back(WindowPlace{window.handle, window.style, window.rect, window.client, window.seeThrough,
                               window.hiddenForRedraw, window.minimized, window.children.size()});
  // A top-level window's place on the screen is no part of its picture.
  if (!window.IsChild()) places.back().rect = RECT{0, 0, window.Width(), window.Height()};
  // Depth first in the stored order of children, topmost first. A child missing from the table
  // adds no entry, which makes the vector shorter than the counts imply.
  for (HWND child : window.children)
    if (auto record = Windows().Find(child)) AddPlaces(*record, places);
}

// Adds the changes of a window's canvas, and of its children's, as parts of
// the picture in which its top-left lies at origin; shown tells whether they show.
void TakeChanges(Window& window, POINT origin, bool shown, UpdateRegion& parts) {
  // Taken from every canvas, hidden or not, so that changes made while a window was hidden are not
  // reported once it shows again.
  const UpdateRegion changes = window.canvas.TakeChanges();
  if (shown) {
    for (RECT part : changes.Parts()) {
      OffsetRect(&part, origin.x, origin.y);
      parts.Add(part);
    }
  }
  for (HWND handle : window.children) {
    auto child = Windows().Find(handle);
    if (!child) continue;
    // The same origin arithmetic as ShownChildren, so the parts line up with the composed picture.
    const POINT childOrigin{origin.x + window.client.left + child->rect.left,
                            origin.y + window.client.top + child->rect.top};
    // A hidden or minimized ancestor hides its whole subtree.
    TakeChanges(*child, childOrigin, shown && IsOnScreenLevel(*child), parts);
  }
}

}  // namespace

std::vector<WindowPlace> PlacesOf(const Window& window) {
  std::vector<WindowPlace> places;
  AddPlaces(window, places);
  return places;
}

UpdateRegion TakeChangedParts(Window& window) {
  UpdateRegion parts;
  // A top-level window's own picture has its corner at 0,0 and is taken as shown.
  TakeChanges(window, POINT{0, 0}, true, parts);
  return parts;
}

void ComposeParts(const Window& window, Surface& picture, const UpdateRegion& parts) {
  const RECT all{0, 0, picture.Width(), picture.Height()};
  for (const RECT& part : parts.Parts()) {
    RECT clip;
    // Parts that lie entirely outside the picture are skipped. Each part is drawn as a full
    // compose clipped to it, with no hole, as ComposeWindow does.
    if (IntersectRect(&clip, &part, &all)) DrawWindow(window, picture, POINT{0, 0}, clip, RECT{});
  }
}

}  // namespace layer
