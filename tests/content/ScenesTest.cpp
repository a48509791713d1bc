// The game's scenes end to end: the loading scene builds the pool behind its bar, then the main
// scene comes with the profile loaded and its page roots in place.
#include <set>
#include <string>

#include "GameFixture.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"
#include "floor/Modules.h"
#include "track/CreatePoolTerrains.h"

namespace {

using testing_support::GameFixture;

TEST_F(GameFixture, TheLoadingSceneFillsItsBarThenOpensTheMainScene) {
  content::RegisterScenes(world());
  world().LoadScene(content::kLoadingScene);
  engine::GameObject* barObject = world().Find("CanvasLoading/ImgProgress");
  ASSERT_NE(barObject, nullptr);
  auto* bar = barObject->GetComponent<engine::ui::Image>();

  StepSeconds(1.1, 0.02);
  float early = bar->fillAmount();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 1.0f);
  StepSeconds(0.2, 0.02);
  EXPECT_GT(bar->fillAmount(), early);  // it keeps filling

  // When the pool is complete the cover panel fades in over the screen, then the scene changes.
  engine::GameObject* cover = world().Find("CanvasLoading/EffectPanel");
  ASSERT_NE(cover, nullptr);
  for (int i = 0; i < 2000 && !cover->activeSelf(); ++i) StepFrames(1, 0.02);
  ASSERT_TRUE(cover->activeSelf());
  // The main scene is built behind the full bar: the load that ends the screen only starts it.
  EXPECT_TRUE(world().ScenePrepared(content::kMainScene));
  auto* coverImage = cover->GetComponent<engine::ui::Image>();
  StepFrames(2, 0.02);
  EXPECT_LT(coverImage->color().a, 0.3f);
  StepSeconds(0.7, 0.02);
  EXPECT_EQ(coverImage->color().a, 1.0f);
  EXPECT_EQ(world().sceneName(), content::kLoadingScene);

  for (int i = 0; i < 2000 && world().sceneName() != content::kMainScene; ++i) StepFrames(1, 0.02);
  ASSERT_EQ(world().sceneName(), content::kMainScene);
  StepFrames(2, 0.02);

  // What outlives the loading scene.
  engine::GameObject* pool = world().Find("PoolTerrains");
  ASSERT_NE(pool, nullptr);
  auto* blocks = pool->GetComponent<CreatePoolTerrains>();
  EXPECT_EQ(blocks->GetPercent(), 1.0f);
  EXPECT_EQ(static_cast<int>(pool->childCount()), blocks->totalObject);
  EXPECT_NE(world().Find("PoolOthers"), nullptr);
  EXPECT_NE(world().Find("ListCharacterUse"), nullptr);
  EXPECT_EQ(world().Find("CanvasLoading"), nullptr);

  // The main scene: the profile loaded, the page roots with their cameras.
  EXPECT_EQ(Modules::totalUseGame, 1);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_NE(world().Find("ContainMainGame/CamContent/MainCamera"), nullptr);
  for (const char* page : {"ContainHeroConstruct", "ContainAchievement", "ContainShopItem",
                           "ContainHighScore", "ContainOpenBox"}) {
    engine::GameObject* root = world().Find(page);
    ASSERT_NE(root, nullptr) << page;
    EXPECT_NE(root->Find("MainCamera"), nullptr) << page;
    EXPECT_FALSE(root->activeSelf()) << page;
  }
  EXPECT_EQ(Modules::listResources.get(), world().Find("ListResources"));
  EXPECT_EQ(world().time().targetFrameRate(), 60);

  // Every sound the game plays has a clip of its own, and the one-shot pool is filled.
  std::set<std::string> names;
  for (const ClipRef& clip :
       {Modules::audioBackgrond,   Modules::audioRoadBonus,   Modules::audioButton,
        Modules::audioTapPlay,     Modules::audioOpenBox,     Modules::audioSwipeMove,
        Modules::audioSwipeUp,     Modules::audioSwipeDown,   Modules::audioUpSkis,
        Modules::audioCollider,    Modules::audioSurprise,    Modules::audioShowMessage,
        Modules::audioRocket,      Modules::audioCable,       Modules::audioTrapoline,
        Modules::audioBrokenGlass, Modules::audioParReborn,   Modules::audioParColSkis,
        Modules::audioBonusText,   Modules::audioEatBonusBox, Modules::audioPoStart,
        Modules::audioPoNear,      Modules::audioPoFar,       Modules::audioColliderDie}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.03f) << clip->name();
    names.insert(clip->name());
  }
  EXPECT_EQ(names.size(), 24u);
  EXPECT_GT(Modules::audioBackgrond->length(), 5.0f);  // music, not an effect
  ASSERT_NE(Modules::audioSource, nullptr);
  EXPECT_EQ(static_cast<int>(Modules::audioSource->size()), content::kAudioPoolSize);
  EXPECT_TRUE(problems().empty()) << problems().front();
}

}  // namespace
