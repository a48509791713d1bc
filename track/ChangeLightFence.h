// A signal light beside the track: red, then green, then yellow (when it has one), then red
// again, each held for a random few seconds.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "floor/Modules.h"

class ChangeLightFence : public engine::Script<ChangeLightFence> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ChangeLightFence>& r) {
    r.Add("UpdateNewLight", &ChangeLightFence::UpdateNewLight);
  }

  std::shared_ptr<engine::Material> lightRed, lightGreen;
  std::shared_ptr<engine::Material> lightYellow;  // may be absent: red and green only
  FloatPair timeChange{5, 10};                    // seconds between two changes
  bool lightRedNow = true;
  bool lightYellowNow = false;  // yellow has shown since the last green
  engine::Ref<engine::MeshRenderer> myMesh;

  void Start() override;
  void UpdateNewLight();

 private:
  void ScheduleNext();
};
