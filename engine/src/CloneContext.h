// Collects the Refs copied while a tree copy is in progress, so that the copy can redirect the
// ones that point into the copied tree.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine::detail {

class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  void Map(Handle from, Handle to) { map_[from.Key()] = to; }
  void Note(Handle* h) { copied_.push_back(h); }
  // Redirects every noted Ref whose target was copied.
  void Remap();

  static CloneContext* Active();

 private:
  std::unordered_map<uint64_t, Handle> map_;
  std::vector<Handle*> copied_;
  CloneContext* previous_;
};

}  // namespace engine::detail
