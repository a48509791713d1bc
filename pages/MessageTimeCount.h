// The resume countdown box: shows "Resume in" and a number that counts down from numberBegin;
// the number (UpdateCountTime) starts the run again when it falls below 1.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class MessageTimeCount : public engine::Script<MessageTimeCount> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageTimeCount>& r) {
    r.Add("StartCount", &MessageTimeCount::StartCount);
  }

  ObjectRef effectTimeShow;              // the number template to copy
  engine::Vector3 pointShow{0, -35, 0};  // local position of the copy
  int numberBegin = 3;
  TextRef textStartIn;

  void StartCount();
};
