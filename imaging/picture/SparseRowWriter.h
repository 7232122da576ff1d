// Sets the black runs of one cleared 1-bit row, bit 7 of a byte first, in
// order, for rows of a few long runs.
#pragma once

// x86's vector stores where the processor has them; elsewhere, or when
// VARNO_PORTABLE_ROWS asks for it (the tests build both), the compiler's own
// vector type, which it stores as the processor allows.
#if defined(__SSE2__) && !defined(VARNO_PORTABLE_ROWS)
#define VARNO_SPARSE_ROWS_SSE2 1
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "win32/Types.h"

class SparseRowWriter {
 public:
  // The most bytes after a row of width pixels, (width + 31) / 32 * 4 bytes,
  // that the writer may change; the caller keeps them and puts them back
  // (they belong to another row).
  static constexpr std::size_t kOverrun = 40;

  // The row is all zero.
  explicit SparseRowWriter(BYTE* row) : m_row(row) {}

  // Black runs from pairs[0] to pairs[1] - 1 and so on, count / 2 of them,
  // after the runs set before and in increasing order, within the row's
  // width; a run may be empty. A run's whole 64-bit words are stored four at
  // a time from its start, past its end, and the four words after its end
  // are cleared again: a run costs the same few steps whatever its length up
  // to 320 pixels, without a branch on where it lies.
  void Runs(const LONG* pairs, unsigned count) {
    // In locals: the row's bytes may be any object to the compiler.
    BYTE* const row = m_row;
    std::size_t word = m_word;
    std::uint64_t gathered = m_gathered;
    const Fill white = WhiteFill(), black = BlackFill();
    for (unsigned i = 0; i + 1 < count; i += 2) {
      const std::size_t from = static_cast<std::size_t>(pairs[i]), to = static_cast<std::size_t>(pairs[i + 1]);
      const std::size_t fromWord = from >> 6, toWord = to >> 6;
      StoreWord(row, word, gathered);
      gathered = fromWord == word ? gathered : 0;
      const std::uint64_t head = kAll >> (from & 63);
      const std::uint64_t beforeTo = ~(kAll >> (to & 63));
      StoreWord(row, fromWord, gathered | head);
      StoreFour(row + (fromWord + 1) * 8, black);
      for (std::size_t at = fromWord + 5; at < toWord; at += 4) StoreFour(row + at * 8, black);
      StoreFour(row + (toWord + 1) * 8, white);
      gathered = fromWord == toWord ? (gathered | head) & beforeTo : beforeTo;
      word = toWord;
    }
    m_word = word;
    m_gathered = gathered;
  }

  // Stores the word still gathered; the row is complete afterwards.
  void Finish() { StoreWord(m_row, m_word, m_gathered); }

 private:
  static constexpr std::uint64_t kAll = ~std::uint64_t{0};

  static void StoreWord(BYTE* row, std::size_t word, std::uint64_t bits) {
    const std::uint64_t bytes = __builtin_bswap64(bits);
    std::memcpy(row + word * 8, &bytes, 8);
  }
#ifdef VARNO_SPARSE_ROWS_SSE2
  using Fill = __m128i;
  static Fill WhiteFill() { return _mm_setzero_si128(); }
  static Fill BlackFill() { return _mm_set1_epi8(-1); }
  static void StoreFour(BYTE* at, Fill value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), value);
  }
#else
  // Two words in the compiler's vector type: an array of four words would go
  // through the stack, and a loop over words would become calls to memset.
  typedef std::uint64_t Fill __attribute__((vector_size(16)));
  static Fill WhiteFill() { return Fill{0, 0}; }
  static Fill BlackFill() { return Fill{kAll, kAll}; }
  static void StoreFour(BYTE* at, Fill value) {
    std::memcpy(at, &value, sizeof value);
    std::memcpy(at + sizeof value, &value, sizeof value);
  }
#endif

  BYTE* m_row;
  std::size_t m_word = 0;        // the word that runs are gathered in
  std::uint64_t m_gathered = 0;  // its pixels set so far
};

#undef VARNO_SPARSE_ROWS_SSE2
