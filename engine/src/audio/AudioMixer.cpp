/*
 * Keeps the list of a world's sources and sums them into one stereo buffer. Animate moves their
 * playback positions on, while Mix produces the samples.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioMixer& AudioMixer::Of(World& world) {
  if (AudioMixer* m = world.GetModule<AudioMixer>()) return *m;
  return world.AddModule<AudioMixer>();
}

void AudioMixer::Add(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioMixer::Remove(AudioSource* s) { std::erase(sources_, s); }

void AudioMixer::Animate(World& world) {
  const double dt = world.time().unscaledDeltaTime();
  for (AudioSource* s : sources_) s->Advance(dt);
}

void AudioMixer::Mix(float* out, int frames, int sampleRate) {
  // Cleared before the rate is checked, so a bad rate gives silence.
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  if (sampleRate <= 0) return;
  for (AudioSource* s : sources_) s->MixInto(out, frames, sampleRate, masterVolume);
  // Clamped after the sum: two sources at 0.8 give 1.6, written as 1.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
