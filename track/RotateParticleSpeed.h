// Turns a speed-lines effect to suit the screen's shape: a portrait screen sees the lines from
// further round (-135 degrees) than a landscape one (-110).
#pragma once

#include "engine/Engine.h"

class RotateParticleSpeed : public engine::Script<RotateParticleSpeed> {
 public:
  float numChange = 15;  // degrees of the correction

  void Update() override;
  // The turn about y, in degrees, for a screen of this many pixels.
  static float AngleFor(int width, int height, float numChange);
};
