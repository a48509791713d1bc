// The frame-rate label: a line "FPS:<value>" every second, trimmed to the last 30 lines, its
// rectangle as tall as its lines.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Text.h"

class DebugController : public engine::Script<DebugController> {
 public:
  static void RegisterMethods(engine::MethodRegistry<DebugController>& r) {
    r.Add("ShowFPS", &DebugController::ShowFPS);
    r.Add("ClearText", &DebugController::ClearText);
  }

  engine::Ref<engine::ui::Text> textDebug;
  bool checkFPS = true;

  void Awake() override;
  void Start() override;
  void ShowFPS();
  void ClearText();

 private:
  void ShowText(std::string text);
};
