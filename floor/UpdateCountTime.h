// The number label of the resume countdown. Its animation calls UpdateValueCount once per
// count; below 1 the game runs again, the countdown box goes and the label destroys itself.
#pragma once

#include "Modules.h"
#include "engine/Engine.h"

class UpdateCountTime : public engine::Script<UpdateCountTime> {
 public:
  static void RegisterMethods(engine::MethodRegistry<UpdateCountTime>& r) {
    r.Add("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
  }

  ObjectRef parentMe;  // the countdown box
  int timeBegin = 3;
  TextRef myText;

  void Start() override;
  void UpdateValueCount();
};
