// Plain barrier data on a barrier's collider: what the hero's collision handling and the revive
// read when they touch it. The barrier as a whole (the object a revive removes) is parentBarrier,
// usually the group that carries the BarrierController.
#pragma once

#include <cstdint>

#include "engine/Engine.h"

// Kind of barrier, as the hero's contact handling treats it.
enum class TypeBarrier : int32_t { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };

// How a crash into the barrier ends the run.
enum class TypeFalling : int32_t { front = 0, back = 1, backScene = 2, policeCatch = 3 };

class BarrierInformation : public engine::Script<BarrierInformation> {
 public:
  bool supportSkis = false;  // a hoverboard rider hitting it from the side rides along it
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;
  bool isWallRight = false;
  bool neverDestroy = false;  // a revive leaves it standing
  engine::Ref<engine::GameObject> parentBarrier;

  // A barrier configured without a group is its own group.
  void Start() override {
    if (!parentBarrier) parentBarrier = &gameObject();
  }
};
