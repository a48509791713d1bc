// A button that can be switched between its enabled and disabled looks; a button on the same
// object takes presses only while enabled.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Button.h"

class ButtonStatus : public engine::Script<ButtonStatus> {
 public:
  bool statusEnabled = false;
  void Enable() { Set(true); }
  void Disable() { Set(false); }

 private:
  void Set(bool on) {
    statusEnabled = on;
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) button->SetInteractable(on);
  }
};
