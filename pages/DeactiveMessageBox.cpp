/*
 * Plays the message sound and switches the box's own object off, each through its own method.
 */
#include "DeactiveMessageBox.h"

#include "floor/Modules.h"

void DeactiveMessageBox::PlayAudioShow() {
  Modules::PlayAudioClipFree(Modules::audioShowMessage, false);
}

void DeactiveMessageBox::DeactiveBox() {
  gameObject().SetActive(false);
}
