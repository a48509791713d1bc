// The coin trail in the air and the pooled pickup effects. For now only what the run reset calls.
#pragma once

#include "engine/Engine.h"

class HighItemsController : public engine::Script<HighItemsController> {
 public:
  // Hides every high pickup (not built yet: does nothing).
  void ResetAllItems() {}
  // The sparkle on a coin that comes into view (not built yet: plays nothing).
  void PlayEffectCoin(engine::GameObject* /*parent*/) {}
};
