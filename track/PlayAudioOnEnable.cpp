/*
 * Plays the bonus-text clip from the enable callback, so re-enabling repeats it.
 */
#include "PlayAudioOnEnable.h"

#include "floor/Modules.h"

void PlayAudioOnEnable::OnEnable() {
  Modules::PlayAudioClipFree(Modules::audioBonusText, false);
}
