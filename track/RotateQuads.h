// Spins its object about its own z axis without end (a glowing ring, a spark quad).
#pragma once

#include "engine/Engine.h"

class RotateQuads : public engine::Script<RotateQuads> {
 public:
  float speedRotate = 100;  // degrees per second

  void FixedUpdate() override;
};
