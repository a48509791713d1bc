// The bonus road from the hero's side: in through a sinking platform that drops him onto the
// road's way in, up behind the cover while the road is laid, down onto it, and out again
// through its reward box.
#include "ItemWorld.h"
#include "content/Controllers.h"
#include "content/ItemContent.h"
#include "engine/physics/Collider.h"
#include "track/BonusRoadDown.h"

namespace hero_test {
namespace {

class BonusRoadTrip : public ItemWorld {
 protected:
  // The hero in the centre lane on a sinking platform in a hole of the track, with the way into
  // the bonus road under it and the bonus cover on the screen.
  HeroController* OnThePlatform() {
    for (float x : {-11.25f, 11.25f}) Box("Side", {x, -0.5f, 0}, {17.5f, 1, 400});
    for (float z : {-104.0f, 104.0f}) Box("Lane", {0, -0.5f, z}, {5, 1, 200});
    platform = world().CreateObject("SinkingPlatform");
    GameObject* slab = Box("Slab", {0, -0.5f, 0}, {4.8f, 1, 8});
    slab->SetParent(platform, true);
    auto* down = slab->AddComponent<BonusRoadDown>();
    down->parentTran = platform;

    GameObject* way = world().CreateObject("RoadBonus");
    way->transform().SetPosition({0, -4, 0});
    auto* item = way->AddComponent<ItemInformation>();
    item->typeItem = TypeItems::roadBonus;
    way->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    content::BuildPickupModel(world(), *way, TypeItems::roadBonus);

    cover = world().CreateObject("PanelBGEffectBonus");
    content::AddAnimator(*cover, "BGEffectBonus");
    cover->SetActive(false);
    Modules::panelBGEffectBonus = cover;

    HeroController* hero = MakeHero();
    MakeCamera();
    StepFrames(1);
    RunScreen();
    Modules::poolOthers = world().CreateObject("PoolOthers");
    Modules::poolOthers->AddComponent<HighItemsController>();
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    hero->speedJumpBonus = 6;
    return hero;
  }

  GameObject* platform = nullptr;
  GameObject* cover = nullptr;
};

TEST_F(BonusRoadTrip, ThroughTheSinkingPlatformOntoTheBonusRoadAndOutThroughItsRewardBox) {
  HeroController* hero = OnThePlatform();
  GiveItemClips(*hero);
  hero->RunFunctionItem(TypeItems::magnet, 0, false);

  // The platform gives way and the hero falls onto the way in.
  ASSERT_GT(StepUntil([] { return Modules::useBonus; }, 300), 0);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  EXPECT_FALSE(Modules::useMagnet) << "the bonus road starts with no power-up";
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_TRUE(cover->activeSelf()) << "the cover closes over the screen for the change";

  // Up behind the cover, which hides the hero while the road is laid.
  ASSERT_GT(StepUntil([&] { return hero->hideMeshBonus; }, 400), 0);
  EXPECT_NEAR(HeroAt().y, hero->jumpBonusHeight, 0.01f);
  StepSeconds(1.0);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_NEAR(HeroAt().y, hero->jumpBonusHeight, 0.01f) << "held up until the road is ready";

  // The road is laid and turned: the hero comes down onto it and runs.
  Box("BonusRoad", {0, -0.5f, 0}, {5, 1, 40});
  Modules::startBonusRoad = true;
  StepFrames(2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_FALSE(hero->hideMeshBonus);
  ASSERT_GT(
      StepUntil([&] { return hero->statusHero == StatusHero::run && HeroAt().y < 0.1f; }, 400), 0);
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis) << "no hoverboard on the bonus road";

  // The reward box at its end pays and takes the hero out again.
  const int keys = Modules::totalKey, boards = Modules::totalSkis, heads = Modules::totalHeadStart,
            boosters = Modules::totalScoreBooster;
  GameObject* box = world().CreateObject("BoxBonus");
  box->transform().SetPosition(HeroAt() + Vector3{0, 1, 0});
  box->AddComponent<ItemInformation>()->typeItem = TypeItems::boxBonus;
  box->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  ASSERT_GT(StepUntil([] { return Modules::statusGame == StatusGame::bonusEffect; }, 30), 0);
  EXPECT_GT((Modules::totalKey - keys) + (Modules::totalSkis - boards) +
                (Modules::totalHeadStart - heads) + (Modules::totalScoreBooster - boosters),
            0);
  EXPECT_TRUE(hero->overBonusRoad);

  ASSERT_GT(StepUntil([] { return Modules::statusGame == StatusGame::play; }, 400), 0);
  EXPECT_FALSE(Modules::useBonus);
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_TRUE(Modules::runAffterDownBonus);
  EXPECT_FALSE(hero->overBonusRoad);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_NEAR(HeroAt().x, 0, 0.01f);
  EXPECT_NEAR(HeroAt().y, hero->jumpCableHeight, 0.5f) << "back above the normal track";
  EXPECT_TRUE(hero->checkFalling);
}

TEST_F(BonusRoadTrip, TheWayInStandsWhereverItsPlatformDoesButNotInTheTutorial) {
  struct Case {
    const char* name;
    StatusGame status;
    bool flight, tutorial, stands;
  } cases[] = {
      {"in the menu's start area", StatusGame::menu, false, false, true},
      {"while the hero takes off", StatusGame::start, false, false, true},
      {"during a jetpack flight", StatusGame::play, true, false, true},
      {"during a balloon ride", StatusGame::flyScene, false, false, true},
      {"in the tutorial", StatusGame::play, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    GameObject* way = world().CreateObject("RoadBonus");
    way->transform().SetPosition({0, -4, 10});  // within the start area
    way->AddComponent<ItemInformation>()->typeItem = TypeItems::roadBonus;
    Modules::statusGame = c.status;
    Modules::useRocket = c.flight;
    Modules::gameGuide = c.tutorial ? "YES" : "NO";
    way->GetComponent<ItemInformation>()->CallStart();
    EXPECT_EQ(way->activeSelf(), c.stands);
  }
}

}  // namespace
}  // namespace hero_test
