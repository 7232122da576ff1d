#include "whereused/WhereUsedHits.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "whereused/WhereUsedFile.h"
#include "win32/Memory.h"

namespace {

// The memory that hits may take from now on: what the machine has
// available, less an eighth of all it has.
long long MemoryForHits() {
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  const unsigned long long reserve = memory.dwTotalPhys / 8;
  if (memory.dwAvailPhys <= reserve) return 0;
  return static_cast<long long>(std::min<unsigned long long>(memory.dwAvailPhys - reserve, LLONG_MAX));
}

}  // namespace

WhereUsedHits::WhereUsedHits(const WhereUsedGeometry& geometry)
    : m_textLength(geometry.textLength),
      m_keyLength(geometry.keyLength),
      m_blockLength(geometry.blockLength),
      m_hitLength(geometry.HitLength()),
      m_hitsPerBlock(m_hitLength > 0 ? std::max(1LL, kBlockBytes / m_hitLength) : 1) {
  Clear();
}

void WhereUsedHits::Clear() {
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_count = 0;
  m_room = MemoryForHits();
}

// A block is taken only where the memory left for hits holds it.
bool WhereUsedHits::TakeBlock() {
  const long long blockBytes = m_hitsPerBlock * m_hitLength;
  if (static_cast<long long>(m_blocks.size() + 1) * blockBytes > m_room) return false;
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[static_cast<size_t>(blockBytes)]);
  if (!block) return false;
  m_blocks.push_back(std::move(block));
  return true;
}

bool WhereUsedHits::Add(const unsigned char* record) {
  if (m_count == INT_MAX) return false;
  if (m_hitLength > 0) {
    const long long inBlock = m_count % m_hitsPerBlock;
    if (m_count / m_hitsPerBlock >= static_cast<long long>(m_blocks.size()) && !TakeBlock()) return false;
    std::memcpy(m_blocks.back().get() + inBlock * m_hitLength, record, static_cast<size_t>(m_hitLength));
  }
  ++m_count;
  return true;
}

CString WhereUsedHits::Field(int hit, int offset, int length) const {
  if (hit < 0 || hit >= m_count || length <= 0) return CString();
  const char* field = reinterpret_cast<const char*>(m_blocks[static_cast<size_t>(hit / m_hitsPerBlock)].get()) +
                      (hit % m_hitsPerBlock) * m_hitLength + offset;
  int used = 0;
  while (used < length && field[used] != '\0') ++used;
  return CString(field, used);
}

CString WhereUsedHits::Text(int hit) const { return Field(hit, 0, m_textLength); }
CString WhereUsedHits::Key(int hit) const { return Field(hit, m_textLength, m_keyLength); }
CString WhereUsedHits::Block(int hit) const { return Field(hit, m_textLength + m_keyLength, m_blockLength); }
