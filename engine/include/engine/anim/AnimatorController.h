// Animator state machines as plain data: states that each play a clip, and transitions between
// them on named triggers or when a state's clip has ended. Shared by every Animator that uses it.
//
// Built in code:
//   auto box = std::make_shared<engine::AnimatorController>();
//   box->states = {{"Hidden", hiddenClip}, {"Open", openClip}, {"Close", closeClip}};
//   box->transitions = {{engine::kAnyState, "Open", "TriOpen"},
//                       {engine::kAnyState, "Close", "TriClose"}};
//
// Or read from JSON (ParseAnimatorController below):
//   {
//     "name": "MessageBox",
//     "defaultState": "Hidden",          // optional: the first state
//     "clips": [ { ...clip... } ],       // optional: clips defined in place (AnimationClip.h)
//     "states": [
//       { "name": "Hidden", "clip": "BoxHidden" },
//       { "name": "Open", "clip": "BoxOpen", "speed": 1.0, "loop": false }
//     ],
//     "transitions": [
//       { "from": "*", "to": "Open", "trigger": "TriOpen" },       // "*": from any state
//       { "from": "*", "to": "Close", "trigger": "TriClose", "toSelf": false },
//       { "from": "Intro", "to": "Run", "exitTime": 1.0 }          // when Intro's clip has ended
//     ],
//     "triggers": ["TriSpare"]           // optional: triggers no transition uses yet
//   }
// A state's "clip" names a clip of "clips" or of the clip list given to the parser; "loop"
// defaults to the clip's own wrap mode, "speed" to 1. A state may have no clip (it just waits).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The `from` of a transition that leaves any state.
inline constexpr char kAnyState[] = "*";

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null
  float speed = 1;
  bool loop = false;
};

// Fires when its trigger is set (if it has one) and the state has run for exitTime lengths of
// its clip (if it has an exit time); a trigger that fires a transition is used up. Transitions
// from any state are tried first, then those of the current state, each in list order; at most
// one fires per frame. The new state starts from time 0.
struct AnimatorTransition {
  std::string from;  // a state's name or kAnyState
  std::string to;
  std::string trigger;  // empty: none
  bool hasExitTime = false;
  float exitTime = 1;  // in lengths of the from-state's clip (1: when it ends)
  // For transitions from any state: whether one may restart the state it would go to.
  bool toSelf = true;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;           // empty: the first state
  std::vector<std::string> triggers;  // besides those the transitions use

  const AnimatorState* FindState(std::string_view stateName) const;
  int StateIndex(std::string_view stateName) const;  // -1 when missing
  // Empty when the controller can run; otherwise what is wrong ("transitions[2]: no state
  // 'Opne'").
  std::string Validate() const;
};

// One controller object as documented above; state clips are looked up in its "clips" and then
// in `clips`.
ParseResult<AnimatorController> ParseAnimatorController(
    std::string_view json, std::span<const std::shared_ptr<const AnimationClip>> clips = {});

}  // namespace engine
