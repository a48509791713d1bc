// A cover panel that opens by itself and goes (a page's fade-in), or is closed on request (the
// loading screen's fade to the main scene).
#pragma once

#include "engine/Engine.h"

class RunEffectPanel : public engine::Script<RunEffectPanel> {
 public:
  static void RegisterMethods(engine::MethodRegistry<RunEffectPanel>& r) {
    r.Add("CallClose", &RunEffectPanel::CallClose);
  }

  bool startOpen = true;
  float timeRun = 1.1f;  // seconds until the opened panel is destroyed

  void Start() override;
  void CallClose();
};
