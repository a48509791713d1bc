// The pause box and the resume countdown box of a run.
#pragma once

#include "engine/Engine.h"

namespace content {

struct PauseBoxes {
  engine::GameObject* pause = nullptr;      // carries MessagePauseGame
  engine::GameObject* countTime = nullptr;  // carries MessageTimeCount
};

PauseBoxes BuildPauseBoxes(engine::GameObject& canvas);

}  // namespace content
