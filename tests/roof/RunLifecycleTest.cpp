// The run lifecycle of the game state: reset, revive costs, game-over routing, and the shared
// scene utilities.
#include "GameFixture.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "hero/ItemInformation.h"
#include "online/PageAchievement.h"
#include "pages/PageHighScore.h"
#include "pages/PageOpenMysteryBox.h"
#include "track/BarrierController.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// Gives the tests page objects to route between. The state under test sits in the static members
// of Modules, so a test sets the fields it depends on and puts its own objects into the Modules
// handles before calling the code.
class RunLifecycle : public GameFixture {
 protected:
  // A page root with its "MainCamera" child carrying the page's controller.
  template <class Page>
  GameObject* MakePage(const std::string& name) {
    // The controller is added while the root is still active, and the root is hidden only
    // afterwards. A page found active later was therefore opened by the code under test.
    GameObject* root = world().CreateObject(name);
    world().CreateObject("MainCamera", root)->AddComponent<Page>();
    root->SetActive(false);
    return root;
  }
  void MakePages() {
    // The main game is a bare object and stays active, unlike the pages below, so that a game over
    // can be seen hiding it.
    Modules::containMainGame = world().CreateObject("ContainMainGame");
    Modules::containHighScore = MakePage<PageHighScore>("ContainHighScore");
    Modules::containOpenBox = MakePage<PageOpenMysteryBox>("ContainOpenBox");
    Modules::containAchievement = MakePage<PageAchievement>("ContainAchievement");
  }
};

TEST_F(RunLifecycle, RevivesCostOneTwoFourEightKeysAndAreRefusedWhenShort) {
  // Seven keys pay for exactly three revives: 7 - 1 = 6, 6 - 2 = 4, 4 - 4 = 0. The fourth would
  // cost 8 and finds 0 keys.
  Modules::totalKey = 7;
  Modules::statusGame = StatusGame::over;
  struct Step {
    bool revived;
    int keysLeft;
  } steps[] = {{true, 6}, {true, 4}, {true, 0}, {false, 0}};
  for (const Step& s : steps) {
    bool ok = Modules::HandleReborn();
    EXPECT_EQ(ok, s.revived);
    EXPECT_EQ(Modules::totalKey, s.keysLeft);
    if (ok) {
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      EXPECT_EQ(Modules::distanceEnemy, 2);
      // A revive sets the status to play, so it is put back to over for the next step to start
      // from a finished run again.
      Modules::statusGame = StatusGame::over;
    }
  }
  // Only the three paid revives are counted; the refused fourth one leaves the count, and so the
  // next price, alone.
  EXPECT_EQ(Modules::timeSaveMe, 3);
  // The refusal changed nothing and the paid keys were saved.
  RelaunchGame();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalKey, 0);
}

TEST_F(RunLifecycle, AReviveClearsPowerUpsAndTheHeroRunsAgain) {
  GameObject* hero = world().CreateObject("Hero");
  auto* controller = hero->AddComponent<HeroController>();
  // The hero starts out fallen, so that finding him running at the end proves the revive reached
  // his controller through mainCharacter.
  controller->statusHero = StatusHero::fall;
  Modules::mainCharacter = hero;
  // One key is exactly the price of the first revive.
  Modules::totalKey = 1;
  Modules::useMagnet = Modules::useRocket = true;
  Modules::speedAddMoreUse = 2.0f;
  ASSERT_TRUE(Modules::HandleReborn());
  EXPECT_FALSE(Modules::useMagnet || Modules::useRocket);
  EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_EQ(controller->statusHero, StatusHero::run);
}

TEST_F(RunLifecycle, AReviveClearsTheAreaButKeepsTheTrackMarkers) {
  GameObject* hero = world().CreateObject("Hero");
  hero->AddComponent<HeroController>();
  Modules::mainCharacter = hero;
  Modules::totalKey = 1;
  // Makes a unit-sized collider at a place. Barriers are made solid and items are made triggers,
  // so the clearing meets both sorts.
  auto box = [&](const std::string& name, engine::Vector3 at, bool trigger) {
    GameObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize({1, 1, 1});
    c->SetTrigger(trigger);
    return o;
  };
  auto item = [&](const std::string& name, TypeItems kind, engine::Vector3 at) {
    GameObject* o = box(name, at, true);
    o->AddComponent<ItemInformation>()->typeItem = kind;
    return o;
  };
  // A barrier names its group through parentBarrier, and it is the group that the revive switches
  // off. The check below therefore looks at the group and not at the barrier itself.
  GameObject* group = world().CreateObject("BarrierGroup");
  group->AddComponent<BarrierController>();
  GameObject* barrier = box("Barrier", {0, 0, 20}, false);
  barrier->AddComponent<BarrierInformation>()->parentBarrier = group;
  GameObject* keptGroup = world().CreateObject("KeptGroup");
  GameObject* kept = box("Kept", {5, 0, 30}, false);
  auto* keptInfo = kept->AddComponent<BarrierInformation>();
  keptInfo->parentBarrier = keptGroup;
  // This flag must spare the group although the barrier stands at z = 30, well within the cleared
  // distance of 78.
  keptInfo->neverDestroy = true;
  GameObject* coin = item("Coin", TypeItems::coin, {-5, 1, 10});
  // The gate at 40 and the tunnel at 45 are also within reach, as the coin at 10 is, so only their
  // item kind can save them. The far coin has the kind that is cleared and is saved by distance
  // alone.
  GameObject* gate = item("Gate", TypeItems::nextGate, {0, 0, 40});
  GameObject* tunnel = item("Tunnel", TypeItems::startTunner, {0, 0, 45});
  GameObject* farCoin = item("FarCoin", TypeItems::coin, {0, 0, 200});  // beyond 100 x 0.78

  ASSERT_TRUE(Modules::HandleReborn());
  EXPECT_FALSE(group->activeSelf());
  EXPECT_TRUE(keptGroup->activeSelf());
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_TRUE(gate->activeSelf());
  EXPECT_TRUE(tunnel->activeSelf());
  EXPECT_TRUE(farCoin->activeSelf());
}

TEST_F(RunLifecycle, GameOverGoesToTheRightPage) {
  struct Case {
    float score;
    int boxes;
    const char* page;
  } cases[] = {
      {150, 0, "ContainHighScore"},
      {150, 2, "ContainHighScore"},  // a new best goes to the high score first
      {100, 1, "ContainOpenBox"},    // equal to the best: not a new best
      {100, 0, "ContainAchievement"},
      {50, 0, "ContainAchievement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Modules outlives a case, so its state is reset before the new pages are registered; flags
    // such as showScorePlay would otherwise carry over from the previous case.
    Modules::ResetToInitial();
    MakePages();
    // The best score is 100 in each case, so 150 beats it, 100 only equals it and 50 falls short.
    // The coins of the run are added to the saved ones: 25 + 10 = 35.
    Modules::totalScore = 100;
    Modules::scorePlayer = c.score;
    Modules::totalMysteryBox = c.boxes;
    Modules::coinPlayer = 25;
    Modules::totalCoin = 10;
    Modules::HandleGameOver();
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    // Comparing each page's state with its name also proves that the other two pages stayed
    // closed.
    for (GameObject* page : {Modules::containHighScore.get(), Modules::containOpenBox.get(),
                             Modules::containAchievement.get()})
      EXPECT_EQ(page->activeSelf(), page->name() == c.page) << page->name();
    EXPECT_EQ(Modules::totalCoin, 35);
    // The run's figures wait for the page that shows them; the leaderboard page takes them
    // (and clears the flag) as it opens.
    EXPECT_EQ(Modules::showScorePlay, std::string(c.page) != "ContainAchievement");
    EXPECT_EQ(Modules::totalScore, std::max(100.0f, c.score));
    // The next case creates pages with the same names, so everything is destroyed here and one
    // frame is stepped for the removal to be carried out.
    for (const auto& r : world().roots()) world().Destroy(r.get());
    StepFrames(1);
  }
}

TEST_F(RunLifecycle, ResetPutsTheRunBackToTheMenu) {
  GameObject* guide = world().CreateObject("PanelGameGuide");
  GameObject* text = world().CreateObject("TextGuide", guide);
  auto* label = text->AddComponent<engine::ui::Text>();
  world().CreateObject("ArrowGuide", guide)->transform().SetLocalEulerAngles({0, 0, 90});
  // The text starts hidden and the arrow turned, as if the tutorial had moved on, so the reset has
  // something to restore.
  text->SetActive(false);
  Modules::panelGameGuide = guide;
  GameObject* items = world().CreateObject("ContainMesItems");
  world().CreateObject("Bar", items);
  Modules::containMesItems = items;
  GameObject* crack = world().CreateObject("Crack");
  Modules::panelCrackGlass = crack;

  // These fields get values that differ from those expected after the reset, so that none of the
  // checks below can pass without it.
  Modules::statusGame = StatusGame::over;
  Modules::coinPlayer = 40;
  Modules::xPointPlayer = 3;
  Modules::useSkis = true;
  Modules::distanceEnemy = 0;
  Modules::pitchCoin = 0.8f;
  Modules::ResetGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_EQ(Modules::xPointPlayer, 1);
  EXPECT_FALSE(Modules::useSkis);
  // A reset leaves the chaser at distance 1, while a revive sets it to 2.
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::pitchCoin, 0.95f);
  EXPECT_FALSE(crack->activeSelf());
  EXPECT_TRUE(text->activeSelf());
  EXPECT_EQ(label->text(), "Swipe left");
  // The children are counted only after a frame, when objects marked for destruction are gone.
  StepFrames(1);
  EXPECT_EQ(items->childCount(), 0u);

  // With the tutorial done, its panel is left alone.
  Modules::gameGuide = "NO";
  // Hidden by hand again, so that a reset which still touched the panel would show it and fail the
  // check.
  text->SetActive(false);
  Modules::ResetGame();
  EXPECT_FALSE(text->activeSelf());
}

TEST_F(RunLifecycle, SceneUtilities) {
  // Two objects share the name "Target": one under "Early" and one directly under the root.
  // Finding the deeper one shows that the search goes down each branch before moving to the next
  // sibling; a search level by level would return the other.
  GameObject* root = world().CreateObject("Root");
  GameObject* early = world().CreateObject("Early", root);
  GameObject* grandchild = world().CreateObject("Target", early);
  world().CreateObject("Target", root);
  EXPECT_EQ(Modules::GetChildGameObject(root, "Target"), grandchild);
  EXPECT_EQ(Modules::GetChildGameObject(root, "Missing"), nullptr);
  EXPECT_EQ(Modules::GetChildGameObject(nullptr, "Target"), nullptr);

  // SetLayer takes a layer by name, so the name must be defined first. The last argument decides
  // whether the descendants follow; without it the grandchild stays on layer 0.
  engine::Layers::Define(9, "PXR-Night");
  Modules::SetLayer(root, "PXR-Night", false);
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(grandchild->layer(), 0);
  Modules::SetLayer(root, "PXR-Night", true);
  EXPECT_EQ(grandchild->layer(), 9);

  // Seconds to physics steps, truncated.
  EXPECT_EQ(Modules::SecondsToTimePerFrame(3), 150);
  EXPECT_EQ(Modules::SecondsToTimePerFrame(0), 0);

  // The floating "+N" label goes under its parent at a local place and away after its time.
  GameObject* effect = world().CreateTemplate("EffectAddPoint");
  // The number is written into a child with this name, so the template needs it.
  world().CreateObject("TextXPoint", effect)->AddComponent<engine::ui::Text>();
  Modules::panelEffectAddPoint = effect;
  GameObject* parent = world().CreateObject("Parent");
  // The parent stands away from the origin so that local and world places differ: local (1, 2, 0)
  // is x = 101 in the world.
  parent->transform().SetPosition({100, 0, 0});
  Modules::ShowPanelEffectAddPoint(5, {1, 2, 0}, parent, 0.5f);
  ASSERT_EQ(parent->childCount(), 1u);
  GameObject* shown = parent->GetChild(0);
  EXPECT_EQ(shown->transform().localPosition(), (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(shown->Find("TextXPoint")->GetComponent<engine::ui::Text>()->text(), "+5");
  // A little longer than the 0.5 seconds the label was given.
  StepSeconds(0.6);
  EXPECT_EQ(parent->childCount(), 0u);
}

}  // namespace
