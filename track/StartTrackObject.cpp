/*
 * Decides whether track content may stand in the current game state, and starts a laid object as a
 * barrier, else as a pickup, else child by child.
 */
#include "StartTrackObject.h"

#include "BarrierController.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"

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
      // With useBonus set, content may stand even inside the start area.
      return Modules::useBonus || clearOfStart;
    default:
      return false;
  }
}

void StartTrackObject(engine::GameObject& object) {
  // Activation comes first, so a start decision that hides the object is not undone.
  object.SetActive(true);
  if (auto* barrier = object.GetComponent<BarrierController>()) {
    barrier->CallStart();
    return;
  }
  // Pickups belong to the hero's side of the run; the roof restarts them.
  if (Roof().RestartPickup(object)) return;
  for (size_t i = 0; i < object.childCount(); ++i) {
    engine::GameObject* child = object.GetChild(i);
    child->SetActive(true);
    Roof().RestartPickup(*child);
  }
}
