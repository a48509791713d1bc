#include <algorithm>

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
