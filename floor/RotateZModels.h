// Spins a shown model about its own z axis on request (a hoverboard thumbnail while it is
// picked, a prize on the results pages); stopping puts it back at its resting angle.
#pragma once

#include "engine/Engine.h"

class RotateZModels : public engine::Script<RotateZModels> {
 public:
  float speedRotate = 100;  // degrees per second
  bool startStatus = false;
  engine::Vector3 originAngle{0, 0, 0};  // world Euler angles in degrees, restored on stop

  void FixedUpdate() override;
  void StartRotate() { startStatus = true; }
  void StopRotate();
};
