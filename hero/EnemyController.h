// The chaser. For now only what the run lifecycle calls.
#pragma once

#include "engine/Engine.h"

class EnemyController : public engine::Script<EnemyController> {
 public:
  // Back behind the hero after a revive (not built yet: does nothing).
  void ReStart(bool /*nearHero*/) {}
};
