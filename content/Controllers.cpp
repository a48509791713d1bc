#include "Controllers.h"

#include <map>
#include <nlohmann/json.hpp>

#include "Data.h"
#include "engine/anim/Animator.h"

namespace content {

namespace {

using ControllerMap = std::map<std::string, std::shared_ptr<const engine::AnimatorController>>;

ControllerMap Load() {
  ControllerMap out;
  nlohmann::json doc = nlohmann::json::parse(DataFile("controllers.json"), nullptr, false);
  if (doc.is_discarded() || !doc.contains("controllers")) {
    engine::Log::Error("content: controllers.json is not a list of controllers");
    return out;
  }
  for (const nlohmann::json& entry : doc["controllers"]) {
    auto parsed = engine::ParseAnimatorController(entry.dump());
    if (!parsed) {
      engine::Log::Error("content: controller " + entry.value("name", std::string("?")) + ": " +
                         parsed.error);
      continue;
    }
    out[parsed.value->name] = parsed.value;
  }
  return out;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name) {
  static const ControllerMap all = Load();
  auto it = all.find(name);
  if (it != all.end()) return it->second;
  engine::Log::Error("content: no animator controller '" + name + "'");
  return nullptr;
}

engine::Animator* AddAnimator(engine::GameObject& object, const std::string& controller) {
  auto* animator = object.AddComponent<engine::Animator>();
  animator->controller = Controller(controller);
  return animator;
}

}  // namespace content
