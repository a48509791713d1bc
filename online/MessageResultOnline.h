// The box after a race's result: one button that banks the run (its score and coins) and goes
// back to the menu. It sits on Modules::resultOnlineBox.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class MessageResultOnline : public engine::Script<MessageResultOnline> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageResultOnline>& r) {
    r.Add("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
  }

  TextRef textButton;

  void ShowMessageBox();
  void ButtonOkayClick();
};
