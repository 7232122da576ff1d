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

// What the next 13 bits give in one lookup, whatever the colour: a code, or
// two codes when the second lies within those bits too (a make-up code and
// the terminating code after it, a terminating code and the first code of
// the other colour, or two make-up codes). White steps lie at
// kCcittChangeSteps[0 to 8191], black ones after them. Packed: the run up to
// the end of the first terminating code among the two (0 without one) in
// bits 0 to 11, the runs of both in bits 12 to 23, the bits to take in bits
// 24 to 27 (0: no code begins with these bits, and the whole step is 0), the
// number of terminating codes in bits 28 and 29, and in bit 30 whether the
// last code is a terminating one. Each terminating code changes the colour.
constexpr int kCcittChangePeek = 13;
extern const DWORD* const kCcittChangeSteps;
constexpr unsigned CcittStepFirst(DWORD step) { return step & 0xFFF; }
constexpr unsigned CcittStepRuns(DWORD step) { return step >> 12 & 0xFFF; }
constexpr int CcittStepBits(DWORD step) { return static_cast<int>(step >> 24 & 15); }
constexpr unsigned CcittStepTerminating(DWORD step) { return step >> 28 & 3; }
constexpr bool CcittStepEndsTerminating(DWORD step) { return (step >> 30 & 1) != 0; }

// Reads the data most significant bit first; past the end it reads zero
// bits, which begin no code, so a row cut short ends there.
class CcittBits {
 public:
  CcittBits(const BYTE* data, DWORD length, DWORD position)
      : m_data(data), m_length(length), m_start(position), m_next(position) {}

  // At least 57 bits in the window afterwards.
  void Fill() {
    if (HasWord()) {
      FillWord();
      return;
    }
    while (m_valid <= 56) {
      const std::uint64_t byte = m_next < m_length ? m_data[m_next] : 0;
      m_window |= byte << (56 - m_valid);
      ++m_next;
      m_valid += 8;
    }
  }
  // Whether FillWord may read the next eight bytes.
  bool HasWord() const { return m_next + 8 <= m_length; }
  void FillWord() {
    std::uint64_t word;
    std::memcpy(&word, m_data + m_next, 8);
    // The bits of the word below the whole bytes taken repeat the next bytes
    // exactly, so the following fill may lay them down again; with the
    // window full it takes no byte and lays down the same bits.
    m_window |= __builtin_bswap64(word) >> m_valid;
    m_next += static_cast<unsigned>(63 - m_valid) >> 3;
    m_valid |= 56;  // the bits left over, and the whole bytes taken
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
  // The same, within the data: where the next row starts.
  DWORD NextRow() const {
    const std::uint64_t end = EndPosition();
    return end < m_length ? static_cast<DWORD>(end) : m_length;
  }

 private:
  const BYTE* m_data;
  DWORD m_length;
  std::uint64_t m_start;
  std::uint64_t m_next;
  std::uint64_t m_window = 0;
  int m_valid = 0;
};

// Decodes the rest of a row a code at a time, from where bits stand, x
// pixels in, white or in a black run begun at start, and hands each black
// run, cut to the row, to sink(from, to). The row ends after the terminating
// code that reaches the row width, or at a pattern that is no code.
template <class Sink>
void DecodeCcittCodes(CcittBits& bits, std::int64_t x, bool black, std::int64_t start, LONG rowWidth, Sink&& sink) {
  for (;;) {
    bits.Fill();
    if (!black) {
      const CcittEntry code = kCcittWhiteTable[bits.Peek(kCcittWhitePeek)];
      if (code.length == 0) return;
      bits.Skip(code.length);
      x += code.run;
      if (code.kind == kCcittMakeUp) continue;
      if (x >= rowWidth) return;
      black = true;
      start = x;
      continue;
    }
    const CcittEntry code = kCcittBlackTable[bits.Peek(kCcittBlackPeek)];
    if (code.length != 0) {
      bits.Skip(code.length);
      x += code.run;
      if (code.kind == kCcittMakeUp) continue;
    }
    if (x > start && start < rowWidth)
      sink(static_cast<LONG>(start), static_cast<LONG>(std::min<std::int64_t>(x, rowWidth)));
    if (code.length == 0 || x >= rowWidth) return;
    black = false;
  }
}

// Decodes the row that starts at position and hands each black run, cut to
// the row, to sink(from, to), in increasing order. Returns the position of
// the next row. Without Steps every code takes a lookup of its own: the same
// runs and positions, more slowly.
template <bool Steps = true, class Sink>
DWORD DecodeCcittRow(const BYTE* data, DWORD length, DWORD position, LONG rowWidth, Sink&& sink) {
  if (position >= length) return position;
  CcittBits bits(data, length, position);
  if constexpr (!Steps) {
    DecodeCcittCodes(bits, 0, false, 0, rowWidth, sink);
    return bits.NextRow();
  }
  std::int64_t x = 0;
  // The window is filled before every lookup: a fill is a few steps without
  // a branch, where a test of how many bits are left would be mispredicted.
  for (;;) {
    bits.Fill();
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
  return bits.NextRow();
}

// The places of the changes that DecodeCcittChanges gathers before it hands
// them on.
constexpr unsigned kCcittChanges = 512;

// Decodes the row that starts at position as DecodeCcittRow does, into the
// places where the colour changes: pairs of a black run's first pixel and
// the pixel after it, in increasing order, from < rowWidth, to <= rowWidth;
// unlike DecodeCcittRow, a pair may be empty. The pairs go to flush(changes,
// count) with count even, once when the row ends and before that whenever
// kCcittChanges places are taken. Returns the position of the next row.
//
// A row of a few long runs, where each code's kind and length is a guess, is
// decoded with one lookup a step and no branch on what the lookup found: its
// positions are stored whatever they are, and the count of terminating codes
// moves the count of changes on and flips the colour. The row's last code,
// damage and runs past the row go one code at a time.
template <class Flush>
DWORD DecodeCcittChanges(const BYTE* data, DWORD length, DWORD position, LONG rowWidth, LONG* changes, Flush&& flush) {
  if (position >= length) return position;
  CcittBits bits(data, length, position);
  const DWORD* const steps = kCcittChangeSteps;
  std::int64_t x = 0;
  // Each terminating code adds a change and flips the colour: the colour is
  // the count's last bit.
  unsigned count = 0;
  DWORD step = 0;
  // False, with nothing taken, at a terminating code that reaches the row's
  // end. A pattern that is no code is a step of zeros, which takes nothing:
  // the lookups after it find it again, and the last of four tells.
  auto take = [&]() __attribute__((always_inline)) -> bool {
    step = steps[(count & 1) << kCcittChangePeek | bits.Peek(kCcittChangePeek)];
    const std::int64_t first = x + CcittStepFirst(step), end = x + CcittStepRuns(step);
    if (end >= rowWidth && (CcittStepTerminating(step) == 2 ? end : first) >= rowWidth) [[unlikely]]
      return false;
    changes[count] = static_cast<LONG>(first);
    changes[count + 1] = static_cast<LONG>(end);
    count += CcittStepTerminating(step);
    x = end;
    bits.Skip(CcittStepBits(step));
    return true;
  };
  // Four lookups a fill: it leaves at least 57 bits, and a step takes at
  // most 13.
  bool stopped = false;
  while (bits.HasWord()) {
    if (count + 8 > kCcittChanges) [[unlikely]] {
      flush(changes, count & ~1u);
      changes[0] = changes[count - 1];
      count &= 1;
    }
    bits.FillWord();
    if (!(take() && take() && take() && take()) || step == 0) {
      stopped = true;
      break;
    }
  }
  // Mostly the row ends with the last code of a step: a terminating code
  // that reaches the row's end, after any terminating code that does not.
  const std::int64_t first = x + CcittStepFirst(step);
  if (stopped && step != 0 && (CcittStepTerminating(step) == 2 ? first < rowWidth : CcittStepEndsTerminating(step))) {
    changes[count] = static_cast<LONG>(first);
    changes[count + 1] = static_cast<LONG>(x + CcittStepRuns(step));
    count += CcittStepTerminating(step);
    bits.Skip(CcittStepBits(step));
    // A white run that reaches the end opens no black one; a black one is cut.
    if (count & 1) --count;
    else changes[count - 1] = std::min<LONG>(changes[count - 1], rowWidth);
    flush(changes, count);
    return bits.NextRow();
  }
  // The rest of the row a code at a time.
  const bool black = count & 1;
  const std::int64_t start = black ? changes[--count] : 0;
  DecodeCcittCodes(bits, x, black, start, rowWidth, [&](LONG from, LONG to) {
    if (count + 2 > kCcittChanges) {
      flush(changes, count);
      count = 0;
    }
    changes[count] = from;
    changes[count + 1] = to;
    count += 2;
  });
  flush(changes, count);
  return bits.NextRow();
}

// Counts the black pixels of one row from x start to x end into output
// columns (pixel - x start) * numerator / denominator.
DWORD DecodeCCITTRuns(LONG xStart, LONG xEnd, LONG rowWidth, const BYTE* data, DWORD length, DWORD position,
                      WORD* columns, LONG numerator, LONG denominator);
