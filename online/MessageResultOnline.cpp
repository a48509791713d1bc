/*
 * Labels the result box's button from the language table and, on a click, hides the box before
 * leaving the run.
 */
#include "online/MessageResultOnline.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"

void MessageResultOnline::ShowMessageBox() {
  if (textButton) AllLanguages::SetText(textButton.get(), AllLanguages::playBonusButton);
}

void MessageResultOnline::ButtonOkayClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  gameObject().SetActive(false);
  Modules::KeepRunAndGoHome();
}
