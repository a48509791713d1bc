// A pooled pickup effect: a sound and the particle effects of its children, played together
// where a coin or an item was taken.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class PlayParticle : public engine::Script<PlayParticle> {
 public:
  ClipRef audioPlay;

  // A coin's sound takes part in the rising pitch of a coin line.
  void Play(bool isCoins);
  // Whether the effect of the first child still plays.
  bool IsPlay() const;
};
