#include "whereused/WhereUsedPaging.h"

#include <algorithm>

#include "win32/UserTypes.h"

namespace {

// The hit a key asks for, before it is kept within the hits; empty for a key
// that is not the list's. Without a selection a move starts at the first hit
// shown.
std::optional<long long> Wanted(UINT key, int focusRow, const WhereUsedPaging::Place& place, int hits, int page) {
  const long long from = place.selected < 0 ? place.first : place.selected;
  const long long step = place.selected < 0 ? 0 : 1;
  switch (key) {
    case VK_UP: return from - step;
    case VK_DOWN: return from + step;
    case VK_PRIOR: return from - step * page;
    case VK_NEXT: return from + step * page;
    case VK_HOME: return 0;
    case VK_END: return hits - 1;
    case VK_SPACE: {
      const long long focused = static_cast<long long>(place.first) + focusRow;
      return focusRow >= 0 && focused < hits ? focused : place.selected;
    }
    default: return std::nullopt;
  }
}

}  // namespace

int WhereUsedPaging::Scroll(UINT code, int thumb, int position, int hits, int perPage) {
  const int p = position;
  const int n = hits;
  const int k = perPage;
  switch (code) {
    case SB_LINEUP:
      return p > 0 ? p - 1 : -1;
    case SB_LINEDOWN:
      return p < n - k ? p + 1 : -1;
    case SB_PAGEUP:
      return p >= k ? p - k : -1;
    // Stops while fewer than two pages lie below, so that a page down never
    // shows a page that is not full.
    case SB_PAGEDOWN:
      return p < n - 2 * k ? p + k : -1;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return thumb;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return n - k;
    default:
      return -1;
  }
}

std::optional<WhereUsedPaging::Place> WhereUsedPaging::Key(UINT key, int focusRow, Place place, int hits,
                                                           int perPage) {
  const int page = std::max(1, perPage);
  const std::optional<long long> wanted = Wanted(key, focusRow, place, hits, page);
  if (!wanted) return std::nullopt;
  // Space with neither a focused row nor a selection has nothing to select.
  if (hits <= 0 || (key == VK_SPACE && *wanted < 0)) return place;
  const int selected = static_cast<int>(std::clamp<long long>(*wanted, 0, hits - 1));
  int first = place.first;
  if (selected < first) first = selected;
  if (selected >= first + page) first = selected - page + 1;
  return Place{selected, std::clamp(first, 0, std::max(0, hits - page))};
}
