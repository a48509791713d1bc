// The boxes over a run: the save-me offer after a crash, the buy-keys box when a revive lacks
// keys, and the first-win bonus. Each is built closed (inactive) and follows the box convention.
#pragma once

#include "engine/Engine.h"

namespace content {

struct RunBoxes {
  engine::GameObject* saveMe = nullptr;        // carries MessageSaveMe
  engine::GameObject* notEnoughKey = nullptr;  // carries MessageBuyKeys
  engine::GameObject* bonusFirst = nullptr;    // carries MessageBonusFirst
};

RunBoxes BuildRunBoxes(engine::GameObject& canvas);

}  // namespace content
