// The characters' voices: a short call of a few sung vowels, made in code like every other sound
// of the game. A voice is a pitch, the vowels of its syllables and how each syllable bends; the
// vowel colour comes from the three resonances of a human voice that tell vowels apart, laid
// over the harmonics of the pitch.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace content {

struct VoiceSpec {
  float pitchHz = 200;       // of the first syllable
  std::string vowels = "a";  // one syllable per letter: a, e, i, o or u
  float syllableSeconds = 0.15f;
  float glide = 1;  // pitch at a syllable's end over its start
  float step = 1;   // pitch of a syllable over the one before it
};

// The same voice always gives the same samples. An unknown vowel letter sounds as "a".
std::shared_ptr<const engine::AudioClip> SynthVoice(const std::string& name,
                                                    const VoiceSpec& voice);

}  // namespace content
