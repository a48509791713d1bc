/*
 * Works out a clip's speed, starts it through its animation state and tells how long it lasts.
 */
#include "AniClipPlay.h"

#include "engine/anim/Animation.h"

float AniClipSpeed(float speedBase, float speedMore, float speedAdd, float maxSpeed) {
  const float speed = speedBase * speedMore + speedAdd;
  // With a cap of 1.5, a sum of 1.8 returns 1.5; with -1 it stays 1.8.
  return maxSpeed != -1.0f && speed > maxSpeed ? maxSpeed : speed;
}

bool PlayAniClip(engine::Animation* player, const std::string& clip, float speed, bool loop,
                 bool rewind) {
  if (!player || clip.empty()) return false;
  engine::AnimationState* state = player->state(clip);
  if (!state) return false;
  state->speed = speed;
  if (rewind) state->time = 0;
  state->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
  // Play takes its start from state->time, so the rewind must come first.
  return player->Play(clip, engine::PlayFrom::StateTime);
}

float AniClipDuration(const engine::Animation* player, const std::string& clip, float speed) {
  if (!player || clip.empty() || speed <= 0) return 0;
  const engine::AnimationState* state = player->state(clip);
  return state ? state->length() / speed : 0.0f;
}
