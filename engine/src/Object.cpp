#include <algorithm>
#include <new>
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
// static destructors) go straight back to the heap. A plain flag stays readable until the end.
thread_local bool blocksGone = false;

// Free blocks by size, one set per thread (worlds may run on several threads, such as the score
// server's replays); a thread's blocks go back to the heap when it ends. A free block stays
// poisoned for the address sanitizer until it is taken again, so a use after destruction is
// still caught.
class ObjectBlocks {
 public:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = kLargestBlock / kGranule + 1;

  ~ObjectBlocks() {
    for (Link*& head : free_)
      while (head) {
        Link* next = Next(head);
        ::operator delete(head);
        head = next;
      }
    blocksGone = true;
  }
  static size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule; }
  void* Take(size_t cls) {
    Link* head = free_[cls];
    if (!head) return ::operator new(cls* kGranule);
    free_[cls] = Next(head);
    ASAN_UNPOISON_MEMORY_REGION(head, cls * kGranule);
    return head;
  }
  void Give(void* block, size_t cls) {
    auto* link = static_cast<Link*>(block);
    link->next = free_[cls];
    free_[cls] = link;
    ASAN_POISON_MEMORY_REGION(block, cls * kGranule);
  }

 private:
  struct Link {
    Link* next;
  };
  static Link* Next(Link* l) {
    ASAN_UNPOISON_MEMORY_REGION(l, sizeof(Link));
    Link* next = l->next;
    ASAN_POISON_MEMORY_REGION(l, sizeof(Link));
    return next;
  }
  Link* free_[kClasses] = {};
};

ObjectBlocks& Blocks() {
  thread_local ObjectBlocks blocks;
  return blocks;
}
}  // namespace

void* TakeBlock(std::size_t bytes) {
  const size_t cls = ObjectBlocks::ClassOf(bytes);
  if (cls == 0 || cls >= ObjectBlocks::kClasses || blocksGone) return ::operator new(bytes);
  return Blocks().Take(cls);
}

void GiveBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const size_t cls = ObjectBlocks::ClassOf(bytes);
  if (cls == 0 || cls >= ObjectBlocks::kClasses || blocksGone) {
    ::operator delete(block);
    return;
  }
  Blocks().Give(block, cls);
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
