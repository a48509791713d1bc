/*
 * Renders tones from a waveform, a pitch glide, vibrato, noise and a volume envelope into mono
 * clips. Render does the work for one tone; Tone wraps its result in a clip, and Sequence adds
 * several tones into one buffer at their start times.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Level at `time` seconds: up from 0 to 1 in the attack, down to the sustain level in the decay,
// then held. With sustain 0.5, halfway through the decay gives 0.75.
float Envelope(const SynthTone& t, double time) {
  const double total = t.seconds;
  const double releaseStart = std::max(0.0, total - t.release);
  double level;
  if (time < t.attack) {
    level = t.attack > 0 ? time / t.attack : 1.0;
  } else if (time < t.attack + t.decay) {
    double k = t.decay > 0 ? (time - t.attack) / t.decay : 1.0;
    level = 1.0 + (t.sustain - 1.0) * k;
  } else {
    level = t.sustain;
  }
  // Multiplies the level rather than replacing it, so a release that overlaps the attack or decay
  // still fades to 0 without a jump.
  if (time > releaseStart && t.release > 0) level *= std::max(0.0, (total - time) / t.release);
  return static_cast<float>(level);
}

float Wave(Waveform w, double phase, float duty) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * p));
    case Waveform::Square: return p < duty ? 1.0f : -1.0f;
    case Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Waveform::Saw: return static_cast<float>(2 * p - 1);
    // Render supplies noise itself and doesn't call this for it.
    case Waveform::Noise: return 0;
  }
  return 0;
}
}  // namespace

std::vector<float> SoundSynth::Render(const SynthTone& t, int sampleRate) {
  const size_t count = static_cast<size_t>(std::max(0.0f, t.seconds) * static_cast<float>(sampleRate));
  std::vector<float> out(count);
  // A xorshift state of 0 would stay 0 for good, so seed 0 acts as seed 1.
  uint32_t noiseState = t.seed ? t.seed : 1;
  double phase = 0;
  const double startHz = std::max(1.0f, t.startHz), endHz = std::max(1.0f, t.endHz);
  for (size_t i = 0; i < count; ++i) {
    double time = static_cast<double>(i) / sampleRate;
    double k = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
    // Equal ratios in equal times, as pitch is heard: from 220 to 880 Hz the midpoint is 440. The
    // floor of 1 Hz on both ends keeps the ratio valid.
    double hz = startHz * std::pow(endHz / startHz, k);
    if (t.vibratoDepth > 0) hz *= 1.0 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time);
    // Summed step by step, since the frequency changes: computing it as hz * time would make the
    // wave jump.
    phase += hz / sampleRate;
    // xorshift: the same seed gives the same noise on every machine.
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    float noise = static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
    float tone = t.wave == Waveform::Noise ? noise : Wave(t.wave, phase, t.duty);
    float mixed = tone * (1 - t.noise) + noise * t.noise;
    out[i] = mixed * Envelope(t, time) * t.volume;
  }
  return out;
}

std::shared_ptr<const AudioClip> SoundSynth::Tone(std::string name, const SynthTone& tone) {
  return AudioClip::Create(std::move(name), Render(tone), 1, kSampleRate);
}

std::shared_ptr<const AudioClip> SoundSynth::Sequence(std::string name,
                                                      const std::vector<SynthNote>& notes,
                                                      float seconds) {
  std::vector<float> mix(static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate), 0.0f);
  for (const SynthNote& n : notes) {
    std::vector<float> part = Render(n.tone);
    size_t start = static_cast<size_t>(std::max(0.0f, n.at) * kSampleRate);
    // Overlapping notes add up, and whatever runs past the end of the mix is cut off.
    for (size_t i = 0; i < part.size() && start + i < mix.size(); ++i) mix[start + i] += part[i];
  }
  for (float& s : mix) s = std::clamp(s, -1.0f, 1.0f);
  return AudioClip::Create(std::move(name), std::move(mix), 1, kSampleRate);
}

float SoundSynth::NoteHz(int semitones) {
  // Semitones count from 440 Hz: 12 gives 880 and -12 gives 220.
  return static_cast<float>(440.0 * std::pow(2.0, semitones / 12.0));
}

}  // namespace engine
