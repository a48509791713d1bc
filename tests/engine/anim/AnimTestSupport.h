// What the animation tests share: a component that counts the events it receives, and small
// clip builders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"

namespace anim_test {

// Receives clip events by name and remembers them in order.
class EventLog : public engine::Script<EventLog> {
 public:
  static void RegisterMethods(engine::MethodRegistry<EventLog>& r) {
    r.Add("Hit", &EventLog::Hit);
    r.Add("Start", &EventLog::OnStart);
    r.Add("Middle", &EventLog::Middle);
    r.Add("End", &EventLog::End);
    r.Add("Count", &EventLog::Count);
    r.Add("Say", &EventLog::Say);
  }
  void Hit() { calls.push_back("Hit"); }
  void OnStart() { calls.push_back("Start"); }
  void Middle() { calls.push_back("Middle"); }
  void End() { calls.push_back("End"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Say(const std::string& text) { calls.push_back("Say " + text); }

  int Times(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
  std::vector<std::string> calls;
};

// A clip of `length` seconds moving the object's x from 0 to `length`.
inline std::shared_ptr<engine::AnimationClip> Ramp(std::string name, float length,
                                                   engine::WrapMode wrap = engine::WrapMode::Once) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->wrap = wrap;
  clip->AddTrack("", engine::AnimatedProperty::PositionX, {{0, 0}, {length, length}});
  return clip;
}

}  // namespace anim_test
