// A playing voice on an object: clip, pitch, volume, loop. Headless, its playback position moves
// on with real (unscaled) frame time, as a sound card would play it, so "is playing" turns false
// after length / pitch seconds for a one-shot. The front-end hears the same sources through
// AudioMixer::Mix.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Script<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  float pitch = 1.0f;   // playback speed; also raises or lowers the tone
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();  // from the start
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  // Playback position in seconds of the clip.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Moves the position on by `seconds` of real time (the world's audio step).
  void Advance(double seconds);
  // Renders into interleaved stereo `out` (adding to it) at `sampleRate`, from the mixing
  // cursor, which follows the playback position; used by the mixer only.
  void MixInto(float* out, int frames, int sampleRate, float masterVolume);

 private:
  double position_ = 0;   // in clip frames
  double mixCursor_ = 0;  // in clip frames, where the mixer will read next
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
