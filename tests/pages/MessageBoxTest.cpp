// The box convention: "TriOpen" on an activated box plays its sound and scales it in; "TriClose"
// scales it out and deactivates it at the end of the animation; it opens again the same way.
#include <vector>

#include "GameFixture.h"
#include "content/Controllers.h"
#include "engine/audio/AudioSource.h"
#include "floor/Modules.h"
#include "floor/SceneAnimation.h"
#include "pages/DeactiveMessageBox.h"

namespace {

using testing_support::GameFixture;

TEST_F(GameFixture, ABoxOpensWithItsSoundAndDeactivatesItselfWhenClosed) {
  std::vector<engine::Ref<engine::AudioSource>> pool{
      world().CreateObject("Voice")->AddComponent<engine::AudioSource>()};
  Modules::audioSource = &pool;
  Modules::audioShowMessage = engine::AudioClip::Create("Show", std::vector<float>(4410, 0.1f));

  engine::GameObject* box = world().CreateObject("RateBox");
  box->AddComponent<DeactiveMessageBox>();
  content::AddAnimator(*box, "MessageBox");
  box->SetActive(false);
  StepFrames(2);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pool[0]->Stop();
    box->SetActive(true);
    FireTrigger(*box, "TriOpen");
    StepFrames(1);
    EXPECT_TRUE(pool[0]->isPlaying());
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);

    FireTrigger(*box, "TriClose");
    StepSeconds(0.1);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_LT(box->transform().localScale().x, 1.0f);
    StepSeconds(0.2);
    EXPECT_FALSE(box->activeSelf());
  }
  Modules::audioSource = nullptr;
}

}  // namespace
