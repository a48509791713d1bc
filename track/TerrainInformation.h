// A track block's own record: its code and length, the substitutes that may be laid in its
// place, and its contents (barriers, coins, pickups and their alternatives), collected once when
// the pool makes the block and restored every time the track lays it again.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

class TerrainInformation : public engine::Script<TerrainInformation> {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  std::string codeTerrain = "A00";
  float lengthTerrain = 5.0f;  // along z; blocks are laid end to end
  // Codes of the blocks that may be laid in this one's place, and the percent chance of one.
  std::vector<std::string> listTerrainRan;
  int percentRan = 0;
  bool supportMenu = true;  // the block may lie under the hero in the main menu
  ObjectRef objectTwoSide;  // side decoration, hidden at the lowest effect level
  ObjectRef containDisplays;
  ObjectRef containInsteads;
  ObjectRef coinDisplays;  // required: its children are coin lines of display coins
  ObjectRef coinInsteads;  // required: the same for alternative coins
  std::vector<ObjectRef> listObjectChilds;

  // Collected by GetStart; each origin list is parallel to its object list.
  std::vector<ObjectRef> listDisplays;
  std::vector<ObjectRef> listInsteads;
  std::vector<engine::Vector3> listOriginPointDisplays;
  std::vector<engine::Vector3> listOriginPointInsteads;

  // Staged restart.
  int runReset = 0;
  int typeReset = 0;  // 0 hiding alternatives, 1 showing displays
  bool startReset = false;
  int handelPerTime = 10;  // objects handled per frame

  // Collects the contents once, right after the pool made the block.
  void GetStart();
  // Lays the contents again: at once (false), or spread over the next frames (true).
  void Restart(bool handleSafe);

  void Update() override;

 private:
  void ResetInstead(size_t i);
  void StartDisplay(size_t i);
};
