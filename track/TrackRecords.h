// The block sequences of the track scenes and the pooled instances made from them.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

// One track scene: its block sequence as codes (a code may occur more than once).
class ListCodeTerrain {
 public:
  ListCodeTerrain() = default;
  explicit ListCodeTerrain(std::vector<std::string> listTerrain_)
      : listTerrain(std::move(listTerrain_)) {}
  std::vector<std::string> listTerrain;
};

// The pooled instances of one track scene, one per code position, in sequence order; an entry
// is empty when no template had the code.
class ListUseTerrain {
 public:
  ListUseTerrain() = default;
  explicit ListUseTerrain(std::vector<engine::Ref<engine::GameObject>> listTerrain_)
      : listTerrain(std::move(listTerrain_)) {}
  std::vector<engine::Ref<engine::GameObject>> listTerrain;
};
