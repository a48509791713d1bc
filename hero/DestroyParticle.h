// An effect that plays its sound when it starts and then, unless timeMore is negative, destroys
// its object once its particle effect has run (plus timeMore seconds). The power-up models carry
// one with timeMore −1: their sound plays when they are attached to the hero.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"

class DestroyParticle : public engine::Script<DestroyParticle> {
 public:
  ClipRef sound;
  std::vector<ClipRef> listSound;  // when not empty, one of them is drawn instead of `sound`
  float timeMore = 0;              // extra seconds before the object goes; negative: never

  void Start() override;
};
