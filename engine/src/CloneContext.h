// Collects the Refs copied while a tree copy is in progress, so that the copy can redirect the
// ones that point into the copied tree. Its lists keep their capacity from copy to copy (per
// thread, a level per nested copy), so that instantiating allocates nothing for them.
#pragma once

#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/ScratchVectors.h"

namespace engine::detail {

class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  // Every original is copied once, so each `from` comes once.
  void Map(Handle from, Handle to) { map_->emplace_back(from.Key(), to); }
  void Note(Handle* h) { copied_->push_back(h); }
  // Redirects every noted Ref whose target was copied.
  void Remap();

  static CloneContext* Active();

 private:
  using Pair = std::pair<uint64_t, Handle>;
  static ScratchVectors<Pair>& MapLists();
  static ScratchVectors<Handle*>& CopiedLists();

  ScratchVectors<Pair>::Lease map_;  // original's key and copy, sorted by key in Remap
  ScratchVectors<Handle*>::Lease copied_;
  CloneContext* previous_;
};

}  // namespace engine::detail
