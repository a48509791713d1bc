#include "MessageBuyKeys.h"

#include "floor/Modules.h"
#include "floor/RoofLinks.h"

namespace {
// Without a revive the run ends, through the first-win bonus if it has not been granted yet.
void EndRun() {
  if (Modules::bonusFirst >= 1)
    Modules::HandleGameOver();
  else
    Modules::ShowBonusFirst();
}
}  // namespace

void MessageBuyKeys::StartShowMessage() {
  // The box's labels belong to the main page, which shows the price and the keys owned.
  Roof().UpdateKeyLabels(Modules::RebornPrice());
}

void MessageBuyKeys::ButtonApply() {
  if (Modules::HandleReborn()) {
    gameObject().SetActive(false);
    return;
  }
  EndRun();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  gameObject().SetActive(false);
}

void MessageBuyKeys::ButtonCancel() {
  EndRun();
  gameObject().SetActive(false);
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
