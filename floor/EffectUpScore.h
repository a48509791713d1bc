// A number label that counts up to a value over a few physics steps while it swells and turns
// to a highlight colour and back. The result pages start it with StartEffect.
#pragma once

#include "engine/Engine.h"

namespace engine::ui {
class Text;
}

class EffectUpScore : public engine::Script<EffectUpScore> {
 public:
  int timeEffect = 10;     // physics steps of the count
  int timeHalfEffect = 5;  // half of timeEffect, truncated; set again at start
  engine::Color colorEffect{1, 0.92f, 0.016f, 1};
  int addSizeFont = 5;
  engine::Color oldColor = engine::Color::White();  // the label's, taken at start
  float oldSize = 20;                               // the label's, taken at start
  int runTime = 0;
  float stepScore = 0;
  engine::Color stepColor{0, 0, 0, 0};
  float stepSize = 0;
  bool runUp = true;
  bool mesEffect = false;
  float scoreNew = 0;
  float scoreRun = 0;

  void Start() override;
  void FixedUpdate() override;
  void StartEffect(float newScore);

 private:
  engine::ui::Text* Label() const;
};
