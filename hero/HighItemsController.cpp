#include "HighItemsController.h"
#include "floor/GameTuning.h"
#include "floor/RunRules.h"

#include "ItemInformation.h"
#include "MoveToMagnet.h"
#include "ParticleEffect.h"
#include "PlayParticle.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"

using engine::GameObject;

void HighItemsController::ResetAllItems() {
  // A trail coin on its way to the magnet as the flight ends stops on the way: switched off
  // with its pull, it would wait at the scene root, still pulled, for the next flight.
  for (const ObjectRef& o : listCoins) {
    if (!o) continue;
    if (auto* pull = o->GetComponent<MoveToMagnet>()) pull->DestroyMe();
    o->SetActive(false);
  }
  for (const ObjectRef& o : listItems)
    if (o) o->SetActive(false);
}

GameObject* HighItemsController::FrontBlock() {
  TerrainController* track = track_.get();
  if (!track) track_ = track = TerrainController::Main();
  if (!track || track->listShowTerrain.empty()) return nullptr;
  return track->listShowTerrain.back().get();
}

void HighItemsController::PlaceObject(GameObject& object, float x) {
  object.SetActive(true);
  object.transform().SetPosition({x, heighItems, farMaxItems});
  if (auto* item = object.GetComponent<ItemInformation>()) item->CallStart();
  // CallStart may have hidden it again (a pickup the state does not allow); it still travels.
  object.SetParent(FrontBlock(), true);
}

void HighItemsController::NewStretch() {
  runCoinLane = 1;
  totalCoinLane = world().random().Range(engine::Mathf::RoundToInt(rangeChange.first),
                                         engine::Mathf::RoundToInt(rangeChange.second));
}

void HighItemsController::ReserveRoom() {
  auto* pool =
      Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
  if (!pool || pool->totalObject == 0 || pool->GetPercent() < 1.0f) return;
  roomReserved_ = true;
  // A coin takes a sparkle as a child when eaten and the magnet's pull as a component.
  auto roomForSparkle = [](auto& self, GameObject& o) -> void {
    if (auto* item = o.GetComponent<ItemInformation>(); item && item->typeItem == TypeItems::coin) {
      o.ReserveChildren(o.childCount() + 1);
      o.ReserveComponents(o.components().size() + 1);
    }
    for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.GetChild(i));
  };
  const size_t trail = listCoins.size() + listItems.size();
  for (const ListUseTerrain& scene : pool->listUseTerrain)
    for (const auto& block : scene.listTerrain) {
      if (!block) continue;
      roomForSparkle(roomForSparkle, *block);
      block->ReserveChildren(block->childCount() + trail);
    }
  for (const ObjectRef& coin : listCoins)
    if (coin) {
      coin->ReserveChildren(coin->childCount() + 1);
      coin->ReserveComponents(coin->components().size() + 1);
    }
  candidates_.reserve(listItems.size());
  lanes_.reserve(2);
  // The first stretches of a run still make new objects (and their physics records): room on
  // the free lists for them, sized from what loading took.
  engine::ReserveBlocks(engine::BlockBytesCut() / 4);
}

void HighItemsController::FixedUpdate() {
  if (!roomReserved_) ReserveRoom();
  if (Modules::statusGame != StatusGame::play) return;
  if (!InFlight()) {
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  oldIndexCoins = std::clamp(oldIndexCoins, 0, static_cast<int>(listCoins.size()) - 1);
  GameObject* last = listCoins[static_cast<size_t>(oldIndexCoins)].get();
  if (!last) return;
  if (!last->activeSelf()) {
    // The trail starts, or its last coin was taken or dropped behind: start again from here.
    PlaceObject(*last, GameTuning::LaneX(indexLane));
    NewStretch();
    return;
  }
  if (last->transform().position().z > farMaxItems - distance) return;

  int free = -1;
  for (size_t i = 0; i < listCoins.size(); ++i)
    if (listCoins[i] && !listCoins[i]->activeSelf()) {
      free = static_cast<int>(i);
      break;
    }
  if (free < 0) return;
  float x = GameTuning::LaneX(indexLane);
  if (oldLane != indexLane) {
    // Halfway between the lanes of a switch; one lane is always the centre.
    x = 0.5f * GameTuning::LaneX(indexLane != 0 ? indexLane : oldLane);
    oldLane = indexLane;
  }
  PlaceObject(*listCoins[static_cast<size_t>(free)], x);
  runCoinLane += 1;
  oldIndexCoins = free;

  if (runCoinLane == engine::Mathf::RoundToInt(rangeChange.first * 0.5f) &&
      (Modules::useJumper || world().random().Range(0, 100) < percentItems))
    PlacePowerUps();

  if (runCoinLane >= totalCoinLane) {
    oldLane = indexLane;
    if (indexLane == 0)
      indexLane = world().random().Range(0, 2) == 0 ? -1 : 1;
    else
      indexLane = 0;
    NewStretch();
  }
}

void HighItemsController::PlacePowerUps() {
  const bool jumper = Modules::useJumper;
  std::vector<GameObject*>& candidates = candidates_;
  candidates.clear();
  for (const ObjectRef& o : listItems) {
    if (!o || o->activeSelf()) continue;
    auto* item = o->GetComponent<ItemInformation>();
    // A flight cannot start another flight, but a trampoline's jump may turn into one.
    if (!jumper && item &&
        (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike))
      continue;
    candidates.push_back(o.get());
  }
  const int k = jumper ? 1 : world().random().Range(0, 2);
  std::vector<int>& lanes = lanes_;
  lanes.clear();
  if (k == 1 && candidates.size() >= 2) {
    if (indexLane == -1)
      lanes.assign({0, 1});
    else if (indexLane == 1)
      lanes.assign({0, -1});
    else
      lanes.assign({-1, 1});
  } else if (k == 0 && !candidates.empty()) {
    lanes.push_back(indexLane == 0 ? (world().random().Range(0, 2) == 0 ? -1 : 1) : 0);
  }
  for (int lane : lanes) {
    const int pick = world().random().Range(0, static_cast<int>(candidates.size()));
    GameObject* o = candidates[static_cast<size_t>(pick)];
    candidates.erase(candidates.begin() + pick);
    PlaceObject(*o, GameTuning::LaneX(lane));
  }
}

void HighItemsController::PlayEffectCoin(GameObject* parent) {
  if (!parent) return;
  for (const ObjectRef& o : listParCoins) {
    auto* effect = o ? o->GetComponent<ParticleEffect>() : nullptr;
    if (!effect || effect->isPlaying()) continue;
    o->SetParent(parent, false);
    o->transform().SetLocalPosition({0, 0, 0});
    o->SetActive(true);
    effect->Play();
    return;
  }
}

void HighItemsController::PlayEat(std::vector<ObjectRef>& pool, engine::Vector3 at, bool isCoins) {
  for (const ObjectRef& o : pool) {
    auto* effect = o ? o->GetComponent<PlayParticle>() : nullptr;
    if (!effect || effect->IsPlay()) continue;
    o->transform().SetPosition(at);
    effect->Play(isCoins);
    return;
  }
}

void HighItemsController::PlayEffectEatCoins(engine::Vector3 pointShow) {
  PlayEat(listParEatCoins, pointShow, true);
}

void HighItemsController::PlayEffectEatItems(engine::Vector3 pointShow) {
  PlayEat(listParEatItems, pointShow, false);
}
