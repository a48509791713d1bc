/*
 * On each physics step of the ride, the hero's height sets the fog distances and the backdrop's
 * alpha. Leaving the ride restores nothing by itself; ResetValue does that.
 */
#include "ChangeHeightFog.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"

void ChangeHeightFog::FixedUpdate() {
  if (!Modules::mainCharacter || Modules::statusGame != StatusGame::flyScene) return;
  const float h = Modules::mainCharacter->transform().position().y / maxHeight;
  engine::RenderSettings& look = engine::RenderSettings::Of(world());
  look.fogStartDistance = std::max(fogOrigin.first - h * fogOrigin.first, fogMinValue.first);
  look.fogEndDistance = std::max(fogOrigin.second - h * fogOrigin.second, fogMinValue.second);
  if (matBGFakeCity) {
    // Starting from colorOrigin, not the current colour, keeps the fade from building up over the
    // steps.
    engine::Color c = colorOrigin;
    c.a = std::max(1 - h, 0.0f);
    matBGFakeCity->SetColor(c);
  }
}

void ChangeHeightFog::ResetValue() {
  engine::RenderSettings& look = engine::RenderSettings::Of(world());
  look.fogStartDistance = fogOrigin.first;
  look.fogEndDistance = fogOrigin.second;
  if (matBGFakeCity) matBGFakeCity->SetColor(colorOrigin);
}
