// Sets the black runs of one cleared 1-bit row, bit 7 of a byte first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "win32/Types.h"

class BilevelRowWriter {
 public:
  // The row holds rowBytes bytes, all zero; no store leaves it, whatever
  // the runs.
  BilevelRowWriter(BYTE* row, std::size_t rowBytes) : m_row(row), m_rowBytes(rowBytes) {}

  // Sets pixels from to to - 1 (from < to), after the runs set before. The
  // runs of a scanned page are mostly a few pixels long and many fall into
  // the same 64 pixels: they gather in a register, which each run stores
  // whole into the row, so that a run that stays within its 64 pixels costs
  // a few steps without a branch and reads nothing back from the row.
  [[gnu::always_inline]] void Black(std::size_t from, std::size_t to) {
    const std::size_t word = from >> 6;
    Store(m_word, m_gathered);
    m_gathered = word == m_word ? m_gathered : 0;
    m_word = word;
    const std::uint64_t head = kAll >> (from & 63);
    const std::size_t wordEnd = (word + 1) << 6;
    if (to <= wordEnd) [[likely]] {
      m_gathered |= head & kAll << (wordEnd - to);
      return;
    }
    m_gathered |= head;
    LongRun(to);
  }

  // Stores the word still gathered; the row is complete afterwards.
  void Finish() { Store(m_word, m_gathered); }

 private:
  static constexpr std::uint64_t kAll = ~std::uint64_t{0};

  // The gathered word is full; the run goes on past it to pixel to - 1.
  void LongRun(std::size_t to) {
    Store(m_word, m_gathered);
    const std::size_t last = to >> 6;  // the word of the pixel after the run
    const std::size_t begin = std::min((m_word + 1) * 8, m_rowBytes), end = std::min(last * 8, m_rowBytes);
    // A few whole words are stored here; a call pays for more only.
    if (end > begin + 32) {
      std::memset(m_row + begin, 0xFF, end - begin);
    } else {
      for (std::size_t at = begin; at + 8 <= end; at += 8) std::memcpy(m_row + at, &kAll, 8);
    }
    m_word = last;
    m_gathered = (to & 63) ? kAll << (64 - (to & 63)) : 0;
  }

  // The last word of a row whose length is no multiple of 8 is cut; a word
  // past the row's end (after a run up to its last pixel) holds no pixel.
  void Store(std::size_t word, std::uint64_t bits) {
    const std::size_t at = word * 8;
    const std::uint64_t bytes = __builtin_bswap64(bits);
    if (at + 8 <= m_rowBytes) [[likely]] {
      std::memcpy(m_row + at, &bytes, 8);
    } else if (at < m_rowBytes) {
      std::memcpy(m_row + at, &bytes, m_rowBytes - at);
    }
  }

  BYTE* m_row;
  std::size_t m_rowBytes;
  std::size_t m_word = 0;
  std::uint64_t m_gathered = 0;
};
