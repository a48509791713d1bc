/*
 * Hides the box before handing over to HandleGameOver, then plays the button sound.
 */
#include "MessageBonusFirst.h"

#include "floor/Modules.h"

void MessageBonusFirst::ButtonCloseBox() {
  gameObject().SetActive(false);
  Modules::HandleGameOver();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
