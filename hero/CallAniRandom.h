// Fires a named trigger on a menu decoration's animator at random intervals, while the main page
// shows it.
#pragma once

#include <string>

#include "engine/Engine.h"

namespace engine {
class Animator;
}

class CallAniRandom : public engine::Script<CallAniRandom> {
 public:
  static void RegisterMethods(engine::MethodRegistry<CallAniRandom>& r) {
    r.Add("PlayAnimation", &CallAniRandom::PlayAnimation);
  }

  engine::Ref<engine::Animator> myAnimator;
  std::string nameTrigger = "TriPlay";
  engine::Vector2 timeRandom{1, 5};  // seconds between two triggers, drawn in this range

  void Start() override;
  void PlayAnimation();

 private:
  void ScheduleNext();
};
