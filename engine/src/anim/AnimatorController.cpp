/*
 * Looks up animator states by name and checks a whole controller for bad data. Both lookups scan
 * the list in order and take the first match, which lets Validate use the same search to find
 * duplicates. Validate stops at the first fault and returns its text, so an empty string means
 * that every check passed.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "anim/Indexed.h"

namespace engine {

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  const int i = StateIndex(stateName);
  return i < 0 ? nullptr : &states[i];
}

int AnimatorController::StateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

std::string AnimatorController::Validate() const {
  auto where = [this](const std::string& part) { return "controller '" + name + "': " + part; };
  if (states.empty()) return where("no states");
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    const std::string at = anim::Indexed("states", i);
    if (s.name.empty()) return where(at + ": no name");
    if (s.name == kAnyState) return where(at + ": '*' is reserved for any state");
    // The search returns the first match, so another index means an earlier state has this name:
    // with "run" at 0 and 2, i = 2 finds 0 and is refused.
    if (StateIndex(s.name) != static_cast<int>(i))
      return where(at + ": a second state '" + s.name + "'");
    if (!std::isfinite(s.speed)) return where(at + ": speed is not a finite number");
    if (s.clip)
      if (std::string e = s.clip->Validate(); !e.empty()) return where(at + ": " + e);
  }
  if (!defaultState.empty() && StateIndex(defaultState) < 0)
    return where("no default state '" + defaultState + "'");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    const std::string at = anim::Indexed("transitions", i);
    if (t.from != kAnyState && StateIndex(t.from) < 0)
      return where(at + ": no state '" + t.from + "'");
    // Unlike `from`, the target may not be '*': no state can have that name, so the search fails
    // here.
    if (StateIndex(t.to) < 0) return where(at + ": no state '" + t.to + "'");
    if (t.trigger.empty() && !t.hasExitTime) return where(at + ": needs a trigger or an exit time");
    if (t.hasExitTime && !(std::isfinite(t.exitTime) && t.exitTime >= 0))
      return where(at + ": exit time must be 0 or more");
  }
  return {};
}

}  // namespace engine
