/*
 * Holds interleaved float samples and reads them by frame and channel. Channel count and sample
 * rate are raised to at least 1, so code dividing by them never meets zero.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(std::max(1, channels)),
      sampleRate_(std::max(1, sampleRate)) {
  samples_.resize(frames() * static_cast<size_t>(channels_));  // whole frames only
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                                   int channels, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels,
                                           sampleRate);
}

float AudioClip::Sample(size_t frame, int channel) const {
  if (frame >= frames()) return 0;
  // A channel past the last reads the last one, so a mono clip gives the same sample for left and
  // right.
  int c = std::min(channel, channels_ - 1);
  return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
}

}  // namespace engine
