#include "Modules.h"
#include "engine/audio/AudioSource.h"

namespace {

// Coin pickups come in lines: within half a second of each other they climb a scale, and more
// than one every 0.1 s would only be noise.
constexpr float kCoinSoundGap = 0.1f;
constexpr float kCoinChainGap = 0.5f;

engine::AudioSource* FreeSource() {
  if (!Modules::audioSource) return nullptr;
  engine::AudioSource* first = nullptr;
  for (engine::AudioSource* s : *Modules::audioSource) {
    if (!s) continue;
    if (!first) first = s;
    if (!s->isPlaying()) return s;
  }
  // Every source is busy: the oldest voice in list order gives way.
  return first;
}

}  // namespace

void Modules::PlayAudioClipFree(ClipRef audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  engine::World* world = engine::World::Current();
  const float now = world ? static_cast<float>(world->time().time()) : 0.0f;
  if (typeCoin) {
    if (now - oldTimePlayCoin < kCoinSoundGap) return;
    if (oldTime != 0 && now - oldTime < kCoinChainGap) {
      oldTime = now;
      pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    } else {
      oldTime = now;
      pitchCoin = minPitchCoin;
    }
  }
  engine::AudioSource* source = FreeSource();
  if (!source) return;
  source->clip = std::move(audio);
  if (typeCoin) {
    source->pitch = pitchCoin;
    oldTimePlayCoin = now;
  } else {
    source->pitch = 1.0f;
  }
  source->Play();
}

void Modules::PlayAudioClipLoop(ClipRef audio, engine::GameObject* tran) {
  if (!tran) return;
  auto* source = tran->GetComponent<engine::AudioSource>();
  if (!source) source = tran->AddComponent<engine::AudioSource>();
  source->clip = std::move(audio);
  // Music switched off keeps running silently, so switching it on again needs no restart.
  source->volume = static_cast<float>(volumeBackground);
  source->loop = true;
  source->Play();
}
