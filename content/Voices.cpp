/*
 * Synthesises a wordless voice as a mono clip, one syllable for each letter of the spec's vowels.
 * A syllable is a sum of sine harmonics of a gliding pitch, each weighted by the vowel's
 * resonances, then faded at both ends and followed by a short silence. The finished samples are
 * scaled together to one peak level.
 */
#include "Voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Math.h"

namespace content {

namespace {

// Half this rate, 11025 Hz, lies above kTopHz, so no harmonic that is added can fold back as a
// false tone.
constexpr int kSampleRate = 22050;
constexpr float kGapSeconds = 0.035f;  // breath between syllables
constexpr float kAttackSeconds = 0.018f;
constexpr float kReleaseSeconds = 0.05f;
constexpr float kTopHz = 5000;  // harmonics above this add little but cost
constexpr float kPeak = 0.55f;

struct Formant {
  float hz, width, gain;
};
using Vowel = std::array<Formant, 3>;

// Resonances of an adult voice for each vowel (centre and width in Hz, relative gain).
Vowel VowelOf(char letter) {
  switch (letter) {
    case 'e':
      return {{{400, 80, 1.0f}, {2000, 120, 0.5f}, {2600, 160, 0.3f}}};
    case 'i':
      return {{{300, 70, 1.0f}, {2300, 120, 0.45f}, {3000, 160, 0.3f}}};
    case 'o':
      return {{{450, 80, 1.0f}, {800, 100, 0.6f}, {2500, 160, 0.15f}}};
    case 'u':
      return {{{325, 70, 1.0f}, {700, 100, 0.4f}, {2500, 160, 0.1f}}};
    // Taken by 'a' and by any letter without a case of its own.
    default:
      return {{{800, 100, 1.0f}, {1200, 110, 0.6f}, {2500, 160, 0.25f}}};
  }
}

// Each formant adds its full gain at its centre and half of it one width away. For the default
// vowel, 800 Hz gives about 1.04, nearly all from the first formant.
float Resonance(const Vowel& vowel, float hz) {
  float a = 0;
  for (const Formant& f : vowel) {
    const float d = (hz - f.hz) / f.width;
    a += f.gain / (1 + d * d);
  }
  return a;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> SynthVoice(const std::string& name,
                                                    const VoiceSpec& voice) {
  const int syllable = std::max(1, static_cast<int>(voice.syllableSeconds * kSampleRate));
  const int gap = static_cast<int>(kGapSeconds * kSampleRate);
  // At least 1, as the envelope divides by it.
  const int attack = std::max(1, static_cast<int>(kAttackSeconds * kSampleRate));
  const int release = std::max(1, static_cast<int>(kReleaseSeconds * kSampleRate));
  std::vector<float> samples;
  samples.reserve(voice.vowels.size() * static_cast<size_t>(syllable + gap));
  std::vector<float> phase;
  float startHz = voice.pitchHz;
  for (char letter : voice.vowels) {
    const Vowel vowel = VowelOf(letter);
    // Counted at the syllable's starting pitch: 220 Hz gives 22. The floor of 40 Hz caps the count
    // at 125.
    const int harmonics = std::max(1, static_cast<int>(kTopHz / std::max(startHz, 40.0f)));
    phase.assign(static_cast<size_t>(harmonics), 0.0f);
    for (int n = 0; n < syllable; ++n) {
      const float t = static_cast<float>(n) / static_cast<float>(syllable);
      // The pitch bends exponentially, as a voice rises or falls in tone.
      const float f0 = startHz * std::pow(voice.glide, t);
      float value = 0;
      for (int h = 1; h <= harmonics; ++h) {
        const float hz = f0 * static_cast<float>(h);
        float& p = phase[static_cast<size_t>(h - 1)];
        // The phase is summed step by step because the pitch changes with every sample; a sine of
        // frequency times time would drift off the intended pitch.
        p += 2 * engine::Mathf::PI * hz / kSampleRate;
        if (p > 2 * engine::Mathf::PI) p -= 2 * engine::Mathf::PI;
        if (hz < kTopHz) value += Resonance(vowel, hz) * std::sin(p);
      }
      // The lowest of the three wins. The attack lasts 396 samples, so sample 198 has half volume;
      // a syllable under 1498 samples never reaches full volume.
      const float envelope = std::min(
          {1.0f, static_cast<float>(n) / attack, static_cast<float>(syllable - n) / release});
      samples.push_back(value * envelope);
    }
    samples.insert(samples.end(), static_cast<size_t>(gap), 0.0f);
    // Steps from this syllable's starting pitch, not from where the glide ended.
    startHz *= voice.step;
  }
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // With no vowels or only silence there is no peak to divide by.
  if (loudest > 0)
    for (float& s : samples) s *= kPeak / loudest;
  return engine::AudioClip::Create(name, std::move(samples), 1, kSampleRate);
}

}  // namespace content
