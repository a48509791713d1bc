// The free lists by size that game objects and components take their memory from (see
// Object::operator new), for the containers inside them as well: the lists of an object made
// during play (its children and components, an animation's bound targets, a label's glyphs) take
// their storage from there and give it back when the object goes, so that once a kind of object
// has been made before, making the next one allocates nothing.
//
//   BlockVector<Target> targets_;   // a std::vector whose storage comes from the free lists
//
// Blocks up to kLargestBlock bytes are kept (cut from larger slabs, so that even a new peak of
// use seldom allocates); larger ones come from the heap as usual. The lists are per thread; a
// block given back on another thread joins that thread's lists.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

inline constexpr std::size_t kLargestBlock = 4080;

// A block of at least `bytes` bytes, and its return; `bytes` must be the same in both calls.
void* TakeBlock(std::size_t bytes);
void GiveBlock(void* block, std::size_t bytes) noexcept;

// Room for new blocks of `bytes` bytes in all on this thread's lists before a slab is taken from
// the heap again: asked once loading is over, so that a new peak of use in play finds it there.
void ReserveBlocks(std::size_t bytes);
// Bytes cut from slabs so far on this thread's lists (blocks in use, free ones and their gaps).
std::size_t BlockBytesCut();

template <class T>
struct BlockAllocator {
  static_assert(alignof(T) <= 16, "blocks are aligned to 16 bytes");
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const {
    return true;
  }
};

template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

}  // namespace engine
