// The sound card: the engine mixes its playing sources into interleaved stereo floats, and this
// keeps SDL's queue a little ahead of the speakers by queuing more from the main thread every
// frame (no audio callback thread). Without a sound card there is one log line and silence.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <span>
#include <vector>

namespace app {

class AudioOutput {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  // How far ahead of the speakers the queue is kept: enough to ride out a slow frame, short
  // enough that a coin sound follows its pickup at once.
  static constexpr double kLeadSeconds = 0.06;

  // Fills `frames` stereo frames (2 * frames floats) with the next stretch of the mix.
  using Mixer = std::function<void(std::span<float> interleaved, int frames, int sampleRate)>;

  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Starts SDL's audio and opens the default device; false (logged once) when there is none.
  bool Open(Mixer mixer);
  bool open() const { return device_ != 0; }
  // Tops the queue up to the lead; called once a frame.
  void Pump();

 private:
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = kSampleRate;
  bool subsystem_ = false;
  std::vector<float> buffer_;
};

}  // namespace app
