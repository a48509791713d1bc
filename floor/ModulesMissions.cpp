// The counters of the accepted mission and challenge, derived again before every run: progress
// counts within one run only.
#include <cstdint>

#include "MissionOffer.h"
#include "MissionRecords.h"
#include "Modules.h"

void Modules::ResetMissions() {
  if (dataMissionsUse.empty()) return;
  // Without the layout's list (a bare test world) any kind is taken: the items check it again.
  const size_t kinds = listMissions ? listMissions->size() : SIZE_MAX;
  const std::optional<MissionOffer> offer = ReadMissionOffer(dataMissionsUse, kinds);
  if (!offer) {
    dataMissionsUse = "";
    SaveDataMissions();
    return;
  }
  indexItemMissions = offer->item;
  totalItemMissions = offer->count;
  indexBonusMissions = offer->bonusKind;
  totalBonusMissions = offer->bonusAmount;
  runItemMissions = 0;
}

void Modules::ResetChallenge() {
  if (dataChallengeUse.empty()) return;
  const std::optional<ChallengeOffer> offer = ReadChallengeOffer(dataChallengeUse);
  if (!offer) {
    dataChallengeUse = "";
    SaveDataChallenge();
    return;
  }
  listTextRequire = offer->letters;
  listTextColect = {};
  indexBonusChallenge = offer->bonusKind;
  int amount = offer->bonusMin;
  if (offer->bonusMax > offer->bonusMin)
    if (engine::World* w = engine::World::Current())
      amount = w->random().Range(offer->bonusMin, offer->bonusMax);
  totalBonusChallenge = amount;
}
