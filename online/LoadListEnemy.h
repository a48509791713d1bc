// Loads the rivals of the coming run from the score server. For now only its entry point.
#pragma once

#include "engine/Engine.h"

class LoadListEnemy : public engine::Script<LoadListEnemy> {
 public:
  // Fetches the rival list anew (not built yet: does nothing).
  void CallStart() {}
};
