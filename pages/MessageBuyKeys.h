// The box that opens when a revive lacks keys: try again (after buying keys elsewhere) or give
// up the run.
#pragma once

#include "engine/Engine.h"

class MessageBuyKeys : public engine::Script<MessageBuyKeys> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageBuyKeys>& r) {
    r.Add("ButtonApply", &MessageBuyKeys::ButtonApply);
    r.Add("ButtonCancel", &MessageBuyKeys::ButtonCancel);
  }

  void StartShowMessage();
  void ButtonApply();
  void ButtonCancel();
};
