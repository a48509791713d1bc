/*
 * Plays a clip with two positions, both counted in clip frames and fractional. Advance moves
 * position_ by elapsed time, and MixInto moves mixCursor_ by the samples it writes, jumping back
 * to position_ when the two drift over a quarter of a second apart. Enabling registers the source
 * with the world's mixer, and disabling removes it and stops playback.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

void AudioSource::Play() {
  position_ = mixCursor_ = 0;
  // Without a clip, or with one of no frames, playback doesn't begin; this also keeps a zero
  // length out of the fmod calls while that clip stays set.
  playing_ = clip != nullptr && clip->frames() > 0;
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  position_ = mixCursor_ = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

float AudioSource::time() const {
  return clip ? static_cast<float>(position_ / clip->sampleRate()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (!clip) return;
  position_ = mixCursor_ = std::max(0.0, static_cast<double>(seconds) * clip->sampleRate());
}

void AudioSource::OnEnable() { AudioMixer::Of(world()).Add(this); }
void AudioSource::OnDisable() {
  AudioMixer::Of(world()).Remove(this);
  Stop();
}
void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::Advance(double seconds) {
  if (!isPlaying() || !clip) return;
  const double length = static_cast<double>(clip->frames());
  position_ += seconds * clip->sampleRate() * std::max(0.0f, pitch);
  if (position_ < length) return;
  if (loop) {
    // The overshoot is kept so loops stay in time: position 103 in a clip of 100 frames goes on at
    // 3.
    position_ = std::fmod(position_, length);
  } else {
    playing_ = false;
    position_ = 0;
  }
}

void AudioSource::MixInto(float* out, int frames, int sampleRate, float masterVolume) {
  if (!playing_ || paused_ || !clip || mute) return;
  const double length = static_cast<double>(clip->frames());
  // The mixer never runs ahead of or far behind the playback position the game sees.
  if (std::fabs(mixCursor_ - position_) > clip->sampleRate() * 0.25) mixCursor_ = position_;
  // Clip frames per output frame: a 22050 Hz clip in a 44100 Hz output at pitch 1 steps by 0.5, so
  // every second output frame lies between two clip frames.
  const double step = static_cast<double>(clip->sampleRate()) / sampleRate * std::max(0.0f, pitch);
  const float gain = volume * masterVolume;
  for (int i = 0; i < frames; ++i) {
    if (mixCursor_ >= length) {
      if (!loop) break;
      mixCursor_ = std::fmod(mixCursor_, length);
    }
    size_t f = static_cast<size_t>(mixCursor_);
    double frac = mixCursor_ - static_cast<double>(f);
    // The last frame blends towards the first when looping, which avoids a click at the seam, and
    // otherwise towards itself.
    size_t next = f + 1 < clip->frames() ? f + 1 : (loop ? 0 : f);
    for (int ch = 0; ch < 2; ++ch) {
      float a = clip->Sample(f, ch), b = clip->Sample(next, ch);
      out[i * 2 + ch] += (a + (b - a) * static_cast<float>(frac)) * gain;
    }
    mixCursor_ += step;
  }
}

}  // namespace engine
