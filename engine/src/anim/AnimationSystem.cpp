/*
 * Keeps a world's enabled players and animators in two lists and advances them on each Animate
 * call, players first. Components add themselves when enabled and remove themselves when disabled,
 * which an event can bring about in the middle of the walk. Removal then leaves a null hole, so
 * that the indexes still to be visited stay right. The lists do not own their items, so a
 * component must be removed before it is destroyed.
 */
#include "anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine::anim {

AnimationSystem& AnimationSystem::Of(World& world) {
  if (AnimationSystem* m = world.GetModule<AnimationSystem>()) return *m;
  return world.AddModule<AnimationSystem>();
}

template <class T>
void AnimationSystem::AddTo(BlockVector<T*>& list, T* item) {
  // A second Add changes nothing, so one Remove is enough.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void AnimationSystem::RemoveFrom(BlockVector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  if (walking_) {
    *it = nullptr;
    holes_ = true;
  } else {
    list.erase(it);
  }
}

void AnimationSystem::Add(Animation* a) {
  AddTo(players_, a);
}
void AnimationSystem::Remove(Animation* a) {
  RemoveFrom(players_, a);
}
void AnimationSystem::Add(Animator* a) {
  AddTo(animators_, a);
}
void AnimationSystem::Remove(Animator* a) {
  RemoveFrom(animators_, a);
}

void AnimationSystem::Animate(World& world) {
  const float scaled = world.time().deltaTime();
  const float unscaled = world.time().unscaledDeltaTime();
  walking_ = true;
  // Players enabled during the walk start with the next frame.
  const size_t players = players_.size();
  for (size_t i = 0; i < players; ++i)
    if (Animation* a = players_[i])
      a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  // Counted after the players have run, so an animator enabled by a player's event still advances
  // this frame.
  const size_t animators = animators_.size();
  for (size_t i = 0; i < animators; ++i)
    if (Animator* a = animators_[i])
      a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  walking_ = false;
  if (holes_) {
    std::erase(players_, nullptr);
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

}  // namespace engine::anim
