/*
 * StartEffect works out the amounts per step and resets the counters, then FixedUpdate adds them
 * to the label: a swelling phase, one turning step, a shrinking phase and a closing step. Start
 * has to run before StartEffect, because the colour step is measured from the label colour it
 * saves.
 */
#include "EffectUpScore.h"

#include <string>

#include "engine/ui/Text.h"

namespace {
std::string Rounded(float value) {
  return std::to_string(static_cast<long long>(engine::Mathf::RoundHalfEven(value)));
}
}  // namespace

engine::ui::Text* EffectUpScore::Label() const {
  return gameObject().GetComponent<engine::ui::Text>();
}

void EffectUpScore::Start() {
  timeHalfEffect = timeEffect / 2;
  if (engine::ui::Text* label = Label()) {
    oldColor = label->color();
    oldSize = static_cast<float>(label->fontSize());
  }
}

void EffectUpScore::StartEffect(float newScore) {
  scoreNew = newScore;
  stepScore = timeEffect > 0 ? scoreNew / static_cast<float>(timeEffect) : scoreNew;
  // Too short a count to swell: the colour and size stay.
  const float half = static_cast<float>(timeHalfEffect);
  // With the defaults, 5 points of size over 5 steps give 1 point a step.
  stepColor =
      timeHalfEffect > 0 ? (colorEffect - oldColor) * (1.0f / half) : engine::Color(0, 0, 0, 0);
  stepSize = timeHalfEffect > 0 ? static_cast<float>(addSizeFont) / half : 0;
  scoreRun = 0;
  runTime = 0;
  runUp = true;
  mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  engine::ui::Text* label = Label();
  scoreRun += stepScore;
  if (label) label->SetText(Rounded(scoreRun));
  if (runTime < timeHalfEffect) {
    runTime += 1;
    // Without a label the counters still advance, so the effect ends by itself.
    if (!label) return;
    const float sign = runUp ? 1.0f : -1.0f;
    label->SetColor(label->color() + stepColor * sign);
    label->SetFontSize(engine::Mathf::RoundToInt(label->fontSize() + stepSize * sign));
    return;
  }
  // The turning step leaves colour and size at their peak and restarts runTime for the way back.
  if (runUp) {
    runUp = false;
    runTime = 0;
    return;
  }
  mesEffect = false;
  if (!label) return;
  // Exact values replace the running ones, as the font size was rounded on each step and could end
  // off its start.
  label->SetText(Rounded(scoreNew));
  label->SetColor(oldColor);
  label->SetFontSize(engine::Mathf::RoundToInt(oldSize));
}
