#include "win32/DrawnTexts.h"

#include <algorithm>

namespace layer {
namespace {

// Beyond this a surface drops its oldest texts: a long-lived canvas drawn on
// for hours must not grow without end.
constexpr std::size_t kMostTexts = 4096;

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool CoversMiddle(const RECT& area, const RECT& place) {
  long x = (static_cast<long>(place.left) + place.right) / 2, y = (static_cast<long>(place.top) + place.bottom) / 2;
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool SameSize(const RECT& a, const RECT& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

}  // namespace

void DrawnTexts::Note(const RECT& place, std::string text) {
  if (Empty(place)) return;
  Cover(place);
  if (text.find_first_not_of(' ') == std::string::npos) return;
  if (m_texts.size() >= kMostTexts) m_texts.erase(m_texts.begin());
  m_texts.push_back({place, std::move(text)});
}

void DrawnTexts::Cover(const RECT& area) {
  if (Empty(area)) return;
  std::erase_if(m_texts, [&](const DrawnText& drawn) { return CoversMiddle(area, drawn.place); });
}

// A scroll within the surface: the texts moved whole go along with their
// strings, behind the ones that stay, in the memory the list has; only
// those whose old place stays uncovered are copied.
bool DrawnTexts::MovedWhole(const RECT& source, const RECT& destination) {
  if (!SameSize(source, destination)) return false;
  std::size_t moving = 0;
  for (const auto& drawn : m_texts) {
    if (!CoversMiddle(source, drawn.place)) continue;
    if (!Inside(drawn.place, source)) return false;
    ++moving;
  }
  const LONG dx = destination.left - source.left, dy = destination.top - source.top;
  const std::size_t before = m_texts.size();
  m_texts.reserve(before + moving);
  for (std::size_t i = 0; i < before; ++i) {
    DrawnText& drawn = m_texts[i];
    if (!CoversMiddle(source, drawn.place)) continue;
    const RECT place{drawn.place.left + dx, drawn.place.top + dy, drawn.place.right + dx, drawn.place.bottom + dy};
    // The old one goes under the destination: its string can go along.
    m_texts.push_back({place, CoversMiddle(destination, drawn.place) ? std::move(drawn.text) : drawn.text});
  }
  // The old texts under the destination go; the moved ones behind them stay.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_texts.size(); ++i) {
    if (i < before && CoversMiddle(destination, m_texts[i].place)) continue;
    if (kept != i) m_texts[kept] = std::move(m_texts[i]);
    ++kept;
  }
  m_texts.resize(kept);
  if (m_texts.size() > kMostTexts) m_texts.erase(m_texts.begin(), m_texts.end() - kMostTexts);
  return true;
}

void DrawnTexts::Copy(const DrawnTexts& from, const RECT& source, const RECT& destination) {
  if (Empty(source) || Empty(destination)) return;
  if (&from == this && MovedWhole(source, destination)) return;
  std::vector<DrawnText> moved;
  // Texts moved whole and as they are (a scroll) keep to each other as they
  // did, so none comes to lie on another's middle.
  bool asTheyAre = SameSize(source, destination);
  for (const auto& drawn : from.m_texts) {
    if (!CoversMiddle(source, drawn.place)) continue;
    auto x = [&](long v) { return destination.left + (v - source.left) * (destination.right - destination.left) / (source.right - source.left); };
    auto y = [&](long v) { return destination.top + (v - source.top) * (destination.bottom - destination.top) / (source.bottom - source.top); };
    RECT place{static_cast<LONG>(x(std::max(drawn.place.left, source.left))),
               static_cast<LONG>(y(std::max(drawn.place.top, source.top))),
               static_cast<LONG>(x(std::min(drawn.place.right, source.right))),
               static_cast<LONG>(y(std::min(drawn.place.bottom, source.bottom)))};
    asTheyAre = asTheyAre && Inside(drawn.place, source);
    moved.push_back({place, drawn.text});
  }
  Cover(destination);
  for (auto& drawn : moved) {
    if (!asTheyAre) {
      Note(drawn.place, std::move(drawn.text));
      continue;
    }
    if (m_texts.size() >= kMostTexts) m_texts.erase(m_texts.begin());
    m_texts.push_back(std::move(drawn));
  }
}

void DrawnTexts::Clip(int width, int height) {
  Cover(RECT{width, 0, 1 << 30, 1 << 30});
  Cover(RECT{0, height, 1 << 30, 1 << 30});
}

}  // namespace layer
