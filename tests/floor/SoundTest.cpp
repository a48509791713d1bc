// One-shot sounds through the pool, the rising pitch of coin lines, and the looping music.
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "floor/Modules.h"

namespace {

using testing_support::GameFixture;

class Sounds : public GameFixture {
 protected:
  Sounds() {
    clip = engine::AudioClip::Create("Beep", std::vector<float>(44100 * 2, 0.1f));  // 2 s
    for (int i = 0; i < 3; ++i)
      pool.emplace_back(world().CreateObject("Voice")->AddComponent<engine::AudioSource>());
    Modules::audioSource = &pool;
    StepSeconds(1.0);  // away from time 0, which counts as "no coin yet"
  }
  ~Sounds() override { Modules::audioSource = nullptr; }

  engine::AudioSource& Voice(int i) { return *pool[static_cast<size_t>(i)]; }
  int Playing() const {
    int n = 0;
    for (engine::AudioSource* s : pool) n += s->isPlaying() ? 1 : 0;
    return n;
  }

  ClipRef clip;
  std::vector<engine::Ref<engine::AudioSource>> pool;
};

TEST_F(Sounds, CoinLinesRiseInPitchAtMostTenTimesASecondAndStartAgainAfterAPause) {
  struct Step {
    double wait;  // seconds of game time before the pickup
    bool heard;   // a source started
    float pitch;  // the chain's pitch afterwards
  };
  const Step steps[] = {
      {0.0, true, 0.75f},  // the first coin starts the chain
      {0.2, true, 0.79f},   {0.2, true, 0.83f},
      {0.05, false, 0.83f},  // too soon after the last one: no sound, no step up
      {0.2, true, 0.87f},   {0.2, true, 0.91f},
      {0.2, true, 0.95f},   {0.2, true, 0.95f},  // the top of the scale holds
      {0.6, true, 0.75f},  // half a second of quiet starts again at the bottom
  };
  int heard = 0;
  for (const Step& s : steps) {
    if (s.wait > 0) StepSeconds(s.wait);
    for (engine::AudioSource* v : pool) v->Stop();  // count starts, not overlaps
    Modules::PlayAudioClipFree(clip, true);
    SCOPED_TRACE(heard);
    EXPECT_EQ(Playing(), s.heard ? 1 : 0);
    EXPECT_NEAR(Modules::pitchCoin, s.pitch, 1e-4);
    if (s.heard) {
      EXPECT_NEAR(Voice(0).pitch, s.pitch, 1e-4);
    }
    heard += s.heard;
  }
}

TEST_F(Sounds, TheFirstIdleSourcePlaysAndAFullPoolCutsOffItsFirstSource) {
  Modules::PlayAudioClipFree(clip, false);
  Modules::PlayAudioClipFree(clip, false);
  EXPECT_TRUE(Voice(0).isPlaying());
  EXPECT_TRUE(Voice(1).isPlaying());
  EXPECT_FALSE(Voice(2).isPlaying());
  EXPECT_EQ(Voice(1).pitch, 1.0f);

  Voice(0).Stop();
  Modules::PlayAudioClipFree(clip, false);
  EXPECT_TRUE(Voice(0).isPlaying());  // the freed source comes first again
  EXPECT_FALSE(Voice(2).isPlaying());

  Modules::PlayAudioClipFree(clip, false);  // fills the pool
  StepSeconds(0.5);
  Modules::PlayAudioClipFree(clip, false);  // everything busy: the first one restarts
  EXPECT_LT(Voice(0).time(), 0.1f);
  EXPECT_GT(Voice(1).time(), 0.4f);
}

TEST_F(Sounds, NothingPlaysWithoutAClipWithEffectsOffOrWithoutAPool) {
  Modules::PlayAudioClipFree(nullptr, false);
  Modules::volumeAction = 0;
  Modules::PlayAudioClipFree(clip, false);
  EXPECT_EQ(Playing(), 0);
  Modules::volumeAction = 1;

  std::vector<engine::Ref<engine::AudioSource>> empty;
  Modules::audioSource = &empty;
  Modules::PlayAudioClipFree(clip, true);
  Modules::audioSource = nullptr;
  Modules::PlayAudioClipFree(clip, true);
  EXPECT_EQ(Playing(), 0);
}

TEST_F(Sounds, MusicLoopsOnTheObjectsOwnSourceAndRunsSilentlyWhenSwitchedOff) {
  engine::GameObject* camera = world().CreateObject("MainCamera");
  Modules::volumeBackground = 0;
  Modules::PlayAudioClipLoop(clip, camera);
  auto* music = camera->GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->volume, 0.0f);

  StepSeconds(3.0);  // past the clip's length
  EXPECT_TRUE(music->isPlaying());
  Modules::volumeBackground = 1;
  Modules::PlayAudioClipLoop(clip, camera);  // switched on: the same source, now heard
  EXPECT_EQ(camera->GetComponents<engine::AudioSource>().size(), 1u);
  EXPECT_EQ(music->volume, 1.0f);
  EXPECT_EQ(Playing(), 0);  // music never takes a one-shot source
}

}  // namespace
