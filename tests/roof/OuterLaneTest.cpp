// A swipe out of an outer lane in a real run: the track's side wall turns it into a side hit
// and a bounce-back into the lane, and the run goes on.
#include "GameFixture.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "roof/PageMainGame.h"

namespace {

class OuterLane : public testing_support::GameFixture {};

TEST_F(OuterLane, ASwipeOutOfAnOuterLaneBouncesBackInsteadOfEndingTheRun) {
  struct Case {
    const char* what;
    float dx;  // screen pixels of each swipe
    int lane;  // the outer lane it goes to first
  } cases[] = {{"left", -90, -1}, {"right", 90, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RelaunchGame();
    LoadMainScene();
    if (HasFatalFailure()) return;
    auto* page =
        world().Find("ContainMainGame/CamContent/MainCamera")->GetComponent<PageMainGame>();
    Modules::gameGuide = "NO";
    page->ClickPlayGame(true);
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    HeroController* hero = HeroController::Main();
    ASSERT_NE(hero, nullptr);
    // The chaser far behind, as a few seconds into a run: the stumble of the side hit costs a
    // step of it and no more.
    Modules::distanceEnemy = 2;

    Swipe({240, 400}, {240 + c.dx, 400});
    StepSeconds(0.5);
    ASSERT_EQ(hero->numberLaneOld, c.lane);
    Swipe({240, 400}, {240 + c.dx, 400});
    StepSeconds(1.5);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "the run goes on";
    EXPECT_EQ(Modules::distanceEnemy, 1) << "a stumble";
    EXPECT_EQ(hero->numberLaneNew, c.lane) << "back in the outer lane";
    EXPECT_NEAR(hero->transform().position().x, 5.0f * static_cast<float>(c.lane), 0.1f);
  }
}

}  // namespace
