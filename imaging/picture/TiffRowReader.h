// Reads the rows of a loaded TIFF one after another, strip after strip,
// decoding and dropping the rows it passes on the way.
#pragma once

#include <cstring>

#include "imaging/picture/CcittDecoder.h"
#include "imaging/picture/TiffReader.h"

class TiffRowReader {
 public:
  explicit TiffRowReader(const QORIMG_PICTURE* picture) : m_picture(picture) {}

  // Hands the row's black runs to sink(from, to). Rows are cheapest in
  // ascending order; an earlier row starts its strip again. The rows of a
  // strip that the file lacks stay white and cost nothing.
  template <class Sink>
  void Decode(LONG row, Sink&& sink) {
    if (!Reach(row)) return;
    DecodeRow(m_picture->nTiffWidth, sink);
    ++m_row;
  }

  // The same, with the runs handed to flush(changes, count) in pairs, as
  // DecodeCcittChanges does, through changes of kCcittChanges places.
  template <class Flush>
  void DecodeChanges(LONG row, LONG* changes, Flush&& flush) {
    if (!Reach(row)) return;
    m_lastStart = m_position;
    m_position = m_lastEnd =
        DecodeCcittChanges(m_strip.data, m_strip.size, m_position, m_picture->nTiffWidth, changes, flush);
    ++m_decodedRows;
    ++m_row;
  }

  // True when the row comes right after the last one decoded, in the same
  // strip, with the same coded bytes as that one and the same two bytes
  // after them, the most that decoding a row looks at past its own: the row
  // is the same as the last one, and the reader moves past it without
  // decoding it. Blank and ruled parts of a page repeat rows this way.
  bool Repeats(LONG row) {
    if (!m_started || !m_strip.data || row != m_row || row >= m_stripEnd || m_lastEnd != m_position ||
        m_lastEnd <= m_lastStart)
      return false;
    const DWORD length = m_lastEnd - m_lastStart;
    // Most rows differ from the one before in their first byte already.
    if (m_position > m_strip.size || length + kLookAhead > m_strip.size - m_position ||
        m_strip.data[m_lastStart] != m_strip.data[m_position] ||
        std::memcmp(m_strip.data + m_lastStart, m_strip.data + m_position, length + kLookAhead) != 0)
      return false;
    m_lastStart = m_position;
    m_position = m_lastEnd = m_position + length;
    ++m_row;
    return true;
  }

  // Rows handed to the row decoder so far, skipped ones included.
  long long DecodedRows() const { return m_decodedRows; }

 private:
  // Moves to the start of the row; false when no strip holds it (the row
  // stays white).
  bool Reach(LONG row) {
    if (!m_started || row < m_row || row >= m_stripEnd) {
      m_strip = TiffStripOfRow(m_picture, row, &m_stripFirst);
      m_stripEnd = static_cast<long long>(m_stripFirst) + m_picture->nRowsPerStrip;
      m_position = m_lastStart = m_lastEnd = 0;
      m_row = m_stripFirst;
      m_started = true;
    }
    if (!m_strip.data) {
      m_row = row + 1;
      return false;
    }
    for (; m_row < row; ++m_row) DecodeRow(m_picture->nTiffWidth, [](LONG, LONG) {});
    return true;
  }

  template <class Sink>
  void DecodeRow(LONG width, Sink&& sink) {
    m_lastStart = m_position;
    m_position = m_lastEnd = DecodeCcittRow(m_strip.data, m_strip.size, m_position, width, sink);
    ++m_decodedRows;
  }

  // A row's code may end 7 bits into its last byte, and the longest lookup
  // past it takes 13 bits.
  static constexpr DWORD kLookAhead = 2;

  const QORIMG_PICTURE* m_picture;
  TiffBytes m_strip;
  bool m_started = false;
  LONG m_stripFirst = 0;
  long long m_stripEnd = 0;  // 64 bits: rows per strip may take all of its 32
  LONG m_row = 0;
  DWORD m_position = 0;
  DWORD m_lastStart = 0, m_lastEnd = 0;  // the coded bytes of the row decoded last
  long long m_decodedRows = 0;
};
