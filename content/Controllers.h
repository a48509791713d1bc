// The animator controllers of data/controllers.json, by name: the interface's fades and the
// boxes' open and close animations.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

namespace content {

// Null (with an error line) for a name the file does not define. Parsed once, then shared.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name);
// Adds an animator running the named controller to `object`.
engine::Animator* AddAnimator(engine::GameObject& object, const std::string& controller);

}  // namespace content
