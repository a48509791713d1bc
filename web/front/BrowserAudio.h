// The speakers of the browser build: the engine mixes its playing sources into stereo floats, as
// on the desktop, and this keeps a short queue of OpenAL buffers (Web Audio underneath) a little
// ahead of the speakers, topped up once a frame from the main loop. The browser starts the sound
// at the player's first touch or click; until then the queue waits.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <functional>
#include <span>
#include <vector>

namespace web {

class BrowserAudio {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  // Frames per buffer and buffers in the queue: about 85 ms ahead, enough for a frame that
  // comes late, short enough that a coin's sound follows its pickup.
  static constexpr int kChunkFrames = 1024;
  static constexpr int kBuffers = 4;

  using Mixer = std::function<void(std::span<float> interleaved, int frames, int sampleRate)>;

  BrowserAudio() = default;
  ~BrowserAudio();
  BrowserAudio(const BrowserAudio&) = delete;
  BrowserAudio& operator=(const BrowserAudio&) = delete;

  // False (logged once) when the browser gives no audio.
  bool Open(Mixer mixer);
  void Pump();

 private:
  Mixer mixer_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint source_ = 0;
  std::vector<ALuint> free_;
  ALuint buffers_[kBuffers] = {};
  std::vector<float> mix_;
  std::vector<short> samples_;
};

}  // namespace web
