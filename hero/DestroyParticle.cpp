/*
 * Picks and plays a start sound, then schedules the object's destruction for the effect's duration
 * plus timeMore: 2 and 0.5 give 2.5 seconds.
 */
#include "DestroyParticle.h"

#include "ParticleEffect.h"
#include "engine/audio/AudioClip.h"

void DestroyParticle::Start() {
  if (!listSound.empty())
    sound = listSound[static_cast<size_t>(
        world().random().Range(0, static_cast<int>(listSound.size())))];
  Modules::PlayAudioClipFree(sound, sound && sound->name() == "EatCoin");
  if (timeMore < 0) return;
  float seconds = timeMore;
  if (auto* effect = gameObject().GetComponentInChildren<ParticleEffect>(true))
    seconds += effect->duration;
  world().Destroy(&gameObject(), seconds);
}
