#include "online/MessageResultOnline.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/RoofLinks.h"

void MessageResultOnline::ShowMessageBox() {
  if (textButton) AllLanguages::SetText(textButton.get(), AllLanguages::playBonusButton);
}

void MessageResultOnline::ButtonOkayClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::UpdateIndexRunTerrain();
  if (Modules::scorePlayer > Modules::totalScore) {
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
  }
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  gameObject().SetActive(false);
  Modules::autoTapPlay = false;
  Roof().ResetMainPage();
}
