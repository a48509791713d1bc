/*
 * Flattens a block's displays and alternatives into lists with their starting local positions,
 * then puts them back each time the block is laid again. GetStart has to run before Restart,
 * because the restoring helpers work by index on the lists it fills. Restart either restores
 * everything at once or only arms a cursor that Update moves on frame by frame; both ways go
 * through the alternatives first.
 */
#include "TerrainInformation.h"

#include "BarrierController.h"
#include "StartTrackObject.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"

namespace {
using ObjectRef = TerrainInformation::ObjectRef;

void AppendChildren(const engine::GameObject& parent, std::vector<ObjectRef>& out) {
  for (size_t i = 0; i < parent.childCount(); ++i) out.emplace_back(parent.GetChild(i));
}

// Coin lines: the coins of every line under the container.
void AppendGrandchildren(const engine::GameObject& parent, std::vector<ObjectRef>& out) {
  for (size_t i = 0; i < parent.childCount(); ++i) AppendChildren(*parent.GetChild(i), out);
}
}  // namespace

void TerrainInformation::GetStart() {
  listDisplays.clear();
  listInsteads.clear();
  if (containDisplays) AppendChildren(*containDisplays, listDisplays);
  if (containInsteads) AppendChildren(*containInsteads, listInsteads);
  if (coinDisplays) AppendGrandchildren(*coinDisplays, listDisplays);
  if (coinInsteads) AppendGrandchildren(*coinInsteads, listInsteads);
  for (const ObjectRef& entry : listObjectChilds) {
    if (!entry) continue;
    // A barrier or pickup listed directly is itself a display; any other entry is a holder whose
    // children are the displays.
    if (entry->GetComponent<BarrierController>() || Roof().IsPickup(*entry))
      listDisplays.push_back(entry);
    else
      AppendChildren(*entry, listDisplays);
  }
  // Positions are read as they stand now, so a call after the contents have moved would record the
  // moved places as the origins.
  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();
  for (const ObjectRef& o : listDisplays)
    listOriginPointDisplays.push_back(o->transform().localPosition());
  for (const ObjectRef& o : listInsteads)
    listOriginPointInsteads.push_back(o->transform().localPosition());
}

void TerrainInformation::ResetInstead(size_t i) {
  engine::GameObject* o = listInsteads[i].get();
  if (!o) return;
  o->transform().SetLocalPosition(listOriginPointInsteads[i]);
  o->SetActive(false);
}

void TerrainInformation::StartDisplay(size_t i) {
  engine::GameObject* o = listDisplays[i].get();
  if (!o) return;
  o->transform().SetLocalPosition(listOriginPointDisplays[i]);
  StartTrackObject(*o);
}

void TerrainInformation::Restart(bool handleSafe) {
  if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
  if (handleSafe) {
    // Rewinding the cursor makes a restart that arrives during a staged one begin again from the
    // first alternative.
    runReset = 0;
    typeReset = 0;
    startReset = true;
    return;
  }
  for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
  for (size_t i = 0; i < listDisplays.size(); ++i) StartDisplay(i);
}

// With 10 steps a frame, 4 alternatives and 12 displays, the first frame hides 4, spends one step
// on the switch and starts 5 displays; the second starts the other 7 and stops on its eighth step.
void TerrainInformation::Update() {
  if (!startReset) return;
  // Until a step reaches an object, it keeps the state of the block's previous use.
  for (int step = 0; step < handelPerTime; ++step) {
    if (typeReset == 0) {
      if (runReset < static_cast<int>(listInsteads.size())) {
        ResetInstead(static_cast<size_t>(runReset++));
      } else {
        runReset = 0;
        typeReset = 1;
      }
      continue;
    }
    if (runReset >= static_cast<int>(listDisplays.size())) {
      startReset = false;
      runReset = 0;
      typeReset = 0;
      return;
    }
    StartDisplay(static_cast<size_t>(runReset++));
  }
}
