#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include "CloneContext.h"
#include "engine/Blocks.h"
#include "engine/Object.h"

namespace engine {

namespace detail {
constinit const HandleSlot* handleSlots = nullptr;
constinit size_t handleSlotCount = 0;
}  // namespace detail

namespace {
using Slot = detail::HandleSlot;

struct HandleTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
  size_t live = 0;

  HandleTable() { Publish(); }
  ~HandleTable() {
    detail::handleSlots = nullptr;
    detail::handleSlotCount = 0;
  }
  void Publish() {
    detail::handleSlots = slots.data();
    detail::handleSlotCount = slots.size();
  }

  Handle Allocate(Object* o) {
    uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
      Publish();
    }
    slots[index].object = o;
    ++live;
    return {index, slots[index].generation};
  }

  void Release(Handle h) {
    Slot& s = slots[h.index];
    s.object = nullptr;
    ++s.generation;
    freeList.push_back(h.index);
    --live;
  }
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

thread_local detail::CloneContext* activeClone = nullptr;

// Set once a thread's free blocks are gone; objects destroyed later in the thread's exit (by
// static destructors) give their blocks to the spare set below. A plain flag stays readable until
// the end.
thread_local bool blocksGone = false;

// Free blocks by size, cut from slabs, so that a new peak of live objects of one size takes its
// blocks from a slab rather than one heap allocation each. Blocks never go back to the heap: a
// thread that ends leaves its free ones (and its slabs) to the next thread that starts, so memory
// stays at the highest use. A free block stays poisoned for the address sanitizer until it is
// taken again, and under the sanitizer a poisoned gap follows every block, so that a use after
// destruction or an overrun is still caught.
class BlockPool {
 public:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = kLargestBlock / kGranule + 1;
  static constexpr size_t kSlabBytes = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr size_t kGap = kGranule;
#else
  static constexpr size_t kGap = 0;
#endif

  static size_t ClassOf(size_t size) {
    return (size + kGranule - 1) / kGranule;
  }
  void* Take(size_t cls) {
    const size_t bytes = cls * kGranule;
    if (Link* head = free_[cls]) {
      free_[cls] = Next(head);
      ASAN_UNPOISON_MEMORY_REGION(head, bytes);
      return head;
    }
    if (static_cast<size_t>(end_ - cur_) < bytes + kGap) NewSlab();
    char* block = cur_;
    cur_ += bytes + kGap;
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    return block;
  }
  void Give(void* block, size_t cls) {
    auto* link = static_cast<Link*>(block);
    link->next = free_[cls];
    free_[cls] = link;
    ASAN_POISON_MEMORY_REGION(block, cls * kGranule);
  }
  // Takes over all of `other`'s blocks and slabs.
  void Absorb(BlockPool& other) {
    for (size_t c = 0; c < kClasses; ++c) {
      Link* head = std::exchange(other.free_[c], nullptr);
      if (!head) continue;
      if (free_[c]) {
        Link* tail = head;
        while (Link* next = Next(tail)) tail = next;
        SetNext(tail, free_[c]);
      }
      free_[c] = head;
    }
    if (other.end_ - other.cur_ > end_ - cur_) {  // the smaller rest of a slab stays unused
      cur_ = other.cur_;
      end_ = other.end_;
    }
    other.cur_ = other.end_ = nullptr;
    Join(slabs_, std::exchange(other.slabs_, nullptr));
    Join(spare_, std::exchange(other.spare_, nullptr));
    spareCount_ += std::exchange(other.spareCount_, 0);
    slabsCut_ += std::exchange(other.slabsCut_, 0);
  }
  // Makes sure that blocks of `bytes` bytes in all can be cut before the heap is asked again,
  // taking the slabs for it now.
  void Reserve(size_t bytes) {
    size_t room = static_cast<size_t>(end_ - cur_) + spareCount_ * kSlabRoom;
    for (; room < bytes; room += kSlabRoom) {
      auto* slab = static_cast<Slab*>(::operator new(kSlabBytes));
      slab->next = spare_;
      spare_ = slab;
      ++spareCount_;
      ASAN_POISON_MEMORY_REGION(slab + 1, kSlabRoom);
    }
  }
  size_t BytesCut() const {
    return slabsCut_ * kSlabRoom - static_cast<size_t>(end_ - cur_);
  }

 private:
  struct Link {
    Link* next;
  };
  // In front of the slab's blocks; keeps every slab reachable for the leak checker.
  struct alignas(16) Slab {
    Slab* next;
  };
  static Link* Next(Link* l) {
    ASAN_UNPOISON_MEMORY_REGION(l, sizeof(Link));
    Link* next = l->next;
    ASAN_POISON_MEMORY_REGION(l, sizeof(Link));
    return next;
  }
  static void SetNext(Link* l, Link* next) {
    ASAN_UNPOISON_MEMORY_REGION(l, sizeof(Link));
    l->next = next;
    ASAN_POISON_MEMORY_REGION(l, sizeof(Link));
  }
  static void Join(Slab*& list, Slab* theirs) {
    if (!theirs) return;
    Slab* last = theirs;
    while (last->next) last = last->next;
    last->next = list;
    list = theirs;
  }
  void NewSlab() {
    Slab* slab = spare_;
    if (slab) {
      spare_ = slab->next;
      --spareCount_;
    } else {
      slab = static_cast<Slab*>(::operator new(kSlabBytes));
    }
    ++slabsCut_;
    slab->next = slabs_;
    slabs_ = slab;
    cur_ = reinterpret_cast<char*>(slab + 1);
    end_ = reinterpret_cast<char*>(slab) + kSlabBytes;
    ASAN_POISON_MEMORY_REGION(cur_, static_cast<size_t>(end_ - cur_));
  }

  static constexpr size_t kSlabRoom = kSlabBytes - sizeof(Slab);

  Link* free_[kClasses] = {};
  Slab* slabs_ = nullptr;
  Slab* spare_ = nullptr;  // reserved, not cut yet
  size_t spareCount_ = 0;
  size_t slabsCut_ = 0;
  char* cur_ = nullptr;  // the unused rest of the newest slab
  char* end_ = nullptr;
};

// The blocks of threads that ended, for the next thread that starts and for objects destroyed
// after their thread's lists are gone. Never destroyed: blocks outlive every thread's lists.
struct SpareBlocks {
  std::mutex lock;
  BlockPool pool;
};
SpareBlocks& Spares() {
  static SpareBlocks* spares = new SpareBlocks;
  return *spares;
}

// One set per thread (worlds may run on several threads, such as the score server's replays).
struct ObjectBlocks {
  ObjectBlocks() {
    std::lock_guard guard(Spares().lock);
    pool.Absorb(Spares().pool);
  }
  ~ObjectBlocks() {
    std::lock_guard guard(Spares().lock);
    Spares().pool.Absorb(pool);
    blocksGone = true;
  }
  BlockPool pool;
};

ObjectBlocks& Blocks() {
  thread_local ObjectBlocks blocks;
  return blocks;
}
}  // namespace

void* TakeBlock(std::size_t bytes) {
  const size_t cls = BlockPool::ClassOf(bytes);
  if (cls == 0 || cls >= BlockPool::kClasses) return ::operator new(bytes);
  if (blocksGone) {
    std::lock_guard guard(Spares().lock);
    return Spares().pool.Take(cls);
  }
  return Blocks().pool.Take(cls);
}

void GiveBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const size_t cls = BlockPool::ClassOf(bytes);
  if (cls == 0 || cls >= BlockPool::kClasses) {
    ::operator delete(block);
    return;
  }
  if (blocksGone) {
    std::lock_guard guard(Spares().lock);
    Spares().pool.Give(block, cls);
    return;
  }
  Blocks().pool.Give(block, cls);
}

void ReserveBlocks(std::size_t bytes) {
  if (blocksGone) return;
  Blocks().pool.Reserve(bytes);
}

std::size_t BlockBytesCut() {
  return blocksGone ? 0 : Blocks().pool.BytesCut();
}

void* Object::operator new(std::size_t size) {
  return TakeBlock(size);
}

void Object::operator delete(void* block, std::size_t size) noexcept {
  GiveBlock(block, size);
}

Object::Object() : handle_(Table().Allocate(this)) {}
Object::Object(const Object&) : handle_(Table().Allocate(this)) {}
Object::~Object() {
  Table().Release(handle_);
}

size_t Object::LiveCount() {
  return Table().live;
}

namespace detail {
void NoteCopiedRef(Handle* h) {
  if (activeClone && *h) activeClone->Note(h);
}

ScratchVectors<CloneContext::Pair>& CloneContext::MapLists() {
  thread_local ScratchVectors<Pair> lists;
  return lists;
}
ScratchVectors<Handle*>& CloneContext::CopiedLists() {
  thread_local ScratchVectors<Handle*> lists;
  return lists;
}

CloneContext::CloneContext()
    : map_(MapLists().Take()), copied_(CopiedLists().Take()), previous_(activeClone) {
  activeClone = this;
}
CloneContext::~CloneContext() {
  activeClone = previous_;
}
CloneContext* CloneContext::Active() {
  return activeClone;
}

void CloneContext::Remap() {
  std::vector<Pair>& map = *map_;
  std::sort(map.begin(), map.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
  for (Handle* h : *copied_) {
    const uint64_t key = h->Key();
    auto it = std::lower_bound(map.begin(), map.end(), key,
                               [](const Pair& p, uint64_t k) { return p.first < k; });
    if (it != map.end() && it->first == key) *h = it->second;
  }
  copied_->clear();
}
}  // namespace detail

}  // namespace engine
