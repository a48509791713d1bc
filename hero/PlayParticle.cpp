/*
 * Starts the sound and the child effects together and reports on them through the first child
 * alone.
 */
#include "PlayParticle.h"

#include "ParticleEffect.h"

void PlayParticle::Play(bool isCoins) {
  Modules::PlayAudioClipFree(audioPlay, isCoins);
  // Children without a ParticleEffect are passed over.
  for (size_t i = 0; i < gameObject().childCount(); ++i)
    if (auto* effect = gameObject().GetChild(i)->GetComponent<ParticleEffect>()) effect->Play();
}

bool PlayParticle::IsPlay() const {
  // With no first child, or no effect on it, the answer is false.
  engine::GameObject* first = gameObject().GetChild(0);
  auto* effect = first ? first->GetComponent<ParticleEffect>() : nullptr;
  return effect && effect->isPlaying();
}
