// Layout records of the mission and challenge items, configured in the scene.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/image/Sprite.h"

// An item kind of the daily mission: its icon and its model on the track.
class ListMissionsClass {
 public:
  ListMissionsClass() = default;
  ListMissionsClass(engine::Sprite icon_, engine::Ref<engine::GameObject> model_)
      : icon(std::move(icon_)), model(model_) {}
  engine::Sprite icon;
  engine::Ref<engine::GameObject> model;
};

// A letter of the daily challenge: its one-letter text and its 3D letter.
class ListChallengeClass {
 public:
  ListChallengeClass() = default;
  ListChallengeClass(std::string value_, engine::Ref<engine::GameObject> model_)
      : value(std::move(value_)), model(model_) {}
  std::string value;
  engine::Ref<engine::GameObject> model;
};
