// Memory for the pixels of canvases and pictures. Large blocks are mapped
// with their pages made at once, which costs the system far less than making
// them one by one as the pixels are first written; a few freed blocks are
// kept for the next block of their size, since a window's picture is made
// again at the same size every time it is shown anew.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace layer {

class PixelBlocks {
 public:
  // Blocks smaller than this come from the ordinary heap.
  static constexpr std::size_t kLargeBlock = 256 * 1024;
  static void* Take(std::size_t bytes);
  static void Give(void* block, std::size_t bytes);
};

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}

  T* allocate(std::size_t count) {
    return static_cast<T*>(PixelBlocks::Take(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) { PixelBlocks::Give(block, count * sizeof(T)); }
  // A pixel made without a value is left as the memory holds it: whoever
  // makes pixels so sets each of them (a window's picture laid together
  // from its windows' pixels would otherwise be written twice).
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const PixelAllocator<U>&) const {
    return true;
  }
};

}  // namespace layer
