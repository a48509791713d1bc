// The coin trail in the air during a jetpack, hoverbike or trampoline flight, and the pooled
// pickup effects. One, on Modules::poolOthers, which survives scene loads.
//
// While a flight runs in `play`, the trail lays coins from its pool one after another at height
// heighItems and distance farMaxItems ahead, each as a child of the frontmost live block so it
// travels with the track. It follows one lane for a stretch of 15 to 29 coins, then switches
// between the centre lane and a side lane (never from side to side) with one coin halfway; in the
// middle of a stretch it now and then lays power-ups in the other lanes (always with the
// trampoline). The first physics step without a flight clears the trail.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"

class TerrainController;

class HighItemsController : public engine::Script<HighItemsController> {
 public:
  float heighItems = 0;                    // y of the trail (items.json)
  float farMaxItems = 50;                  // z where trail objects are placed
  FloatPair rangeChange{15, 30};           // coins in a stretch, the upper bound excluded
  int percentItems = 5;                    // chance of power-ups in the middle of a stretch
  std::vector<ObjectRef> listCoins;        // trail coins, each with an ItemInformation
  std::vector<ObjectRef> listItems;        // trail power-ups, each with an ItemInformation
  std::vector<ObjectRef> listParCoins;     // coin sparkles, each with a ParticleEffect
  std::vector<ObjectRef> listParEatCoins;  // coin pickup effects, each with a PlayParticle
  std::vector<ObjectRef> listParEatItems;  // item pickup effects, each with a PlayParticle
  bool lockAllItem = true;                 // the trail is cleared and idle
  int oldIndexCoins = 0;                   // the last coin placed
  int runCoinLane = 0;                     // coins placed in this stretch
  int totalCoinLane = 15;                  // coins in this stretch
  int indexLane = 0;                       // -1, 0, 1
  int oldLane = 0;
  float distance = 5;  // spacing of the trail's coins along z

  void FixedUpdate() override;

  // Hides every trail coin and trail power-up.
  void ResetAllItems();
  // The sparkle on a coin coming into view.
  void PlayEffectCoin(engine::GameObject* parent);
  void PlayEffectEatCoins(engine::Vector3 pointShow);
  void PlayEffectEatItems(engine::Vector3 pointShow);

 private:
  // Activates, places and starts a trail object under the frontmost live block.
  void PlaceObject(engine::GameObject& object, float x);
  void NewStretch();
  void PlacePowerUps();
  engine::GameObject* FrontBlock();
  static void PlayEat(std::vector<ObjectRef>& pool, engine::Vector3 at, bool isCoins);
  // Once the track's pool is built: room in each block's child list for the trail and in each
  // coin's for a sparkle, so that play moves them there without growing a list.
  void ReserveRoom();

  engine::Ref<TerrainController> track_;
  bool roomReserved_ = false;
  std::vector<engine::GameObject*> candidates_;  // PlacePowerUps' working lists
  std::vector<int> lanes_;
};
