/*
 * Runs the state machine described by an AnimatorController. Compile turns the controller's names
 * into indexes, and Sync calls it when the controller is swapped and enters the default state when
 * none is current; the state and trigger calls therefore begin with Sync. Advance takes at most
 * one transition, then steps the current state's clip, fires its events and writes the pose.
 * serial_ goes up on each entry, which lets Advance notice that other code changed the state
 * meanwhile.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "anim/AnimationSystem.h"
#include "anim/ClipStepper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// Lives as long as the program, because currentStateName returns a reference.
const std::string kNoState;
}

// Drops all that belonged to the former controller, set triggers included. With current_ at -1,
// Sync enters the default state next.
void Animator::Compile() {
  compiled_ = {};
  triggers_.clear();
  bindings_.clear();
  current_ = -1;
  if (!running_) return;
  const AnimatorController& c = *running_;
  auto addTrigger = [this](const std::string& name) {
    if (name.empty()) return;
    // Each name is kept once, so transitions that name the same trigger share one flag.
    if (std::find(compiled_.triggerNames.begin(), compiled_.triggerNames.end(), name) ==
        compiled_.triggerNames.end())
      compiled_.triggerNames.push_back(name);
  };
  for (const AnimatorTransition& t : c.transitions) addTrigger(t.trigger);
  for (const std::string& t : c.triggers) addTrigger(t);
  bool broken = false;
  for (const AnimatorTransition& t : c.transitions) {
    const int from = t.from == kAnyState ? -1 : c.StateIndex(t.from);
    const int to = c.StateIndex(t.to);
    if ((from < 0 && t.from != kAnyState) || to < 0) broken = true;
    // Here -1 means any state, so an unknown source becomes -2, which neither pass of
    // TryTransitions looks for. The entry is still added, to keep these arrays in step with the
    // controller's transitions.
    compiled_.transitionFrom.push_back(from == -1 && t.from != kAnyState ? -2 : from);
    compiled_.transitionTo.push_back(to);
    compiled_.transitionTrigger.push_back(t.trigger.empty() ? -1 : TriggerIndex(t.trigger));
  }
  if (broken)
    Log::Warning("Animator on '" + gameObject().name() + "': controller '" + c.name +
                 "' has transitions between unknown states; they are skipped");
  // State 0 stands in when no default is named or the name is unknown.
  compiled_.defaultState = c.defaultState.empty() ? 0 : std::max(0, c.StateIndex(c.defaultState));
  triggers_.assign(compiled_.triggerNames.size(), false);
  bindings_.resize(c.states.size());
}

bool Animator::Sync() {
  // Compares pointers, so a change made inside the same controller object does not lead to a new
  // Compile.
  if (controller != running_) {
    running_ = controller;
    Compile();
  }
  if (!running_ || running_->states.empty()) return false;
  if (current_ < 0) Enter(compiled_.defaultState);
  return true;
}

int Animator::TriggerIndex(std::string_view trigger) const {
  for (size_t i = 0; i < compiled_.triggerNames.size(); ++i)
    if (compiled_.triggerNames[i] == trigger) return static_cast<int>(i);
  return -1;
}

// Entering the current state restarts it and counts as a change too, since serial_ still goes up.
void Animator::Enter(int state) {
  current_ = state;
  stateTime_ = 0;
  stateElapsed_ = 0;
  stateEnded_ = false;
  ++serial_;
  // Looked up again at every entry, so children added or swapped since are found.
  bindings_[state].Invalidate();
}

void Animator::SetTrigger(std::string_view trigger) {
  if (!Sync()) return;
  const int i = TriggerIndex(trigger);
  if (i < 0) {
    Log::Warning("Animator on '" + gameObject().name() + "': controller '" + running_->name +
                 "' has no trigger '" + std::string(trigger) + "'");
    return;
  }
  // Stays set until a transition uses it up, ResetTrigger clears it, the controller is swapped, or
  // a disable clears it.
  triggers_[i] = true;
}

void Animator::ResetTrigger(std::string_view trigger) {
  if (!Sync()) return;
  if (const int i = TriggerIndex(trigger); i >= 0) triggers_[i] = false;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  // A query may be the first use since a swap, so it too has to be able to compile and enter a
  // state.
  auto* self = const_cast<Animator*>(this);
  if (!self->Sync()) return false;
  const int i = TriggerIndex(trigger);
  return i >= 0 && triggers_[i];
}

bool Animator::Play(std::string_view state) {
  if (!Sync()) return false;
  const int i = running_->StateIndex(state);
  if (i < 0) {
    Log::Warning("Animator on '" + gameObject().name() + "': controller '" + running_->name +
                 "' has no state '" + std::string(state) + "'");
    return false;
  }
  Enter(i);
  return true;
}

const std::string& Animator::currentStateName() const {
  auto* self = const_cast<Animator*>(this);
  return self->Sync() ? running_->states[current_].name : kNoState;
}

bool Animator::IsInState(std::string_view state) const {
  return currentStateName() == state && !currentStateName().empty();
}

float Animator::currentStateTime() const {
  return const_cast<Animator*>(this)->Sync() ? stateTime_ : 0.0f;
}

float Animator::currentStateLength() const {
  if (!const_cast<Animator*>(this)->Sync()) return 0;
  const AnimationClip* clip = running_->states[current_].clip.get();
  return clip ? clip->length : 0.0f;
}

float Animator::currentStateNormalizedTime() const {
  const float length = currentStateLength();
  // Counts whole loops: 5 seconds in a looping clip of 2 seconds gives 2.5.
  if (length > 0) return static_cast<float>(stateElapsed_ / length);
  return stateEnded_ ? 1.0f : 0.0f;
}

bool Animator::ReachedExitTime(float exitTime) const {
  const AnimatorState& state = running_->states[current_];
  const AnimationClip* clip = state.clip.get();
  // Without a length there is nothing to measure against, so any exit time counts as reached once
  // the state has ended.
  if (!clip || clip->length <= 0) return stateEnded_;
  // A once-clip is at its end when its playback is, having fired the events there: the summed
  // time may get there a frame earlier through rounding, and leaving then would skip them.
  if (!state.loop && exitTime >= 1.0f - 1e-6f) return stateEnded_;
  // Loops are summed: an exit time of 1.5 on a looping clip of 2 seconds is reached after 3
  // seconds. The small margin absorbs rounding.
  return stateElapsed_ / clip->length >= exitTime - 1e-6;
}

bool Animator::TryTransitions() {
  const auto& transitions = running_->transitions;
  // Any-state transitions first, then the current state's.
  for (int pass = 0; pass < 2; ++pass) {
    const int from = pass == 0 ? -1 : current_;
    // The order in the controller decides: the first transition whose conditions hold is taken.
    for (size_t i = 0; i < transitions.size(); ++i) {
      if (compiled_.transitionFrom[i] != from) continue;
      const int to = compiled_.transitionTo[i];
      if (to < 0) continue;
      const AnimatorTransition& t = transitions[i];
      // Otherwise an any-state transition without conditions would restart its target every frame.
      if (pass == 0 && to == current_ && !t.toSelf) continue;
      const int trigger = compiled_.transitionTrigger[i];
      if (trigger >= 0 && !triggers_[trigger]) continue;
      if (t.hasExitTime && !ReachedExitTime(t.exitTime)) continue;
      // Used up only when all conditions hold, so a trigger set before the exit time waits for it.
      if (trigger >= 0) triggers_[trigger] = false;
      Enter(to);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float seconds) {
  if (!Sync()) return;
  // Kept for the whole step: an event may replace `controller`.
  const std::shared_ptr<const AnimatorController> keep = running_;
  // Comes before the return for ended states, so that these can still be left, and before current_
  // is read, so that a new state moves in this same frame.
  TryTransitions();
  const AnimatorState& state = keep->states[current_];
  if (stateEnded_) return;  // a once-clip holds its last pose; nothing to write
  if (!state.clip) {
    stateEnded_ = true;  // a state without a clip has "ended" once it has run a frame
    return;
  }
  const std::shared_ptr<const AnimationClip> clip = state.clip;
  // The product is limited, not each factor: two negative speeds play forwards, one alone holds
  // the clip still.
  const float advance = seconds * std::max(0.0f, speed * state.speed);
  const uint64_t serial = serial_;
  const Handle self = handle();
  auto fire = [&](const AnimationEvent& e) {
    world().SendMessage(gameObject(), e.method, e.arg);
    return Object::Resolve(self) && serial_ == serial && running_ == keep && isActiveAndEnabled();
  };
  float time = stateTime_;
  const anim::StepResult r = anim::StepClip(*clip, state.loop, time, advance, fire);
  if (r.interrupted) return;
  const int stateIndex = current_;
  bindings_[stateIndex].Apply(*clip, gameObject(), time);
  if (!Object::Resolve(self) || serial_ != serial || running_ != keep) return;
  stateTime_ = time;
  // Set to exactly the length at the end, so the normalized time reads 1 however the steps were
  // rounded.
  stateElapsed_ = r.ended ? clip->length : stateElapsed_ + advance;
  stateEnded_ = r.ended;
}

void Animator::OnEnable() {
  anim::AnimationSystem::Of(world()).Add(this);
  // Done on enabling, so queries made while disabled still see the old state; a Play made in that
  // time is dropped here.
  if (!keepStateOnDisable) current_ = -1;  // the default state again, at the next use
}

void Animator::OnDisable() {
  anim::AnimationSystem::Of(world()).Remove(this);
  // Keeps a trigger set before the disable from firing in the default state later.
  if (!keepStateOnDisable) std::fill(triggers_.begin(), triggers_.end(), false);
}

}  // namespace engine
