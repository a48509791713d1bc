/*
 * Plays one named clip at a time on a game object. Each clip is held in a state in states_, and
 * playing_ is the index of the running one, or -1 when nothing plays. Advance steps that state's
 * time, fires the clip's events and writes the pose through the state's binding. playSerial_ goes
 * up whenever playback starts, stops or has its clip replaced, so that Advance can tell, after
 * calling out to other code, that the playback it was stepping is no longer current.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "anim/AnimationSystem.h"
#include "anim/ClipStepper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  // Copied first, because the call below moves from the pointer through which the name is reached.
  std::string name = clip->name;
  AddClip(std::move(clip), std::move(name));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) return;
  AnimationState* s = Find(name);
  if (!s) {
    s = &states_.emplace_back();
    s->name_ = std::move(name);
  }
  s->wrapMode = clip->wrap;
  s->clip_ = std::move(clip);
  // A replaced clip keeps its state's time, cut to the new length: time 3 with a new length of 2
  // becomes 2.
  s->time = std::min(s->time, s->clip_->length);
  s->binding_.Invalidate();
  // A clip replaced while it plays (from one of its own events) ends that frame's playback.
  if (isPlaying(s->name_)) ++playSerial_;
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
  const AnimationState* s = Find(name);
  return s ? s->clip_ : nullptr;
}

AnimationState* Animation::Find(std::string_view name) {
  for (AnimationState& s : states_)
    if (s.name_ == name) return &s;
  return nullptr;
}
const AnimationState* Animation::Find(std::string_view name) const {
  for (const AnimationState& s : states_)
    if (s.name_ == name) return &s;
  return nullptr;
}

bool Animation::Play(std::string_view name, PlayFrom from) {
  AnimationState* s = Find(name);
  if (!s) {
    Log::Warning("Animation on '" + gameObject().name() + "': no clip '" + std::string(name) +
                 "' to play");
    return false;
  }
  return StartPlaying(*s, from);
}

bool Animation::Play(std::string_view name, float speed) {
  if (AnimationState* s = Find(name)) s->speed = speed;
  return Play(name);
}

bool Animation::Play() {
  if (defaultClip.empty()) return false;
  return Play(defaultClip);
}

// s must be an element of states_, since its index is found by comparing addresses.
bool Animation::StartPlaying(AnimationState& s, PlayFrom from) {
  int index = 0;
  while (&states_[index] != &s) ++index;
  // The state that loses playback is rewound. With a PlayFrom other than Start, s goes on from the
  // time it holds.
  if (playing_ >= 0 && playing_ != index) states_[playing_].time = 0;
  if (from == PlayFrom::Start) s.time = 0;
  // Looked up again at every start, so children added or swapped since are found.
  s.binding_.Invalidate();
  playing_ = index;
  ++playSerial_;
  return true;
}

void Animation::Stop() {
  if (playing_ < 0) return;
  states_[playing_].time = 0;
  playing_ = -1;
  ++playSerial_;
}

void Animation::Stop(std::string_view name) {
  if (isPlaying(name)) return Stop();
  // It is not the playing one, so only its own time is rewound and current playback goes on.
  if (AnimationState* s = Find(name)) s->time = 0;
}

bool Animation::isPlaying(std::string_view name) const {
  return playing_ >= 0 && states_[playing_].name_ == name;
}

const AnimationState* Animation::playingState() const {
  return playing_ >= 0 ? &states_[playing_] : nullptr;
}

float Animation::ClipLength(std::string_view name) const {
  const AnimationState* s = Find(name);
  return s ? s->length() : 0.0f;
}

AnimationState* Animation::state(std::string_view name) {
  return Find(name);
}
const AnimationState* Animation::state(std::string_view name) const {
  return Find(name);
}

// An unknown name gives the shared scratch_ state, reset on each such call, so settings written to
// it reach no clip.
AnimationState& Animation::operator[](std::string_view name) {
  if (AnimationState* s = Find(name)) return *s;
  scratch_.speed = 1;
  scratch_.time = 0;
  scratch_.wrapMode = WrapMode::Once;
  return scratch_;
}

void Animation::Sample() {
  if (playing_ < 0) return;
  AnimationState& s = states_[playing_];
  if (s.clip_) s.binding_.Apply(*s.clip_, gameObject(), s.time);
}

void Animation::Advance(float seconds) {
  if (playing_ < 0) return;
  AnimationState& s = states_[playing_];
  // Held here so that an event replacing the clip cannot free it under the stepper.
  const std::shared_ptr<const AnimationClip> clip = s.clip_;
  const uint64_t serial = playSerial_;
  const Handle self = handle();
  auto fire = [&](const AnimationEvent& e) {
    world().SendMessage(gameObject(), e.method, e.arg);
    // The handle is resolved first: the message may have destroyed this component, and its members
    // may be read only after that check.
    return Object::Resolve(self) && playSerial_ == serial && isActiveAndEnabled();
  };
  // Stepped in a local, so during events s.time still holds the time at which the frame began.
  float time = s.time;
  const anim::StepResult r = anim::StepClip(*clip, s.wrapMode == WrapMode::Loop, time,
                                            seconds * std::max(0.0f, s.speed), fire);
  if (r.interrupted) return;
  s.binding_.Apply(*clip, gameObject(), time);
  // Checked again in case writing the pose, which can include an active flag, destroyed this
  // component or changed its playback.
  if (!Object::Resolve(self) || playSerial_ != serial) return;
  // The final pose has been written by now, so rewinding the time leaves the object in that pose.
  if (r.ended) {
    s.time = 0;
    playing_ = -1;
    ++playSerial_;
  } else {
    s.time = time;
  }
}

void Animation::OnEnable() {
  anim::AnimationSystem::Of(world()).Add(this);
  // Until Start has run, automatic play is left to it. A playback that was current when the
  // component was disabled still is, and just goes on.
  if (startedOnce_ && playAutomatically && !isPlaying()) Play();
}

void Animation::OnDisable() {
  anim::AnimationSystem::Of(world()).Remove(this);
}

void Animation::Start() {
  startedOnce_ = true;
  if (playAutomatically && !isPlaying()) Play();
}

}  // namespace engine
