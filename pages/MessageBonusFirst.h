// The first-win bonus box: announces the coins and the hoverboard, then the run ends.
#pragma once

#include "engine/Engine.h"

class MessageBonusFirst : public engine::Script<MessageBonusFirst> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageBonusFirst>& r) {
    r.Add("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
  }

  void ButtonCloseBox();
};
