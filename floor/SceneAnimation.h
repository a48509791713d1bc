// Animator helpers the game code shares: named triggers and states on an object's animator.
#pragma once

#include <string>

#include "engine/Engine.h"

// Fires a named trigger on the object's animator; an object without one ignores it.
void FireTrigger(engine::GameObject& object, const std::string& trigger);
// Plays an animator state of the object from its start.
void PlayState(engine::GameObject& object, const std::string& state);
// A box that was told "TriClose" and has not finished closing.
bool IsClosing(const engine::GameObject& box);
