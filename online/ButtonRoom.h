// One row of the lobby's room list: pressing it asks the lobby box to join that room.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "floor/Modules.h"

class ButtonRoom : public engine::Script<ButtonRoom> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ButtonRoom>& r) {
    r.Add("ClickButton", &ButtonRoom::ClickButton);
  }

  std::string nameRoom = "Room1";
  ObjectRef networkManagerBox;

  void ClickButton();
};
