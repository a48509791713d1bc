// Ten simulated minutes of running on the game's own track: blocks are laid and retired the
// whole time, and after loading not a single object is made or destroyed.
#include "GameFixture.h"
#include "content/TrackContent.h"
#include "floor/Modules.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

TEST_F(GameFixture, TenMinutesOfTrackCreateAndDestroyNothingAfterLoading) {
  Modules::gameGuide = "NO";
  GameObject* poolObject = world().CreateObject("PoolTerrains");
  content::ConfigureBlockPool(world(), *poolObject);
  Modules::poolTerrains = poolObject;
  auto* pool = poolObject->GetComponent<CreatePoolTerrains>();
  pool->CallStart();
  StepFrames(pool->totalObject + 2, 0.02);
  ASSERT_EQ(pool->GetPercent(), 1.0f);

  auto* track = world().CreateObject("MainCamera")->AddComponent<TerrainController>();
  content::ConfigureTrackController(*track);
  StepFrames(1, 0.02);
  track->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  StepFrames(60, 1.0 / 30);  // the first staged restarts and item starts settle
  const size_t objects = engine::Object::LiveCount();

  int retired = 0;
  std::vector<int> scenes;
  const GameObject* first = track->listShowTerrain.front().get();
  const double frame = 1.0 / 30;
  for (int f = 0; f < static_cast<int>(600 / frame); ++f) {
    StepFrames(1, frame);
    ASSERT_FALSE(track->listShowTerrain.empty());
    if (track->listShowTerrain.front().get() != first) {
      ++retired;
      first = track->listShowTerrain.front().get();
    }
    // Now and then the scenery changes, as after a balloon ride.
    if (f % 4500 == 4499) {
      track->SetNewScene(-1);
      scenes.push_back(track->indexScenesNow);
      first = track->listShowTerrain.front().get();
    }
  }
  EXPECT_EQ(engine::Object::LiveCount(), objects);
  EXPECT_GT(retired, 300);
  EXPECT_EQ(track->listShowTerrain.size(), static_cast<size_t>(track->maxShowTerrainFront));
  EXPECT_GT(Modules::speedGame, 0.9f);
  EXPECT_GT(Modules::scorePlayer, 10000);
  EXPECT_EQ(scenes.size(), 4u);
  // The blocks lie end to end.
  for (size_t i = 1; i < track->listShowTerrain.size(); ++i) {
    const GameObject* a = track->listShowTerrain[i - 1].get();
    const GameObject* b = track->listShowTerrain[i].get();
    const float gap = b->transform().position().z - a->transform().position().z;
    EXPECT_NEAR(gap,
                0.5f * (a->GetComponent<TerrainInformation>()->lengthTerrain +
                        b->GetComponent<TerrainInformation>()->lengthTerrain),
                1e-2);
  }
}

}  // namespace
