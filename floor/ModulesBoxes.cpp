/*
 * Adds rewards to the profile totals and saves each changed entry at once, so the reward is
 * recorded before the bonus box opens.
 */
#include <algorithm>

#include "Counts.h"
#include "Modules.h"
#include "SceneAnimation.h"

void Modules::ShowBonusFirst() {
  totalCoin += 5000;
  SaveCoin();
  if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) ==
      listSkisUnlock.end()) {
    listSkisUnlock.push_back(codeSkisReward);
    SaveListSkisUnlock();
  }
  bonusFirst = 1;
  SaveBonusWinFirst();
  if (bonusFirstBox) {
    bonusFirstBox->SetActive(true);
    FireTrigger(*bonusFirstBox, "TriOpen");
  }
}

void Modules::RewardKeysSkis() {
  if (itemBonusViewAds == "Skis") {
    // With 9998 held, 2 more stop at the maxHoverboard of 9999.
    totalSkis = std::min(AddCapped(totalSkis, 2), maxHoverboard);
    SaveSkis();
  } else if (itemBonusViewAds == "Key") {
    AddTo(totalKey, 1);
    SaveKey();
  }
}
