/*
 * Turns the controllers document into a map keyed by each controller's own name and hands out
 * shared pointers from it. Lookups go through a cache that is rebuilt when the data generation
 * moves.
 */
#include "Controllers.h"

#include "DataReader.h"
#include "engine/anim/Animator.h"

namespace content {

ControllerMap ReadControllers(const DataNode& doc) {
  ControllerMap out;
  for (const DataNode& entry : doc.Each("controllers")) {
    auto parsed = engine::ParseAnimatorController(entry.value().dump());
    if (!parsed) entry.Fail({}, "is not an animator controller: " + parsed.error);
    out[parsed.value->name] = parsed.value;
  }
  return out;
}

const ControllerMap& LoadControllers() {
  static ControllerMap all;
  // Generations count up from 0, so -1 forces a read on the first call.
  static int generation = -1;
  if (generation != DataGeneration()) {
    // A DataError here leaves `generation` unchanged, so the next call tries the read again.
    all = ReadControllers(DataDocument("controllers.json"));
    generation = DataGeneration();
  }
  return all;
}

std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name) {
  const ControllerMap& all = LoadControllers();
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
