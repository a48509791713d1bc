// The sparks a hoverboard throws where it grinds along a wall; on the hoverboard model.
#pragma once

#include "ParticleEffect.h"
#include "engine/Engine.h"

class PlaySparksSkis : public engine::Script<PlaySparksSkis> {
 public:
  engine::Ref<ParticleEffect> parLeft, parRight;

  // Starts the sparks on the wall's side over again.
  void PlayParticle(bool leftSide);
};
