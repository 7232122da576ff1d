// The one-dimensional modified Huffman code of fax group 3 as TIFF compression
// 2 stores it: rows that start white, alternate colours at each terminating
// code and begin on a byte boundary.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "win32/Types.h"

enum : BYTE { kCcittInvalid = 0, kCcittTerminating = 1, kCcittMakeUp = 2 };
struct CcittEntry {
  WORD run;
  BYTE length;  // 0: no code begins with these bits
  BYTE kind;
};

// Tables indexed by the next 12 (white) or 13 (black) bits of the data: the
// longest code of each colour.
constexpr int kCcittWhitePeek = 12;
constexpr int kCcittBlackPeek = 13;
extern const CcittEntry* const kCcittWhiteTable;
extern const CcittEntry* const kCcittBlackTable;

// What the next 12 bits of the data give while the colour is white, in one
// lookup: a white code alone, or a white terminating code together with the
// black terminating code after it when both lie within those bits. Most
// codes of a drawing are short, so one lookup often takes a white and a
// black run at once. Packed: the bits to take (of both codes of a pair) in
// bits 0 to 7, where the shift of the bit window finds them without a step
// of its own, the length of the white code in bits 8 to 11, the white run in
// bits 12 to 23, the black run in bits 24 to 29 and the kind in bits 30 and
// 31.
enum : DWORD { kCcittNoStep = 0, kCcittWhiteEnds = 1, kCcittWhiteGoesOn = 2, kCcittWhiteThenBlack = 3 };
constexpr int kCcittWhiteStepPeek = 12;
extern const DWORD* const kCcittWhiteSteps;

// Reads the data most significant bit first; past the end it reads zero
// bits, which begin no code, so a row cut short ends there.
class CcittBits {
 public:
  CcittBits(const BYTE* data, DWORD length, DWORD position)
      : m_data(data), m_length(length), m_start(position), m_next(position) {}

  // At least 57 bits in the window afterwards.
  void Fill() {
    if (m_next + 8 <= m_length) {
      std::uint64_t word;
      std::memcpy(&word, m_data + m_next, 8);
      word = __builtin_bswap64(word);
      // The bits of the word below the whole bytes taken repeat the next bytes
      // exactly, so the following fill may lay them down again; with the
      // window full it takes no byte and lays down the same bits.
      m_window |= word >> m_valid;
      const int taken = (63 - m_valid) >> 3;
      m_next += taken;
      m_valid += taken * 8;
      return;
    }
    while (m_valid <= 56) {
      const std::uint64_t byte = m_next < m_length ? m_data[m_next] : 0;
      m_window |= byte << (56 - m_valid);
      ++m_next;
      m_valid += 8;
    }
  }
  unsigned Peek(int bits) const { return static_cast<unsigned>(m_window >> (64 - bits)); }
  void Skip(int bits) {
    m_window <<= bits;
    m_valid -= bits;
  }
  // The position after the bits used, rounded up to a whole byte.
  std::uint64_t EndPosition() const {
    const std::uint64_t used = (m_next - m_start) * 8 - static_cast<std::uint64_t>(m_valid);
    return m_start + (used + 7) / 8;
  }

 private:
  const BYTE* m_data;
  DWORD m_length;
  std::uint64_t m_start;
  std::uint64_t m_next;
  std::uint64_t m_window = 0;
  int m_valid = 0;
};

// Decodes the row that starts at position and hands each black run, cut to
// the row, to sink(from, to), in increasing order. The row ends after the
// terminating code that reaches the row width, or at a pattern that is no
// code. Returns the position of the next row. Without Steps every code takes
// a lookup of its own: the same runs and positions, more slowly.
template <bool Steps = true, class Sink>
DWORD DecodeCcittRow(const BYTE* data, DWORD length, DWORD position, LONG rowWidth, Sink&& sink) {
  if (position >= length) return position;
  CcittBits bits(data, length, position);
  std::int64_t x = 0;
  // The window is filled before every lookup: a fill is a few steps without
  // a branch, where a test of how many bits are left would be mispredicted.
  for (;;) {
    bits.Fill();
    if constexpr (Steps) {
      const DWORD step = kCcittWhiteSteps[bits.Peek(kCcittWhiteStepPeek)];
      const DWORD kind = step >> 30, white = (step >> 12) & 0xFFF;
      // A pair leaves the colour white; its white code must not end the row.
      if (kind == kCcittWhiteThenBlack && x + white < rowWidth) {
        // A pair's black run is never empty and starts inside the row.
        bits.Skip(static_cast<int>(step & 0xFF));
        x += white;
        const std::int64_t end = x + ((step >> 24) & 63);
        sink(static_cast<LONG>(x), static_cast<LONG>(std::min<std::int64_t>(end, rowWidth)));
        x = end;
        if (x >= rowWidth) break;
        continue;
      }
      if (kind == kCcittNoStep) break;
      bits.Skip(static_cast<int>(kind == kCcittWhiteThenBlack ? (step >> 8) & 15 : step & 0xFF));
      x += white;
      if (kind == kCcittWhiteGoesOn) continue;
    } else {
      const CcittEntry entry = kCcittWhiteTable[bits.Peek(kCcittWhitePeek)];
      if (entry.length == 0) break;
      bits.Skip(entry.length);
      x += entry.run;
      if (entry.kind == kCcittMakeUp) continue;
    }
    if (x >= rowWidth) break;
    // Black codes up to the terminating one make one run, then white again.
    const std::int64_t start = x;
    CcittEntry entry;
    do {
      bits.Fill();
      entry = kCcittBlackTable[bits.Peek(kCcittBlackPeek)];
      if (entry.length == 0) break;
      bits.Skip(entry.length);
      x += entry.run;
    } while (entry.kind == kCcittMakeUp);
    if (x > start && start < rowWidth)
      sink(static_cast<LONG>(start), static_cast<LONG>(std::min<std::int64_t>(x, rowWidth)));
    if (entry.length == 0 || x >= rowWidth) break;
  }
  const std::uint64_t end = bits.EndPosition();
  return end < length ? static_cast<DWORD>(end) : length;
}

// Counts the black pixels of one row from x start to x end into output
// columns (pixel - x start) * numerator / denominator.
DWORD DecodeCCITTRuns(LONG xStart, LONG xEnd, LONG rowWidth, const BYTE* data, DWORD length, DWORD position,
                      WORD* columns, LONG numerator, LONG denominator);
