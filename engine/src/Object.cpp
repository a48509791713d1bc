#include <vector>

#include "CloneContext.h"
#include "engine/Object.h"

namespace engine {

namespace {
// Slot table behind handles. Index 0 is never used, so a zero handle is null. A freed slot gets
// a new generation, which turns every old handle to it into null.
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
  size_t live = 0;

  Handle Allocate(Object* o) {
    uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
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
}  // namespace

Object::Object() : handle_(Table().Allocate(this)) {}
Object::Object(const Object&) : handle_(Table().Allocate(this)) {}
Object::~Object() {
  Table().Release(handle_);
}

Object* Object::Resolve(Handle h) {
  if (!h) return nullptr;
  const HandleTable& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
  return Table().live;
}

namespace detail {
void NoteCopiedRef(Handle* h) {
  if (activeClone && *h) activeClone->Note(h);
}

CloneContext::CloneContext() : previous_(activeClone) {
  activeClone = this;
}
CloneContext::~CloneContext() {
  activeClone = previous_;
}
CloneContext* CloneContext::Active() {
  return activeClone;
}

void CloneContext::Remap() {
  for (Handle* h : copied_) {
    auto it = map_.find(h->Key());
    if (it != map_.end()) *h = it->second;
  }
  copied_.clear();
}
}  // namespace detail

}  // namespace engine
