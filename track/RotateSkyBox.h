// Turns the sky slowly with the game's time; at the low effect level the sky stands still.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Material.h"

class RotateSkyBox : public engine::Script<RotateSkyBox> {
 public:
  std::shared_ptr<engine::Material> myMatSky;
  float speed = 1;  // degrees per second

  void Update() override;
};
