// The animator controllers of data/controllers.json, by name: the interface's fades and the
// boxes' open and close animations.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

namespace content {

class DataNode;
using ControllerMap = std::map<std::string, std::shared_ptr<const engine::AnimatorController>>;

// The controllers of a file like data/controllers.json (a DataError on one that does not parse).
ControllerMap ReadControllers(const DataNode& doc);
// data/controllers.json's, read once.
const ControllerMap& LoadControllers();

// Null (with an error line) for a name the file does not define. Parsed once, then shared.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name);
// Adds an animator running the named controller to `object`.
engine::Animator* AddAnimator(engine::GameObject& object, const std::string& controller);

}  // namespace content
