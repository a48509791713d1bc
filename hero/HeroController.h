// The hero. For now only what the run lifecycle calls; movement, clips, collisions and power-up
// effects arrive with the hero's own code.
#pragma once

#include "GameEnums.h"
#include "engine/Engine.h"

class HeroController : public engine::Script<HeroController> {
 public:
  StatusHero statusHero = StatusHero::idle;

  // Ends every running power-up of the hero (not built yet: does nothing).
  void ResetItemUse() {}
  // Puts the hero back on the track after a revive (not built yet: does nothing).
  void ReStart() {}
};
