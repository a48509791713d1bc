// Audio sources headless and mixed, and the synthesiser.
#include "WorldFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"

namespace {

using engine::AudioSource;
using engine::SoundSynth;
using engine::SynthTone;
using testing_support::WorldFixture;

// Tests sound without a device: sources are timed by stepping the world, and the mixer writes into
// a plain buffer whose samples are inspected. HalfSecond supplies the 0.5 s tone from the
// synthesiser that both source tests play; the last test renders tones directly and compares their
// samples.
std::shared_ptr<const engine::AudioClip> HalfSecond() {
  SynthTone t;
  t.seconds = 0.5f;
  return SoundSynth::Tone("beep", t);
}

TEST_F(WorldFixture, AOneShotStopsAfterItsLengthOverPitchAndALoopKeepsPlaying) {
  struct Case {
    float pitch;
    double stopsAfter;
  } cases[] = {{1.0f, 0.5}, {2.0f, 0.25}, {0.5f, 1.0}};
  for (const Case& c : cases) {
    auto* s = world().CreateObject("S")->AddComponent<AudioSource>();
    s->clip = HalfSecond();
    s->pitch = c.pitch;
    s->Play();
    // Checks 0.05 s on either side of the end: at pitch 2 the sound must still play at 0.2 s and
    // be over at 0.3 s.
    StepSeconds(c.stopsAfter - 0.05, 0.01);
    EXPECT_TRUE(s->isPlaying()) << c.pitch;
    StepSeconds(0.1, 0.01);
    EXPECT_FALSE(s->isPlaying()) << c.pitch;
  }
  auto* music = world().CreateObject("Music")->AddComponent<AudioSource>();
  music->clip = HalfSecond();
  music->loop = true;
  music->Play();
  StepSeconds(3.0, 0.02);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->time(), 0.5f);
  // Sound plays on while the game is paused by a zero time scale.
  world().time().SetTimeScale(0);
  float before = music->time();
  // 0.1 s is less than the 0.5 s loop, so the time cannot have come round to the same value.
  StepFrames(5, 0.02);
  EXPECT_NE(music->time(), before);
}

TEST_F(WorldFixture, TheMixerAddsPlayingSourcesAndIsSilentOtherwise) {
  engine::AudioMixer& mixer = engine::AudioMixer::Of(world());
  // Filled with ones, so silence passes only if the mixer overwrites the buffer: 512 frames of two
  // samples.
  std::vector<float> out(512 * 2, 1.0f);
  mixer.Mix(out.data(), 512, 22050);
  for (float v : out) ASSERT_EQ(v, 0.0f);

  auto* s = world().CreateObject("S")->AddComponent<AudioSource>();
  s->clip = HalfSecond();
  s->volume = 0.5f;
  s->Play();
  mixer.Mix(out.data(), 512, 22050);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, 0.31f);  // tone volume 0.6 x source volume 0.5
  s->mute = true;
  mixer.Mix(out.data(), 512, 22050);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  s->gameObject().SetActive(false);
  // Deactivating the object takes its source out of the mixer, whereas muting only silenced it.
  EXPECT_EQ(mixer.sourceCount(), 0u);
}

TEST(SoundSynth, TheSameParametersGiveTheSameSamples) {
  SynthTone t;
  t.wave = engine::Waveform::Square;
  t.startHz = 300;
  t.endHz = 900;
  t.noise = 0.3f;
  t.seed = 7;
  std::vector<float> a = SoundSynth::Render(t), b = SoundSynth::Render(t);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), static_cast<size_t>(0.2f * SoundSynth::kSampleRate));
  // The seed alone changes the noise, and with it the samples.
  t.seed = 8;
  EXPECT_NE(SoundSynth::Render(t), a);
  for (float v : a) ASSERT_LE(std::fabs(v), 1.0f);
  // The envelope starts and ends silent.
  EXPECT_LT(std::fabs(a.front()), 0.05f);
  EXPECT_LT(std::fabs(a.back()), 0.05f);
  EXPECT_FLOAT_EQ(SoundSynth::NoteHz(12), 880.0f);
}

}  // namespace
