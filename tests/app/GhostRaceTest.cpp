// A ghost race headless: a recorded run of the bot is raced by the bot again. The run starts on
// the recorded seed, the ghost runs its path beside the player without touching anything, and it
// ends with the recorded run's score while the player plays on.
#include <gtest/gtest.h>

#include <filesystem>

#include "AutoPlayer.h"
#include "GameSetup.h"
#include "ScratchWorld.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"
#include "roof/GhostRace.h"
#include "roof/PageMainGame.h"
#include "roof/RunRecorder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ScratchWorld;

constexpr double kFrame = 1.0 / 60.0;

TEST(GhostRace, TheGhostEndsWithTheRecordedScoreWhileThePlayerPlaysOn) {
  RunReplay recorded;
  {
    ScratchWorld a("ghost-record", 5);
    app::AutoPlayer bot(*a.world, false, 3);
    for (int f = 0; f < 20000 && bot.runs().empty(); ++f) {
      bot.Act();
      a.world->Step(kFrame);
      bot.Observe();
    }
    ASSERT_EQ(bot.runs().size(), 1u);
    const RunReplay* last = RunRecorder::Of(*a.world).last();
    ASSERT_TRUE(last);
    recorded = *last;
  }
  ASSERT_GT(recorded.ghost.size(), 10u);

  ScratchWorld b("ghost-race", 99);
  engine::World& w = *b.world;
  for (int f = 0; f < 20000 && !(PageMainGame::Main() && Modules::statusGame == StatusGame::menu &&
                                 PageMainGame::Main()->containUIMenu->activeInHierarchy());
       ++f)
    w.Step(kFrame);
  for (int f = 0; f < 60; ++f) w.Step(kFrame);  // the menu's first moments: the page started
  Modules::gameGuide = "NO";
  Roof().RaceGhost(recorded);
  GhostRace* race = GhostRace::Current();
  ASSERT_TRUE(race);
  ASSERT_TRUE(race->ghostModel);
  for (engine::Collider* c : race->ghostModel->GetComponentsInChildren<engine::Collider>(true))
    EXPECT_FALSE(c->enabled()) << "the ghost touches nothing";
  EXPECT_EQ(w.random().state(), recorded.randomState) << "the race starts on the recorded seed";

  // The player outlasts the ghost: it dodges for a minute and revives while its keys last.
  Modules::totalKey = 1000;
  app::AutoPlayer player(w, true, 60);
  int framesAfterGhost = 0;
  for (int f = 0; f < 30000 && framesAfterGhost < 120 && player.runs().empty(); ++f) {
    player.Act();
    w.Step(kFrame);
    player.Observe();
    ASSERT_EQ(GhostRace::Current(), race);
    if (race->ghostEnded()) ++framesAfterGhost;
  }
  ASSERT_TRUE(race->ghostEnded());
  EXPECT_EQ(race->ghostScore(), recorded.end.score);
  EXPECT_TRUE(player.runs().empty()) << "the player plays on";
  EXPECT_GT(Modules::scorePlayer, 0.0f);
  EXPECT_FLOAT_EQ(race->ghostDistance(), recorded.ghost.back().distance / 100.0f);
  ASSERT_TRUE(race->gapLabel);
  EXPECT_TRUE(race->gapLabel->gameObject().activeInHierarchy());
  EXPECT_NE(race->gapLabel->text().find(" m"), std::string::npos) << race->gapLabel->text();
}

}  // namespace
