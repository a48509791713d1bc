/*
 * Parses a mission offer's text and puts its parts into the dialog's widgets. Readable and
 * SetValueContent pass the same kind count to the same parser, so a text accepted by the first
 * also gets through the second while the mission list is unchanged.
 */
#include "online/MissionsController.h"

#include <cstdint>

#include "engine/ui/Text.h"
#include "floor/MissionOffer.h"
#include "floor/MissionRecords.h"

bool MissionsController::Readable(const std::string& text) {
  const size_t kinds = Modules::listMissions ? Modules::listMissions->size() : SIZE_MAX;
  return ReadMissionOffer(text, kinds).has_value();
}

void MissionsController::SetValueContent(const std::string& dataString) {
  const size_t kinds = Modules::listMissions ? Modules::listMissions->size() : SIZE_MAX;
  const std::optional<MissionOffer> offer = ReadMissionOffer(dataString, kinds);
  // An unreadable text leaves the widgets as they were.
  if (!offer) return;
  if (iconRequire && Modules::listMissions)
    iconRequire->SetSprite((*Modules::listMissions)[static_cast<size_t>(offer->item)].icon);
  if (numRequire) numRequire->SetText("x" + std::to_string(offer->count));
  // With 3 icons, kind 3 keeps the old icon, yet the amount is still written.
  if (iconResult && Modules::listIconBonus &&
      offer->bonusKind < static_cast<int>(Modules::listIconBonus->size()))
    iconResult->SetSprite((*Modules::listIconBonus)[static_cast<size_t>(offer->bonusKind)]);
  if (numResult) numResult->SetText("x" + std::to_string(offer->bonusAmount));
}
