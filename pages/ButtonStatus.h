// A button that can be switched between its enabled and disabled looks. For now only the calls
// the run lifecycle makes.
#pragma once

#include "engine/Engine.h"

class ButtonStatus : public engine::Script<ButtonStatus> {
 public:
  bool statusEnabled = false;
  void Enable() { statusEnabled = true; }
  void Disable() { statusEnabled = false; }
};
