/*
 * Looks up the object's Animator on each call and does nothing, or answers false, when there is
 * none.
 */
#include "SceneAnimation.h"

#include "engine/anim/Animator.h"

void FireTrigger(engine::GameObject& object, const std::string& trigger) {
  if (auto* animator = object.GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void PlayState(engine::GameObject& object, const std::string& state) {
  if (auto* animator = object.GetComponent<engine::Animator>()) animator->Play(state);
}

bool IsClosing(const engine::GameObject& box) {
  const auto* animator = box.GetComponent<engine::Animator>();
  // A set trigger counts as closing even before the state changes.
  return animator && (animator->IsTriggerSet("TriClose") || animator->IsInState("Close"));
}
