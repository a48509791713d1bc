// The pool of track blocks, built during the loading screen one block instance per physics
// step so that the screen keeps drawing; it survives the load of the main scene.
#pragma once

#include <vector>

#include "TrackRecords.h"
#include "engine/Engine.h"

class CreatePoolTerrains : public engine::Script<CreatePoolTerrains> {
 public:
  static void RegisterMethods(engine::MethodRegistry<CreatePoolTerrains>& r) {
    r.Add("CallStart", &CreatePoolTerrains::CallStart);
  }

  // Configuration: one template per block code, and the block sequence of every track scene.
  std::vector<engine::Ref<engine::GameObject>> listTypeTerrain;
  std::vector<ListCodeTerrain> listSceneTerrain;

  // Built while loading, parallel to listSceneTerrain.
  std::vector<ListUseTerrain> listUseTerrain;
  int totalObject = 0;
  int runTime = 0;
  bool mesStart = false;
  int indexI = 0, indexJ = 0;
  std::vector<engine::Ref<engine::GameObject>> listTerrainNow;

  void Awake() override;
  void FixedUpdate() override;
  void CallStart();
  // Instances made over instances to make, 0 to 1.
  float GetPercent() const;
};
