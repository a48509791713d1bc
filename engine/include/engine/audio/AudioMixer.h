// The world's audio: every enabled source, advanced each frame, and mixed on request into one
// interleaved stereo stream for the sound card (the front-end queues what Mix produces).
//
//   engine::AudioMixer& mixer = engine::AudioMixer::Of(world);
//   std::vector<float> out(frames * 2);
//   mixer.Mix(out.data(), frames, 44100);   // adds nothing when no source plays: silence
#pragma once

#include <vector>

#include "engine/World.h"

namespace engine {

class AudioSource;

class AudioMixer : public WorldModule {
 public:
  static AudioMixer& Of(World& world);

  float masterVolume = 1.0f;

  // Fills `out` (frames x 2 floats, left and right) with the sum of the playing sources,
  // clipped to -1..1.
  void Mix(float* out, int frames, int sampleRate);
  size_t sourceCount() const { return sources_.size(); }

  void Animate(World& world) override;

 private:
  friend class AudioSource;
  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
