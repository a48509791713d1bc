// A sound: PCM samples as floats in -1..1, interleaved by channel, at a sample rate.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                 int channels = 1, int sampleRate = 44100);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each).
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  const std::vector<float>& samples() const { return samples_; }
  // The sample of `channel` at a frame (channels beyond the clip's repeat its last one).
  float Sample(size_t frame, int channel) const;

 private:
  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
