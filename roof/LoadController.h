// The loading screen: registers the pools, has the block pool built behind a progress bar, then
// closes the cover panel and loads the main scene.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

class LoadController : public engine::Script<LoadController> {
 public:
  static void RegisterMethods(engine::MethodRegistry<LoadController>& r) {
    r.Add("CallStart", &LoadController::CallStart);
    r.Add("CallRun", &LoadController::CallRun);
    r.Add("CheckProgress", &LoadController::CheckProgress);
    r.Add("NextScene", &LoadController::NextScene);
  }

  std::string nameSceneLoad = "MainGame";
  engine::Ref<engine::GameObject> poolTerrains;
  engine::Ref<engine::GameObject> poolOthers;
  engine::Ref<engine::ui::Image> imgProgress;
  engine::Color colorStart{}, colorEnd{};
  engine::Ref<engine::GameObject> effectPanel;

  void CallStart();
  void CallRun();
  void CheckProgress();
  void NextScene();
};
