#include "MessageBuyKeys.h"

#include "core/Modules.h"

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
  // The main page's key counters show the price (Modules::RebornPrice) and the keys owned.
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
