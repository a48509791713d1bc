// Calls a method by name on another component when the scene starts: the scene's own way of
// starting a controller that no code calls.
#pragma once

#include <string>

#include "engine/Engine.h"

namespace content {

class SceneStarter : public engine::Script<SceneStarter> {
 public:
  engine::Ref<engine::Component> target;
  std::string method;

  void Start() override {
    if (target) target->CallMethod(method);
  }
};

}  // namespace content
