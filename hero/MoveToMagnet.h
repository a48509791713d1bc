// A coin on its way to a magnet (or, swept up, to the hero). It leaves its block for the scene
// root, so it no longer travels with the track, and the hero's trigger no longer sees it; when it
// arrives it counts one coin. In every case it goes back to its block, reset and switched off.
#pragma once

#include "engine/Engine.h"

class MoveToMagnet : public engine::Script<MoveToMagnet> {
 public:
  engine::Ref<engine::GameObject> myMagnet;
  float speedMove = 0.1f;  // units per physics step
  float radiusEnd = 0.1f;  // units
  engine::Ref<engine::GameObject> oldParent;

  void Start() override;
  void FixedUpdate() override;
  // Ends the pull: the coin returns to its block and this component goes.
  void DestroyMe();

 private:
  void SetColliderEnabled(bool enabled);
  bool started_ = false;  // the coin has left its block
  bool done_ = false;
};
