// A barrier group on a track block and the barrier data of its parts. For now only what the
// revive reads and calls.
#pragma once

#include "engine/Engine.h"

class BarrierController : public engine::Script<BarrierController> {
 public:
  // Back to its laid state (not built yet: does nothing).
  void ResetBarrier() {}
};

class BarrierInformation : public engine::Script<BarrierInformation> {
 public:
  engine::Ref<engine::GameObject> parentBarrier;
  bool neverDestroy = false;
};
