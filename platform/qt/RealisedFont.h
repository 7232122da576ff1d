// A font object of the layer as Qt draws it, made once per font (not for the
// system's code).
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win32/GdiObjects.h"

namespace layer {

struct RealisedFont {
  QFont font;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  int Height() const { return ascent + descent; }
  // The glyphs for vector output, made when first asked for.
  const QRawFont& Raw();
  // The advance of one character; those of the first 256 are measured once.
  int Advance(QChar c) const;
  // How much each pixel of a line's cell (its advances wide, Height() high)
  // its glyphs cover, 0 to 255. The lines drawn lately are kept: a list
  // paints the same texts again and again.
  QImage Coverage(std::string_view bytes, const QString& text, const std::vector<int>& advances);

 private:
  static constexpr std::size_t kMostKeptLines = 512;
  std::unique_ptr<QRawFont> m_raw;
  std::mutex m_coverageMutex;
  // By the line's bytes and advances.
  std::unordered_map<std::string, QImage> m_coverage;
  // Where new lines are drawn, with its painter kept open: a painter made
  // for each line costs more than drawing the line.
  QImage m_scratch;
  std::unique_ptr<QPainter> m_scratchPainter;
  // The advance plus 1, 0 until measured; a font may be measured on more
  // than one thread.
  mutable std::array<std::atomic<int>, 256> m_advances{};
};

// The font as the window system makes it; null when the window system cannot start.
std::shared_ptr<RealisedFont> Realise(Font& font);

// Windows-1252 text as Qt's text.
QString ToQt(const char* text, int length);

// Advances of each character of a text in a font.
std::vector<int> Advances(const RealisedFont& font, const QString& text);

}  // namespace layer
