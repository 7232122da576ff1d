/*
 * Keeps a surface's pixels lazily. A new size only records how much of the stored pixels survives
 * and the fill for the rest, and Settle lays the vector out when Wide next runs (through Row or
 * Bits). A narrow surface holds one byte a pixel in m_levels until Wide turns it into 32-bit
 * pixels for good. Every change bumps the generation and records an area, which TakeChanges hands
 * over and clears.
 */
#include "win32/Surface.h"

#include <algorithm>
#include <utility>

#include "win32/UserWindows.h"

namespace layer {

// Nothing is stored yet: pending with a keep of 0 by 0 means the first Settle fills every pixel
// with fill. Negative sizes become 0.
Surface::Surface(int width, int height, std::uint32_t fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pending(true), m_pendingFill(fill) {}

Surface::Surface(Surface&& other) noexcept
    : m_bitsPerPixel(other.m_bitsPerPixel),
      texts(std::move(other.texts)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_pixels(std::move(other.m_pixels)),
      m_levels(std::move(other.m_levels)),
      m_pending(std::exchange(other.m_pending, false)),
      m_storedWidth(std::exchange(other.m_storedWidth, 0)),
      m_storedHeight(std::exchange(other.m_storedHeight, 0)),
      m_keepWidth(other.m_keepWidth),
      m_keepHeight(other.m_keepHeight),
      m_pendingFill(other.m_pendingFill),
      m_generation(other.Generation()) {}

// Unlike the move constructor, which copies the generation, assignment counts as a change of the
// whole surface through Touch.
Surface& Surface::operator=(Surface&& other) noexcept {
  m_bitsPerPixel = other.m_bitsPerPixel;
  texts = std::move(other.texts);
  m_width = std::exchange(other.m_width, 0);
  m_height = std::exchange(other.m_height, 0);
  m_pixels = std::move(other.m_pixels);
  m_levels = std::move(other.m_levels);
  m_pending = std::exchange(other.m_pending, false);
  m_storedWidth = std::exchange(other.m_storedWidth, 0);
  m_storedHeight = std::exchange(other.m_storedHeight, 0);
  m_keepWidth = other.m_keepWidth;
  m_keepHeight = other.m_keepHeight;
  m_pendingFill = other.m_pendingFill;
  Touch();
  return *this;
}

// The levels are stored at once and the stored sizes match, so nothing is pending.
Surface Surface::Bilevel(int width, int height, bool white) {
  Surface surface;
  surface.m_width = std::max(width, 0);
  surface.m_height = std::max(height, 0);
  surface.m_levels.assign(static_cast<std::size_t>(surface.m_width) * surface.m_height, white ? 255 : 0);
  surface.m_storedWidth = surface.m_width;
  surface.m_storedHeight = surface.m_height;
  return surface;
}

// Bits on the source widens and settles it first, so the copy always gets 32-bit pixels at the
// source's present size.
Surface Surface::PixelsOf(const Surface& source) {
  Surface copy;
  const std::uint32_t* pixels = source.Bits();
  copy.m_width = copy.m_storedWidth = source.m_width;
  copy.m_height = copy.m_storedHeight = source.m_height;
  copy.m_pixels.assign(pixels, pixels + static_cast<std::size_t>(source.m_width) * source.m_height);
  return copy;
}

// The pixels are stored at once with nothing pending, so no fill pass ever runs over them.
Surface Surface::Unset(int width, int height) {
  Surface surface;
  surface.m_width = surface.m_storedWidth = std::max(width, 0);
  surface.m_height = surface.m_storedHeight = std::max(height, 0);
  surface.m_pixels.resize(static_cast<std::size_t>(surface.m_width) * surface.m_height);
  return surface;
}

// Widening comes before Settle because Settle only works on 32-bit pixels. Swapping m_levels with
// an empty vector frees its memory, so Narrow stays false from then on.
Surface::Pixels& Surface::Wide() const {
  if (!m_levels.empty()) {
    m_pixels.resize(m_levels.size());
    std::transform(m_levels.begin(), m_levels.end(), m_pixels.begin(), WidePixel);
    std::vector<std::uint8_t>().swap(m_levels);
  }
  if (m_pending) Settle();
  return m_pixels;
}

void Surface::Resize(int width, int height, std::uint32_t fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The same size changes nothing and counts no change.
  if (width == m_width && height == m_height) return;
  if (Narrow()) Wide();
  // Pixels that two sizes gave different fills are told apart only when stored.
  if (m_pending && fill != m_pendingFill) Settle();
  // The first size given after a store keeps all of the stored pixels. Later sizes can only shrink
  // what is kept.
  if (!m_pending) {
    m_pending = true;
    m_keepWidth = m_width;
    m_keepHeight = m_height;
  }
  // For example, 100 by 80 resized to 50 by 80 and then back to 100 by 80 keeps 50 by 80. Columns
  // 50 to 99 get the fill, not their old values.
  m_keepWidth = std::min(m_keepWidth, width);
  m_keepHeight = std::min(m_keepHeight, height);
  m_pendingFill = fill;
  m_width = width;
  m_height = height;
  texts.Clip(width, height);
  Touch();
}

// The kept part is bounded by the stored size too. For example, 40 by 30 stored, resized to 60 by
// 20, keeps 40 by 20. Each of its 20 rows moves from stride 40 to stride 60, and the rest is
// filled.
void Surface::Settle() const {
  m_pending = false;
  const int width = m_width, height = m_height;
  const int oldWidth = m_storedWidth;
  const int keepWidth = std::min({m_keepWidth, width, oldWidth});
  const int keepHeight = std::min({m_keepHeight, height, m_storedHeight});
  const std::uint32_t fill = m_pendingFill;
  m_storedWidth = width;
  m_storedHeight = height;
  const std::size_t needed = static_cast<std::size_t>(width) * height;
  // Nothing survives, so the whole vector is simply refilled.
  if (keepWidth == 0 || keepHeight == 0) {
    m_pixels.assign(needed, fill);
    return;
  }
  // Growth beyond the capacity needs new memory, so the kept rows are copied into a fresh, filled
  // buffer.
  if (needed > m_pixels.capacity()) {
    Pixels pixels(needed, fill);
    for (int y = 0; y < keepHeight; ++y)
      std::copy_n(m_pixels.data() + static_cast<std::size_t>(y) * oldWidth, keepWidth,
                  pixels.data() + static_cast<std::size_t>(y) * width);
    m_pixels.swap(pixels);
    return;
  }
  // Windows that are resized again and again keep their memory: the rows
  // move within it, towards the start when they get narrower, towards the
  // end (last row first) when they get wider.
  auto oldRow = [this, oldWidth](int y) { return m_pixels.data() + static_cast<std::size_t>(y) * oldWidth; };
  auto newRow = [this, width](int y) { return m_pixels.data() + static_cast<std::size_t>(y) * width; };
  // Each new row starts at or before its old one, so a forward copy never overwrites rows it has
  // yet to read.
  if (width <= oldWidth) {
    for (int y = 0; y < keepHeight; ++y) {
      std::copy_n(oldRow(y), keepWidth, newRow(y));
      std::fill(newRow(y) + keepWidth, newRow(y) + width, fill);
    }
    m_pixels.resize(needed, fill);
  } else {
    // The vector grows first. Rows then move from the last one up, so each lands past rows not yet
    // read.
    m_pixels.resize(std::max(needed, m_pixels.size()), fill);
    for (int y = keepHeight - 1; y >= 0; --y) {
      std::copy_backward(oldRow(y), oldRow(y) + keepWidth, newRow(y) + keepWidth);
      std::fill(newRow(y) + keepWidth, newRow(y) + width, fill);
    }
    m_pixels.resize(needed);
  }
  // Rows below the kept part, new or left over, get the fill.
  for (int y = keepHeight; y < height; ++y) std::fill(newRow(y), newRow(y) + width, fill);
}

void Surface::Fill(const RECT& area, std::uint32_t pixel) {
  // The area is clipped to the surface. A clipped area of zero width returns without counting a
  // change.
  int left = std::max<int>(area.left, 0), right = std::min<int>(area.right, m_width);
  int top = std::max<int>(area.top, 0), bottom = std::min<int>(area.bottom, m_height);
  if (left >= right) return;
  // Covering the whole wide surface only records a pending fill, so no pixels are written. A
  // narrow one is left out because pending sizes need 32-bit pixels.
  if (left == 0 && top == 0 && right == m_width && bottom == m_height && !Narrow()) {
    // All of it: what was there is gone, so nothing needs to be stored yet.
    m_pending = true;
    m_keepWidth = m_keepHeight = 0;
    m_pendingFill = pixel;
  } else if (Narrow() && IsBlackOrWhite(pixel)) {
    for (int y = top; y < bottom; ++y) std::fill(NarrowRow(y) + left, NarrowRow(y) + right, NarrowLevel(pixel));
  } else {
    // Row widens a narrow surface here when the pixel is neither black nor white.
    for (int y = top; y < bottom; ++y) std::fill(Row(y) + left, Row(y) + right, pixel);
  }
  texts.Cover(RECT{left, top, right, bottom});
  Touch(RECT{left, top, right, bottom});
}

// The generation always counts the change. An area is recorded only while the whole surface is not
// already marked, and only the part on the surface.
void Surface::Touch(const RECT& area) {
  m_generation.fetch_add(1, std::memory_order_relaxed);
  if (m_changedAll) return;
  RECT part;
  const RECT all{0, 0, m_width, m_height};
  if (IntersectRect(&part, &area, &all)) m_changes.Add(part);
}

// A new surface starts with m_changedAll set, so its first call returns all of it.
UpdateRegion Surface::TakeChanges() {
  UpdateRegion changes;
  if (m_changedAll) changes.Add(RECT{0, 0, m_width, m_height});
  else changes = std::move(m_changes);
  m_changes.Clear();
  m_changedAll = false;
  return changes;
}

}  // namespace layer
