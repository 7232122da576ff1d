// The hits of one where-used search: the text, key and block of each matching
// record, one after the other in blocks of memory, so that a search that
// finds half a million records needs no object per hit, and no hit is ever
// copied again: a search over a file of gigabytes never stops for long to
// move its hits, and notices at once that it is asked to end.
#pragma once

#include <memory>
#include <vector>

#include "mfc/CString.h"

struct WhereUsedGeometry;

class WhereUsedHits {
 public:
  // Blocks of this size hold the hits; a hit longer than it has a block of its own.
  static constexpr long long kBlockBytes = 1 << 20;

  explicit WhereUsedHits(const WhereUsedGeometry& geometry);

  // Forgets the hits and gives their memory back; the next hits may take
  // the memory available now.
  void Clear();
  // Keeps the first text, key and block bytes of the record; false when no
  // memory is left for it. The hits take memory only as far as the machine
  // has it available when the search starts, less an eighth of its memory
  // for the other programs: a search of very many hits is refused rather
  // than the program ended by the system, or the machine brought to a halt.
  bool Add(const unsigned char* record);

  int Count() const { return m_count; }
  // The bytes the hits hold.
  long long Bytes() const { return static_cast<long long>(m_count) * m_hitLength; }
  // Each field ends at its first NUL or its full length.
  CString Text(int hit) const;
  CString Key(int hit) const;
  CString Block(int hit) const;

 private:
  CString Field(int hit, int offset, int length) const;
  bool TakeBlock();

  int m_textLength;
  int m_keyLength;
  int m_blockLength;
  long long m_hitLength;
  long long m_hitsPerBlock;
  long long m_room = 0;  // the bytes the blocks may take
  std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
  int m_count = 0;
};
