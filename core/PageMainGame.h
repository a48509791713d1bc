// The main page's controller. For now only the references the run lifecycle reads.
#pragma once

#include "engine/Engine.h"

class PageMainGame : public engine::Script<PageMainGame> {
 public:
  // The chaser the main page created for the current menu scene and run.
  engine::Ref<engine::GameObject> createEnemyLeft;
};
