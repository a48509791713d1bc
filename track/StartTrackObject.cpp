#include "StartTrackObject.h"

#include "BarrierController.h"
#include "core/Modules.h"
#include "hero/ItemInformation.h"

bool TrackContentAllowed(bool clearOfStart) {
  if (Modules::gameGuide == "YES") return false;
  switch (Modules::statusGame) {
    case StatusGame::play:
      return true;
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
      return clearOfStart;
    case StatusGame::bonusEffect:
      return Modules::useBonus || clearOfStart;
    default:
      return false;
  }
}

void StartTrackObject(engine::GameObject& object) {
  object.SetActive(true);
  if (auto* barrier = object.GetComponent<BarrierController>()) {
    barrier->CallStart();
    return;
  }
  if (auto* item = object.GetComponent<ItemInformation>()) {
    item->CallStart();
    return;
  }
  for (size_t i = 0; i < object.childCount(); ++i) {
    engine::GameObject* child = object.GetChild(i);
    child->SetActive(true);
    if (auto* coin = child->GetComponent<ItemInformation>()) coin->CallStart();
  }
}
