#include "StartTrackObject.h"

#include "BarrierController.h"
#include "hero/ItemInformation.h"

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
