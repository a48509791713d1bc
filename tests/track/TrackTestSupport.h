// A small track for the track's tests: block templates made in code, a pool built the way the
// loading screen builds it, and the track controller on a camera object.
#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "floor/Modules.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace track_test {

struct BlockDef {
  BlockDef(std::string code_, float length_ = 10) : code(std::move(code_)), length(length_) {}
  std::string code;
  float length = 10;
  std::vector<std::string> ran;  // substitutes
  int percent = 0;
  bool menu = true;
};

class TrackFixture : public testing_support::GameFixture {
 protected:
  CreatePoolTerrains* pool = nullptr;
  TerrainController* track = nullptr;

  // Builds the pool (one instance per physics step, as while loading) and the controller.
  void Build(const std::vector<BlockDef>& blocks,
             const std::vector<std::vector<std::string>>& scenes, std::vector<int> normal = {0},
             std::vector<int> bonus = {}) {
    Modules::gameGuide = "NO";  // a first run would loop the tutorial blocks
    engine::GameObject* poolObject = world().CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (const BlockDef& b : blocks) {
      engine::GameObject* t = world().CreateTemplate(b.code);
      auto* info = t->AddComponent<TerrainInformation>();
      info->codeTerrain = b.code;
      info->lengthTerrain = b.length;
      info->listTerrainRan = b.ran;
      info->percentRan = b.percent;
      info->supportMenu = b.menu;
      info->coinDisplays = world().CreateObject("CoinDisplays", t);
      info->coinInsteads = world().CreateObject("CoinInsteads", t);
      pool->listTypeTerrain.emplace_back(t);
    }
    for (const auto& s : scenes) pool->listSceneTerrain.emplace_back(s);
    Modules::poolTerrains = poolObject;
    pool->CallStart();
    StepFrames(pool->totalObject + 1, 0.02);
    engine::GameObject* camera = world().CreateObject("MainCamera");
    track = camera->AddComponent<TerrainController>();
    track->numEditSpeed = 0.75f;
    track->listIndexScenesNormal = std::move(normal);
    track->listIndexScenesBonus = std::move(bonus);
    StepFrames(1, 0.02);
  }

  // Sequence position of a pooled instance in the current scene (-1: not in it).
  int PositionOf(const engine::GameObject* block) const {
    const auto& list = pool->listUseTerrain[static_cast<size_t>(track->indexScenesNow)].listTerrain;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == block) return static_cast<int>(i);
    return -1;
  }
  std::vector<int> LivePositions() const {
    std::vector<int> out;
    for (const auto& b : track->listShowTerrain) out.push_back(PositionOf(b.get()));
    return out;
  }
  static std::string CodeOf(const engine::GameObject* block) {
    return block->GetComponent<TerrainInformation>()->codeTerrain;
  }
  engine::GameObject* Pooled(int scene, int position) const {
    return pool->listUseTerrain[static_cast<size_t>(scene)]
        .listTerrain[static_cast<size_t>(position)]
        .get();
  }
  // What the per-frame retirement does with the rearmost block, without moving the track.
  void RetireAndLay() {
    track->listShowTerrain.front()->SetActive(false);
    track->listShowTerrain.erase(track->listShowTerrain.begin());
    track->AddNewTerrain(true);
  }
  void ClearLive() {
    for (const auto& b : track->listShowTerrain) b->SetActive(false);
    track->listShowTerrain.clear();
  }
  // Rebuilds the track at a checkpoint as the menu reset does.
  void ResetAt(int scene, int position, float z = 0, std::string codes = "") {
    Modules::indexTypeTerrain = scene;
    Modules::indexRunTerrain = position;
    Modules::pointRunTerrain = z;
    Modules::listCodeTerrain = std::move(codes);
    track->ResetTerrain();
  }
};

// Codes "A0" ... of n plain blocks.
inline std::vector<BlockDef> Plain(int n, float length = 10) {
  std::vector<BlockDef> out;
  for (int i = 0; i < n; ++i) out.emplace_back("A" + std::to_string(i), length);
  return out;
}
inline std::vector<std::string> Codes(const std::vector<BlockDef>& blocks) {
  std::vector<std::string> out;
  for (const BlockDef& b : blocks) out.push_back(b.code);
  return out;
}

}  // namespace track_test
