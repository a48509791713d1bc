#include "DeactiveMessageBox.h"

#include "core/Modules.h"

void DeactiveMessageBox::PlayAudioShow() {
  Modules::PlayAudioClipFree(Modules::audioShowMessage, false);
}

void DeactiveMessageBox::DeactiveBox() {
  gameObject().SetActive(false);
}
