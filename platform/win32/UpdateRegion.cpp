/*
 * Keeps a window's pending update area as a short list of rectangles. Add skips a rectangle
 * already covered and drops the parts the new one covers. Subtract replaces each part by its
 * pieces outside the cut, and both collapse the list to its bounding box once it holds more than
 * kMostParts.
 */
#include "win32/UpdateRegion.h"

#include <algorithm>

#include "win32/UserWindows.h"

namespace layer {
namespace {

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// What is left of part outside cut: up to four rectangles (above, below,
// left and right of the cut).
void AddRemainder(const RECT& part, const RECT& cut, std::vector<RECT>& into) {
  RECT common;
  if (!IntersectRect(&common, &part, &cut)) {
    into.push_back(part);
    return;
  }
  // Pieces above and below span the part's full width, left and right only the common band, so the
  // four never overlap: part 0,0,10,10 cut by 3,3,6,6 leaves 0,0,10,3, 0,6,10,10, 0,3,3,6 and
  // 6,3,10,6.
  const RECT pieces[] = {{part.left, part.top, part.right, common.top},
                         {part.left, common.bottom, part.right, part.bottom},
                         {part.left, common.top, common.left, common.bottom},
                         {common.right, common.top, part.right, common.bottom}};
  for (const RECT& piece : pieces)
    if (!IsRectEmpty(&piece)) into.push_back(piece);
}

}  // namespace

RECT UpdateRegion::Box() const {
  RECT box{};
  // UnionRect ignores an empty rectangle, so starting from the empty box gives the box of the
  // parts alone.
  for (const RECT& part : m_parts) UnionRect(&box, &box, &part);
  return box;
}

bool UpdateRegion::Meets(const RECT& rect) const {
  RECT common;
  return std::any_of(m_parts.begin(), m_parts.end(),
                     [&](const RECT& part) { return IntersectRect(&common, &part, &rect) != FALSE; });
}

void UpdateRegion::Add(const RECT& rect) {
  if (IsRectEmpty(&rect)) return;
  if (std::any_of(m_parts.begin(), m_parts.end(), [&](const RECT& part) { return Covers(part, rect); })) return;
  std::erase_if(m_parts, [&](const RECT& part) { return Covers(rect, part); });
  m_parts.push_back(rect);
  Simplify();
}

void UpdateRegion::Subtract(const RECT& rect) {
  if (IsRectEmpty(&rect) || !Meets(rect)) return;
  std::vector<RECT> left;
  for (const RECT& part : m_parts) AddRemainder(part, rect, left);
  m_parts = std::move(left);
  Simplify();
}

void UpdateRegion::Simplify() {
  if (m_parts.size() <= kMostParts) return;
  const RECT box = Box();
  m_parts.assign(1, box);
}

}  // namespace layer
