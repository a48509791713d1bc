// The operations of the game state that need nothing above the floor: revive bookkeeping,
// power-up durations, and the shared scene utilities.
#include "engine/ui/Text.h"
#include "floor/Modules.h"

#include "floor/RunRules.h"

using engine::GameObject;

// The switch picks an item's base range and upgrade level; an item without a case keeps the skis
// values set before it. The level then lengthens both ends equally, so the width of the range
// stays the same: with a range of {10, 12}, 2 more per level and level 3, the result is {16, 18}.
FloatPair Modules::GetTimeItemUse(TypeItems codeItem) {
  FloatPair range = timeUseSkis;
  int level = levelUpgradeSkis;
  switch (codeItem) {
    case TypeItems::sneaker:
      range = timeUsePower;
      level = levelUpgradePower;
      break;
    case TypeItems::magnet:
      range = timeUseMagnet;
      level = levelUpgradeMagnet;
      break;
    case TypeItems::jetpack:
      range = timeUseRocket;
      level = levelUpgradeRocket;
      break;
    case TypeItems::xpoint:
      range = timeUseXPoint;
      level = levelUpgradeXPoint;
      break;
    case TypeItems::hoverbike:
      range = timeUseCable;
      level = levelUpgradeCable;
      break;
    default:
      break;
  }
  const float more = timeAddPerLevel * static_cast<float>(level);
  return {range.first + more, range.second + more};
}

// Raising timeSaveMe here doubles the next RebornPrice, so the price of this revive has to be read
// before the call.
void Modules::RebornGame() {
  statusGame = StatusGame::play;
  speedAddMoreUse = 1.0f;
  SetPowerUpFlags(false);
  distanceEnemy = 2;  // the chaser starts far
  timeSaveMe += 1;
  HideObject(panelCrackGlass);
  runGameOverEffect = false;
  getPointFirst = false;
}

// The price doubles with each revive: 1 key at timeSaveMe 0, 2 at 1, 8 at 3. A negative count is
// priced as 0.
int Modules::RebornPrice() {
  // A shift past 30 would overflow; no player owns that many keys anyway.
  return timeSaveMe >= 30 ? INT32_MAX : (1 << std::max(timeSaveMe, 0));
}

// The cast cuts off a partial step: 2 seconds at a step of 0.75 give 2, not 2.67. A current world
// must exist.
int Modules::SecondsToTimePerFrame(int seconds) {
  const float step = engine::World::Current()->time().fixedDeltaTime();
  return static_cast<int>(static_cast<float>(seconds) / step);
}

GameObject* Modules::GetChildGameObject(GameObject* obj, const std::string& name) {
  return obj ? obj->FindDeep(name) : nullptr;
}

// An unknown layer name changes nothing, neither the parent nor its children.
void Modules::SetLayer(GameObject* parent, const std::string& layerName, bool includeChildren) {
  if (!parent) return;
  int layer = engine::Layers::NameToLayer(layerName);
  if (layer < 0) return;
  parent->SetLayer(layer);
  if (includeChildren)
    for (size_t i = 0; i < parent->childCount(); ++i)
      SetLayer(parent->GetChild(i), layerName, true);
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, engine::Vector3 location, GameObject* parent,
                                      float timeDestroy) {
  if (!panelEffectAddPoint) return;
  engine::World& w = *engine::World::Current();
  GameObject* copy = w.Instantiate(*panelEffectAddPoint, location, engine::Quaternion::Identity());
  copy->SetParent(parent, false);
  if (GameObject* text = copy->Find("TextXPoint"))
    if (auto* label = text->GetComponent<engine::ui::Text>())
      label->SetText("+" + std::to_string(pointAdd));
  // The copy is removed after timeDestroy, so callers need no handle to it.
  w.Destroy(copy, timeDestroy);
}
