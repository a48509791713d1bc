// The save-me box after a crash: a short countdown during which keys buy a revive. When it runs
// out, or the player taps beside the box, the run ends.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "floor/Modules.h"

class MessageSaveMe : public engine::Script<MessageSaveMe> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageSaveMe>& r) {
    r.Add("StartShowMessage", &MessageSaveMe::StartShowMessage);
    r.Add("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick);
    r.Add("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
  }

  engine::Ref<engine::ui::Image> iconCooldown;  // its fill shows the time left
  TextRef textKey;                              // the price
  TextRef totalTextKey;                         // keys owned
  int timeCooldown = 3;                         // seconds
  bool mesShow = false;                         // the countdown runs
  int totalTime = 0;                            // physics steps
  int tunTime = 0;                              // physics steps gone
  ObjectRef butShareVideo;
  TextRef textSaveMe, textButUpVideo;

  void StartShowMessage();
  void ButtonSaveMeClick();
  void PanelOutsideClick();
  void FixedUpdate() override;

 private:
  void EndRun();
};
