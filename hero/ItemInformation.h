// A pickup on the track. For now only what the revive reads and calls.
#pragma once

#include "GameEnums.h"
#include "engine/Engine.h"

class ItemInformation : public engine::Script<ItemInformation> {
 public:
  TypeItems typeItem = TypeItems::coin;

  // Back to its laid state (not built yet: does nothing).
  void ResetItem() {}
};
