// The hero's ground shadow: a soft disc laid on whatever is under him (track, roof of a train,
// the high-score page's stage), hidden when nothing is and on the bonus road. The disc hangs
// under the page rather than the hero, so it stays flat while he jumps and tumbles; whoever
// destroys the hero removes it first (RemoveShadow).
#pragma once

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "floor/Modules.h"

class ShadowFixed : public engine::Script<ShadowFixed> {
 public:
  static constexpr float kProbeLength = 50;  // units below the probe point
  static constexpr float kLift = 0.1f;       // above the ground, against flicker

  ObjectRef fakeShadow;    // template of the disc
  ObjectRef pointRaycast;  // where the ground probe starts, a point on the hero
  uint32_t colliderAllow = 0;
  ObjectRef shadowShow;  // the live disc, or none
  engine::RaycastHit hit;

  void Update() override;
  void RemoveShadow();
  void SetActiveShadow(bool value);
};
