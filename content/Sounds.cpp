/*
 * Builds music and effects from short synthesised notes and hands them to the resource list. Small
 * helpers describe single tones, Arpeggio, Music and Siren string tones into timed sequences, and
 * MakeClips uses them all to fill one Clips value. InstallSounds keeps that value in a local
 * static, copies its handles into the list and then adds the pool of audio sources. PickupSound
 * has a separate static table, so it works whether or not InstallSounds has run.
 */
#include "Sounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"

namespace content {

namespace {

using engine::SoundSynth;
using engine::SynthNote;
using engine::SynthTone;
using engine::Waveform;

// The release is 40 % of the length but at most 0.08 s, so a short blip still fades within itself:
// 0.06 s gives a release of 0.024 s, while 0.25 s would give 0.1 s and is held to 0.08 s.
SynthTone Tone(Waveform wave, float startHz, float endHz, float seconds, float volume = 0.5f) {
  SynthTone t;
  t.wave = wave;
  t.startHz = startHz;
  t.endHz = endHz;
  t.seconds = seconds;
  t.volume = volume;
  t.release = std::min(0.08f, seconds * 0.4f);
  return t;
}

SynthTone Noisy(SynthTone t, float noise, uint32_t seed) {
  t.noise = noise;
  t.seed = seed;
  return t;
}

// A few notes one after another, `step` seconds apart (semitones from A4).
ClipRef Arpeggio(const char* name, std::initializer_list<int> notes, float step, Waveform wave,
                 float volume) {
  std::vector<SynthNote> seq;
  float at = 0;
  for (int n : notes) {
    float hz = SoundSynth::NoteHz(n);
    // Each note sounds for 1.6 steps and so overlaps the next by 0.6 of a step; with a step of
    // 0.06 s it lasts 0.096 s.
    seq.push_back({at, Tone(wave, hz, hz, step * 1.6f, volume)});
    at += step;
  }
  // By now `at` is one step past the last note's start, which leaves a full step of tail: four
  // notes at 0.06 s end at 0.276 s and the clip at 0.336 s.
  return SoundSynth::Sequence(name, seq, at + step * 1.6f);
}

// A loop of bass and lead over `bars` bars of four beats; lead notes of 99 are rests.
ClipRef Music(const char* name, const std::vector<int>& bass, const std::vector<int>& lead,
              float beat) {
  std::vector<SynthNote> seq;
  for (size_t i = 0; i < bass.size(); ++i) {
    float hz = SoundSynth::NoteHz(bass[i]);
    SynthTone t = Tone(Waveform::Triangle, hz, hz, beat * 0.9f, 0.35f);
    seq.push_back({static_cast<float>(i) * beat, t});
  }
  // The lead moves in half beats, so it needs two entries per bass entry to fill the loop: the
  // background has 16 bass and 32 lead entries, 6.72 s at 0.42 s a beat.
  const float half = beat / 2;
  for (size_t i = 0; i < lead.size(); ++i) {
    // A rest still uses up its slot, because start times come from the index.
    if (lead[i] == 99) continue;
    float hz = SoundSynth::NoteHz(lead[i]);
    SynthTone t = Tone(Waveform::Square, hz, hz, half * 0.85f, 0.12f);
    t.duty = 0.25f;
    seq.push_back({static_cast<float>(i) * half, t});
  }
  // Exactly the length of the bass line, so the loop closes on the beat.
  return SoundSynth::Sequence(name, seq, static_cast<float>(bass.size()) * beat);
}

// A new clip needs a field here, a line in MakeClips and a copy in InstallSounds.
struct Clips {
  ClipRef background, roadBonus, button, tapPlay, openBox, swipeMove, swipeUp, swipeDown, upSkis,
      collider, surprise, showMessage, rocket, cable, trampoline, brokenGlass, parReborn,
      parColSkis, bonusText, eatBonusBox, poStart, poNear, poFar, colliderDie;
};

// Each cycle takes half a second: a rise from 700 to 980 Hz, then a fall back. Each sweep starts
// at the pitch where the one before ended, so the wail has no jumps; three cycles make a 1.5 s
// clip.
ClipRef Siren(const char* name, int cycles, float volume) {
  std::vector<SynthNote> seq;
  for (int i = 0; i < cycles; ++i) {
    float at = static_cast<float>(i) * 0.5f;
    seq.push_back({at, Tone(Waveform::Saw, 700, 980, 0.25f, volume)});
    seq.push_back({at + 0.25f, Tone(Waveform::Saw, 980, 700, 0.25f, volume)});
  }
  return SoundSynth::Sequence(name, seq, static_cast<float>(cycles) * 0.5f);
}

Clips MakeClips() {
  Clips c;
  // Two four-bar loops in A minor; the bonus road's is quicker and brighter.
  c.background =
      Music("audioBackgrond",
            {-24, -24, -17, -17, -20, -20, -15, -15, -24, -24, -17, -17, -22, -22, -19, -19},
            {0, 3, 7, 3, 12, 7, 3, 7, 0, 3, 8,  3, 10, 8, 7, 99,
             0, 3, 7, 3, 12, 7, 3, 7, 5, 7, 10, 7, 3,  2, 0, 99},
            0.42f);
  c.roadBonus = Music("audioRoadBonus", {-21, -21, -14, -14, -19, -19, -12, -12},
                      {3, 7, 10, 15, 10, 7, 3, 7, 5, 8, 12, 17, 12, 8, 5, 99}, 0.3f);
  c.button = SoundSynth::Tone("audioButton", Tone(Waveform::Square, 880, 990, 0.06f, 0.35f));
  c.tapPlay = Arpeggio("audioTapPlay", {3, 7, 10, 15}, 0.06f, Waveform::Square, 0.3f);
  c.openBox = Arpeggio("audioOpenBox", {0, 4, 7, 12, 16, 19}, 0.07f, Waveform::Triangle, 0.5f);
  c.swipeMove = SoundSynth::Tone("audioSwipeMove",
                                 Noisy(Tone(Waveform::Sine, 500, 900, 0.12f, 0.35f), 0.6f, 11));
  c.swipeUp = SoundSynth::Tone("audioSwipeUp",
                               Noisy(Tone(Waveform::Sine, 300, 1200, 0.18f, 0.35f), 0.4f, 12));
  c.swipeDown = SoundSynth::Tone("audioSwipeDown",
                                 Noisy(Tone(Waveform::Sine, 900, 250, 0.18f, 0.35f), 0.4f, 13));
  c.upSkis = Arpeggio("audioUpSkis", {-5, 2, 7, 14}, 0.05f, Waveform::Saw, 0.3f);
  c.collider = SoundSynth::Tone("audioCollider",
                                Noisy(Tone(Waveform::Square, 160, 60, 0.25f, 0.6f), 0.7f, 14));
  c.surprise = Arpeggio("audioSurprise", {12, 7, 12, 19}, 0.09f, Waveform::Triangle, 0.45f);
  c.showMessage =
      SoundSynth::Tone("audioShowMessage", Tone(Waveform::Sine, 660, 1320, 0.15f, 0.4f));
  SynthTone rocket = Noisy(Tone(Waveform::Saw, 80, 400, 0.8f, 0.5f), 0.8f, 15);
  rocket.attack = 0.1f;
  c.rocket = SoundSynth::Tone("audioRocket", rocket);
  SynthTone cable = Tone(Waveform::Saw, 120, 180, 0.7f, 0.4f);
  cable.vibratoHz = 18;
  cable.vibratoDepth = 0.08f;
  c.cable = SoundSynth::Tone("audioCable", cable);
  c.trampoline = SoundSynth::Tone("audioTrapoline", Tone(Waveform::Sine, 150, 700, 0.35f, 0.6f));
  SynthTone glass = Tone(Waveform::Noise, 1, 1, 0.5f, 0.5f);
  glass.decay = 0.1f;
  glass.sustain = 0.25f;
  glass.seed = 16;
  c.brokenGlass = SoundSynth::Tone("audioBrokenGlass", glass);
  c.parReborn = Arpeggio("audioParReborn", {0, 7, 12, 19, 24}, 0.08f, Waveform::Sine, 0.45f);
  c.parColSkis = SoundSynth::Tone("audioParColSkis",
                                  Noisy(Tone(Waveform::Square, 300, 80, 0.4f, 0.5f), 0.5f, 17));
  c.bonusText = Arpeggio("audioBonusText", {7, 12, 16}, 0.1f, Waveform::Square, 0.3f);
  c.eatBonusBox = Arpeggio("audioEatBonusBox", {12, 16, 19, 24}, 0.045f, Waveform::Triangle, 0.5f);
  // The three sirens share their pitch and pace and differ only in cycles and volume, so "near"
  // and "far" are told apart by loudness alone, 0.35 against 0.15.
  c.poStart = Siren("audioPoStart", 3, 0.3f);
  c.poNear = Siren("audioPoNear", 2, 0.35f);
  c.poFar = Siren("audioPoFar", 2, 0.15f);
  // The crash: a heavy thud under a falling whine.
  c.colliderDie =
      SoundSynth::Sequence("audioColliderDie",
                           {{0, Noisy(Tone(Waveform::Square, 120, 40, 0.35f, 0.7f), 0.6f, 18)},
                            {0.05f, Tone(Waveform::Saw, 600, 150, 0.6f, 0.3f)}},
                           0.7f);
  return c;
}

}  // namespace

// The table is built on the first call and then searched in order for an exact, case-sensitive
// match. The caller gets a handle to the shared clip, not a new sound.
ClipRef PickupSound(const std::string& name) {
  static const std::vector<std::pair<std::string, ClipRef>> clips = {
      // A bright blip; lines of coins climb in pitch as they are taken.
      {"EatCoin", SoundSynth::Tone("EatCoin", Tone(Waveform::Square, 1320, 1760, 0.07f, 0.25f))},
      {"EatItem", Arpeggio("EatItem", {5, 9, 12, 17}, 0.04f, Waveform::Triangle, 0.45f)},
      {"PowerSneaker", SoundSynth::Tone("PowerSneaker",
                                        [] {
                                          // The lambda is called on the spot, so that vibrato can
                                          // be set on a tone inside the initialiser list.
                                          SynthTone t = Tone(Waveform::Sine, 220, 880, 0.3f, 0.5f);
                                          t.vibratoHz = 14;
                                          t.vibratoDepth = 0.12f;
                                          return t;
                                        }())},
      {"PowerMagnet", SoundSynth::Tone("PowerMagnet",
                                       [] {
                                         SynthTone t = Tone(Waveform::Saw, 180, 140, 0.45f, 0.35f);
                                         t.vibratoHz = 30;
                                         t.vibratoDepth = 0.05f;
                                         return t;
                                       }())},
  };
  for (const auto& [n, clip] : clips)
    if (n == name) return clip;
  return nullptr;
}

// The clip fields are overwritten but the sources are appended, so a second call on the same list
// would leave the clips as they are and add another kAudioPoolSize sources.
void InstallSounds(ListResourcesGame& assets, engine::GameObject& poolParent) {
  static const Clips clips = MakeClips();
  assets.audioBackgrond = clips.background;
  assets.audioRoadBonus = clips.roadBonus;
  assets.audioButton = clips.button;
  assets.audioTapPlay = clips.tapPlay;
  assets.audioOpenBox = clips.openBox;
  assets.audioSwipeMove = clips.swipeMove;
  assets.audioSwipeUp = clips.swipeUp;
  assets.audioSwipeDown = clips.swipeDown;
  assets.audioUpSkis = clips.upSkis;
  assets.audioCollider = clips.collider;
  assets.audioSurprise = clips.surprise;
  assets.audioShowMessage = clips.showMessage;
  assets.audioRocket = clips.rocket;
  assets.audioCable = clips.cable;
  assets.audioTrapoline = clips.trampoline;
  assets.audioBrokenGlass = clips.brokenGlass;
  assets.audioParReborn = clips.parReborn;
  assets.audioParColSkis = clips.parColSkis;
  assets.audioBonusText = clips.bonusText;
  assets.audioEatBonusBox = clips.eatBonusBox;
  assets.audioPoStart = clips.poStart;
  assets.audioPoNear = clips.poNear;
  assets.audioPoFar = clips.poFar;
  assets.audioColliderDie = clips.colliderDie;

  engine::GameObject* pool = poolParent.world().CreateObject("AudioPool", &poolParent);
  for (int i = 0; i < kAudioPoolSize; ++i) {
    engine::GameObject* o = pool->world().CreateObject("AudioSource" + std::to_string(i), pool);
    assets.audioSource.emplace_back(o->AddComponent<engine::AudioSource>());
  }
}

}  // namespace content
