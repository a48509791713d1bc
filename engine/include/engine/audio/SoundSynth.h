// Sounds made from a few numbers, for a game that ships no sound files: a tone that sweeps from
// one pitch to another with an attack-decay-sustain-release envelope, mixed with noise; and
// simple note sequences for music. The same parameters always give the same samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct SynthTone {
  Waveform wave = Waveform::Sine;
  float startHz = 440, endHz = 440;  // the pitch sweeps from start to end (exponentially)
  float seconds = 0.2f;
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.08f;  // seconds, level 0..1
  float volume = 0.6f;
  float noise = 0;  // 0..1: share of white noise mixed into the tone
  float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
  float duty = 0.5f;                      // square wave: share of the period spent high
  uint32_t seed = 1;                      // of the noise
};

// One note of a sequence: a tone starting at `at` seconds.
struct SynthNote {
  float at;
  SynthTone tone;
};

class SoundSynth {
 public:
  static constexpr int kSampleRate = 22050;
  static std::vector<float> Render(const SynthTone& tone, int sampleRate = kSampleRate);
  static std::shared_ptr<const AudioClip> Tone(std::string name, const SynthTone& tone);
  // Several tones, mixed, in a clip `seconds` long (notes past the end are cut).
  static std::shared_ptr<const AudioClip> Sequence(std::string name, const std::vector<SynthNote>& notes,
                                                   float seconds);
  // The frequency of a note: 0 is A4 (440 Hz), +12 an octave up.
  static float NoteHz(int semitonesFromA4);
};

}  // namespace engine
