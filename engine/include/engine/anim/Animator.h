// A state machine player on an object: runs an AnimatorController (AnimatorController.h).
//
//   auto* animator = box->AddComponent<engine::Animator>();
//   animator->controller = boxController;
//   animator->SetTrigger("TriOpen");          // taken up in the next animation phase
//   if (animator->IsInState("Open")) ...
//   animator->Play("Hidden");                 // that state from its start
//   animator->SetEnabled(false);              // stops advancing; the pose stays
//
// The animator enters the controller's default state when it first runs and again each time it
// is enabled (its object activated or the component enabled), unless keepStateOnDisable is set;
// it also does so when `controller` is replaced. Triggers stay set until a transition uses them
// or ResetTrigger clears them; disabling the animator clears them, but ones set while it is
// disabled wait for it. Each animation phase (see World.h) first tries the transitions, then
// moves the current state on by the frame's time (scaled, or unscaled with updateMode =
// AnimatorUpdateMode::UnscaledTime) times `speed` and the state's speed, fires the clip's events
// as Animation does, and writes the pose. A state whose clip plays once holds its last pose when
// it ends; properties a new state does not animate keep their values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Component.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBinding.h"

namespace engine {

class Animator : public Script<Animator> {
 public:
  std::shared_ptr<const AnimatorController> controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;  // multiplies every state's speed
  bool keepStateOnDisable = false;

  // Unknown trigger names give a warning and are ignored.
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  bool IsTriggerSet(std::string_view trigger) const;

  // Goes to `state` now, from its start; false (and a warning) when there is no such state.
  bool Play(std::string_view state);

  // "" without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const;
  // Seconds of clip time into the current state, and in lengths of its clip (not wrapped: 2.5
  // is half-way through the third loop).
  float currentStateTime() const;
  float currentStateNormalizedTime() const;
  float currentStateLength() const;

  // Moves the machine on by `seconds` of game time; the world's animation phase calls it every
  // frame while the animator is enabled.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Indices into the controller, built when the controller changes.
  struct Compiled {
    BlockVector<int> transitionFrom;     // state index, -1 for any state
    BlockVector<int> transitionTo;       // state index
    BlockVector<int> transitionTrigger;  // index in triggerNames, -1 for none
    BlockVector<std::string> triggerNames;
    int defaultState = -1;
  };
  // Follows a replaced controller and enters the default state when there is none; false
  // without a usable controller. The const accessors call it too: the first question about an
  // animator that has not run yet is answered for its default state.
  bool Sync();
  void Compile();
  int TriggerIndex(std::string_view trigger) const;
  void Enter(int state);
  bool TryTransitions();
  bool ReachedExitTime(float exitTime) const;

  // Kept by value so `controller` being replaced while a frame runs cannot free it.
  std::shared_ptr<const AnimatorController> running_;
  Compiled compiled_;
  BlockVector<bool> triggers_;
  BlockVector<ClipBinding> bindings_;  // one per state, bound on first use
  int current_ = -1;
  float stateTime_ = 0;      // seconds into the clip, wrapped for loops
  double stateElapsed_ = 0;  // seconds of clip time since the state began, unwrapped
  bool stateEnded_ = false;  // a once-clip has reached its end
  uint64_t serial_ = 0;      // changes with every state entry; events check it
};

}  // namespace engine
