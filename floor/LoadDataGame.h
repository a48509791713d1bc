// The profile loader of the main scene: counts the launch and reads the whole profile into the
// game state when it is created, before anything else of the scene reads it.
#pragma once

#include "engine/Engine.h"

class LoadDataGame : public engine::Script<LoadDataGame> {
 public:
  // The resource object (it carries the rival loader); registered in the game state.
  engine::Ref<engine::GameObject> listResources;

  void Awake() override;
};
