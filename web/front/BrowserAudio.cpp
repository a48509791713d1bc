/*
 * Mixes sound in fixed chunks and cycles them through one OpenAL source. Open makes the context,
 * the source and the buffers, which all start out free; each Pump takes back the buffers that have
 * played, fills the free ones from the mixer and queues them. Until Open succeeds, source_ stays 0
 * and Pump does nothing.
 */
#include "BrowserAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace web {

BrowserAudio::~BrowserAudio() {
  // The source goes first, since a buffer still queued on it cannot be deleted; the context is
  // released before it is destroyed.
  if (source_) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_);
  }
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

bool BrowserAudio::Open(Mixer mixer) {
  mixer_ = std::move(mixer);
  device_ = alcOpenDevice(nullptr);
  if (device_) context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    engine::Log::Info("audio: no sound (the browser gives no audio context)");
    return false;
  }
  alGenSources(1, &source_);
  alGenBuffers(kBuffers, buffers_);
  free_.assign(buffers_, buffers_ + kBuffers);
  mix_.resize(static_cast<size_t>(kChunkFrames) * kChannels);
  samples_.resize(mix_.size());
  return true;
}

void BrowserAudio::Pump() {
  if (!source_ || !mixer_) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    free_.push_back(b);
  }
  while (!free_.empty()) {
    std::fill(mix_.begin(), mix_.end(), 0.0f);
    mixer_(mix_, kChunkFrames, kSampleRate);
    // Clamped before scaling, as a loud mix would not fit a short: 1.5 becomes 32767, -0.5 becomes
    // -16384.
    for (size_t i = 0; i < mix_.size(); ++i)
      samples_[i] = static_cast<short>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
    const ALuint b = free_.back();
    free_.pop_back();
    alBufferData(b, AL_FORMAT_STEREO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(short)), kSampleRate);
    alSourceQueueBuffers(source_, 1, &b);
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // Runs dry after a stall (a hidden tab): start again from the fresh queue.
  if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace web
