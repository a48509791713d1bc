/*
 * Plays the mix by topping up SDL's audio queue. Open stores the mixer, starts SDL's audio and
 * keeps the rate the device settled on. Each Pump then measures what is still queued and has the
 * mixer render only the shortfall at that rate. Without a device, Pump returns before calling the
 * mixer.
 */
#include "audio/AudioOutput.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace app {

AudioOutput::~AudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  // Tracked apart from device_, since the subsystem can start and the device still fail to open.
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open(Mixer mixer) {
  mixer_ = std::move(mixer);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Info(std::string("audio: no sound (") + SDL_GetError() + ")");
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  // Only the rate may differ from what we ask: the mix is rendered at whatever SDL settles on.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    engine::Log::Info(std::string("audio: no sound (") + SDL_GetError() + ")");
    return false;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Pump() {
  if (!device_ || !mixer_) return;
  const int bytesPerFrame = static_cast<int>(sizeof(float)) * kChannels;
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
  const int lead = static_cast<int>(rate_ * kLeadSeconds);
  // At 48000 Hz the lead is 2880 frames, so with 1000 still queued this mixes 1880 frames, or 3760
  // floats.
  const int frames = std::min(lead - queued, lead);
  if (frames <= 0) return;
  buffer_.assign(static_cast<size_t>(frames) * kChannels, 0.0f);
  mixer_(buffer_, frames, rate_);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace app
