/*
 * Defines two audio calls that ignore their arguments and do nothing.
 */
#include "Modules.h"

void Modules::PlayAudioClipFree(ClipRef, bool) {}
void Modules::PlayAudioClipLoop(ClipRef, engine::GameObject*) {}
