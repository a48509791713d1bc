// A barrier on a track block that can be left out at random, replaced by another object, or
// move along the track towards the hero, with a horn and warning lights for the hero's lane.
// Its colliders carry BarrierInformation (included here, since whoever touches one of the two
// needs the other).
#pragma once

#include "BarrierInformation.h"
#include "RidingZ.h"
#include "engine/Engine.h"
#include "floor/Modules.h"

class BarrierController : public engine::Script<BarrierController> {
 public:
  float lengthBarrier = 0;  // along z; the near end is z - lengthBarrier / 2
  int percentShow = 100;
  // Own movement along z per physics step, times Modules::speedGame; negative comes towards
  // the hero. Not scaled by time, on top of the block's own movement.
  float speedMove = 0;
  engine::Ref<engine::GameObject>
      objectOther;        // shown in the barrier's place when it does not show
  float farMoreHide = 0;  // extra distance behind the hero before the barrier hides itself
  engine::Ref<engine::GameObject> listLights;
  ClipRef audioHorn = nullptr;
  int percentPlay = 100;       // chance of horn and lights when the barrier comes near
  float distancePlay = 70.0f;  // z below which the horn is decided
  bool statusPlay = false;     // the horn has been decided for this pass
  bool startNow = false;       // the barrier is live

  // The start decision, made each time the block lays the barrier (or shows it in another
  // object's place).
  void CallStart();
  // Forgets the start; the revive calls it before it removes the barrier.
  void ResetBarrier() { startNow = false; }

  void FixedUpdate() override;

 private:
  // Whether the start zone and the current flight leave room for the barrier.
  bool AllowedNow() const;

  RidingZ riding_;
};
