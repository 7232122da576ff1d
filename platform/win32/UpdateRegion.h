// The part of a window that waits for a paint: a few rectangles, so that two
// small changes far apart (a row at the top, a row at the bottom) do not
// make everything between them wait as well. BeginPaint's rectangle is the
// box around them; RectVisible tells a painter which parts really wait.
#pragma once

#include <vector>

#include "win32/Types.h"

namespace layer {

class UpdateRegion {
 public:
  bool IsEmpty() const { return m_parts.empty(); }
  // The smallest rectangle holding every part; empty for none.
  RECT Box() const;
  // Rectangles that together cover the region; they may overlap.
  const std::vector<RECT>& Parts() const { return m_parts; }
  // Whether some part meets the rectangle.
  bool Meets(const RECT& rect) const;

  void Add(const RECT& rect);
  void Subtract(const RECT& rect);
  void Clear() { m_parts.clear(); }

 private:
  // Past this many parts the region becomes its box: a paint of a little more
  // costs less than keeping track of many pieces.
  static constexpr std::size_t kMostParts = 16;

  void Simplify();

  std::vector<RECT> m_parts;
};

}  // namespace layer
