// The two number labels that come with the main page: the counting score of the result pages
// and the resume countdown.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "content/UiBuild.h"
#include "engine/ui/Text.h"
#include "floor/EffectUpScore.h"
#include "floor/UpdateCountTime.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// The frames last 0.02 s so that one frame is one step of the count. The test records text and
// font size after each frame and compares the whole history, so a skipped or doubled step shows up
// at its place.
TEST_F(GameFixture, TheScoreCountsUpInTwelveStepsWhileItSwellsToYellowAndBack) {
  GameObject* canvas = content::ui::Canvas(world(), "Canvas");
  engine::ui::Text* label =
      content::ui::Label(canvas, "Score", content::ui::Place::Fill(), "0", 20);
  auto* effect = label->gameObject().AddComponent<EffectUpScore>();
  StepFrames(1, 0.02);
  effect->StartEffect(1000);

  std::vector<std::string> shown;
  std::vector<int> sizes;
  for (int i = 0; i < 14; ++i) {
    StepFrames(1, 0.02);  // one physics step per frame
    shown.push_back(label->text());
    sizes.push_back(label->fontSize());
    if (i == 4) {  // at the top of the swell: yellow
      EXPECT_NEAR(label->color().g, effect->colorEffect.g, 1e-4);
      EXPECT_NEAR(label->color().b, effect->colorEffect.b, 1e-4);
    }
  }
  // The count rises by 100 a step, overshoots to 1100 on the eleventh and is set to the exact 1000
  // on the twelfth. The two extra frames prove that it then rests.
  const std::vector<std::string> counts = {"100", "200", "300",  "400",  "500",  "600",  "700",
                                           "800", "900", "1000", "1100", "1000", "1000", "1000"};
  EXPECT_EQ(shown, counts);
  const std::vector<int> swell = {21, 22, 23, 24, 25, 25, 24, 23, 22, 21, 20, 20, 20, 20};
  EXPECT_EQ(sizes, swell);
  EXPECT_FALSE(effect->mesEffect);
  EXPECT_EQ(label->color(), engine::Color::White());
}

TEST_F(GameFixture, TheResumeCountdownCountsToOneThenRunsTheGameAndGoes) {
  GameObject* box = world().CreateObject("MesCountTime");
  GameObject* canvas = content::ui::Canvas(world(), "Canvas", 0, box);
  engine::ui::Text* label =
      content::ui::Label(canvas, "Number", content::ui::Place::Fill(), "", 40);
  auto* count = label->gameObject().AddComponent<UpdateCountTime>();
  count->parentMe = box;
  count->myText = label;
  world().time().SetTimeScale(0);  // the pause box froze the game
  StepFrames(1);
  EXPECT_EQ(label->text(), "3");
  // The test calls the counting method itself, and the game must stay frozen while a number is
  // still showing.
  for (const char* next : {"2", "1"}) {
    count->UpdateValueCount();
    EXPECT_EQ(label->text(), next);
    EXPECT_EQ(world().time().timeScale(), 0.0f);
  }
  // The call made at "1" shows no zero: it restores the time scale and hides the box.
  count->UpdateValueCount();
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  EXPECT_FALSE(box->activeSelf());
  // The label's object goes at the end of a frame, so one is stepped before looking for it.
  StepFrames(1);
  EXPECT_EQ(canvas->Find("Number"), nullptr);
}

}  // namespace
