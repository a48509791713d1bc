// The curved world's slow wander: its four amounts (horizontal and vertical bend, horizontal and
// vertical bias) each drift at a random pace between their limits while a run is on, and draw a
// new pace when they reach one. It sits on the object of the renderer's curved-world controller;
// with the setting off that object is switched off and nothing bends.
#pragma once

#include "engine/Engine.h"
#include "engine/render/CurvedWorld.h"
#include "floor/Modules.h"

class CurvedController : public engine::Script<CurvedController> {
 public:
  engine::Ref<engine::CurvedWorld> myCurved;
  float maxXBend = 0, minXBend = 0;
  float maxYBend = 0, minYBend = 0;
  float maxXBias = 0, minXBias = 0;
  float maxYBias = 0, minYBias = 0;
  // Lowest and highest step per physics step, before the run speed.
  FloatPair speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f}, speedXBias{-0.01f, 0.01f},
      speedYBias{-0.01f, 0.01f};
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
  float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

  void Start() override;
  void FixedUpdate() override;
};
