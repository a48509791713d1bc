// The pause box: opening it freezes the run (time scale 0; the game stays in play); resuming
// counts 3, 2, 1 before the run goes on; home ends the run without the results.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class MessagePauseGame : public engine::Script<MessagePauseGame> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessagePauseGame>& r) {
    r.Add("ShowMessageBox", &MessagePauseGame::ShowMessageBox);
    r.Add("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick);
    r.Add("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick);
  }

  ObjectRef countTimeResume;  // the resume countdown box
  ObjectRef effectCount;      // template of the countdown's number
  ObjectRef butShareVideo;
  TextRef textSetting, textGoHome, textButUpVideo;

  void ShowMessageBox();
  void UpdateLanguages();
  void ButtonCloseClick();
  void ButtonHomeClick();
};
