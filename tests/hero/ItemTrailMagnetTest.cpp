// The coin trail laid in the air during flights, the coin magnet and the sweep of the sneakers,
// and pulled coins when the run ends.
#include <map>
#include <set>

#include "ItemWorld.h"
#include "content/ItemContent.h"
#include "engine/physics/Collider.h"
#include "hero/MagnetController.h"
#include "hero/MoveToMagnet.h"
#include "track/TerrainController.h"

namespace hero_test {
namespace {

// Checks the trail and the coin pulls by running real physics steps and then reading positions,
// parents and counters. A flight flag in Modules makes the trail controller lay pooled coins far
// ahead, hung under a block that the test moves by hand, so the flag has to be set before the step
// that should see it. A magnet in reach of a coin attaches a MoveToMagnet to it, and that
// component takes the coin off its block, then either counts it or hands it back. Both halves
// share the static Modules state, above all statusGame and coinPlayer.
class CoinTrail : public ItemWorld {
 protected:
  // The running hero, a pool of trail coins and power-ups, and one live block that the test
  // moves as the track would.
  void SetUp() override {
    // Has to run first, because it creates trail_, whose object serves as the pool below.
    RunningWithItems();
    GameObject* pool = &trail_->gameObject();
    // Twenty coins for a trail of one coin each 5 units: the longer tests lay far more than that,
    // so they also exercise reuse of coins. Inactive coins are the free ones.
    for (int i = 0; i < 20; ++i) {
      GameObject* coin = content::BuildCoin(world(), pool, {}, true);
      coin->SetActive(false);
      trail_->listCoins.emplace_back(coin);
    }
    // One power-up of each kind, so the kind of an active item tells which choice the trail made.
    for (TypeItems kind : {TypeItems::magnet, TypeItems::jetpack, TypeItems::sneaker}) {
      GameObject* o = world().CreateObject("TrailItem", pool);
      auto* item = o->AddComponent<ItemInformation>();
      item->typeItem = kind;
      item->heightItem = true;
      o->SetActive(false);
      trail_->listItems.emplace_back(o);
    }
    auto* track = world().CreateObject("Track")->AddComponent<TerrainController>();
    // Disabled so that only MoveTrack shifts the block; the component is here for its
    // listShowTerrain, where the trail finds a block to hang coins on.
    track->SetEnabled(false);
    block = world().CreateObject("Block");
    track->listShowTerrain.emplace_back(block);
    StepFrames(1);
  }

  // A negative dz brings the block, and the coins under it, towards the hero.
  void MoveTrack(float dz) {
    engine::Vector3 p = block->transform().position();
    p.z += dz;
    block->transform().SetPosition(p);
  }

  // One physics step (a frame of 0.02 s), the track moving `dz` first.
  void Step(float dz) {
    // The move comes before the step, so the trail measures its gap to the last coin from this
    // step's position.
    MoveTrack(dz);
    StepFrames(1, 0.02);
  }

  // The tests ask for it only after a step with a flight flag on, when oldIndexCoins points at a
  // coin that was laid.
  GameObject* LastCoin() const {
    return trail_->listCoins[static_cast<size_t>(trail_->oldIndexCoins)].get();
  }

  GameObject* block = nullptr;
};

TEST_F(CoinTrail, TheFirstCoinOfAFlightLiesAheadInTheLaneAndTheNextComesFiveUnitsOn) {
  Modules::useRocket = true;
  Step(0);
  GameObject* first = LastCoin();
  ASSERT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform().position(), (Vector3{0, 27, 50}));
  EXPECT_EQ(first->parent(), block) << "it travels with the frontmost block";
  // After 4.9 units the gap is still short of five, so no coin is added; the next 0.1 completes it
  // and the second coin appears at the same z of 50.
  Step(-4.9f);
  EXPECT_EQ(LastCoin(), first);
  Step(-0.1f);
  GameObject* second = LastCoin();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->transform().position(), (Vector3{0, 27, 50}));
}

// Equal neighbouring x values are folded into runs, so each stretch becomes one entry of lane and
// coin count, and each crossing a run of a single coin.
TEST_F(CoinTrail, StretchesSwitchBetweenTheCentreAndASideLaneWithOneCoinHalfway) {
  Modules::useRocket = true;
  std::vector<float> xs;
  GameObject* last = nullptr;
  // At 2.5 units a step a coin comes every second step, so 90 coins need about 180 steps; the
  // bound of 400 only stops a trail that has stalled.
  for (int i = 0; i < 400 && xs.size() < 90; ++i) {
    Step(-2.5f);
    if (LastCoin() != last) {
      last = LastCoin();
      xs.push_back(last->transform().position().x);
    }
  }
  ASSERT_GE(xs.size(), 90u);
  std::vector<std::pair<float, int>> runs;  // lane x, coins
  for (float x : xs) {
    if (!runs.empty() && runs.back().first == x)
      runs.back().second += 1;
    else
      runs.push_back({x, 1});
  }
  ASSERT_GE(runs.size(), 5u);
  EXPECT_EQ(runs[0].first, 0);
  // The last run is left out because collecting stops at 90 coins, possibly in the middle of a
  // stretch. The first is checked for its lane only.
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    SCOPED_TRACE(i);
    const float x = runs[i].first;
    if (x == 2.5f || x == -2.5f) {
      EXPECT_EQ(runs[i].second, 1) << "one coin halfway";
      // From the centre to the side of its sign, or back.
      const float before = runs[i - 1].first, after = runs[i + 1].first;
      // With x = 2.5 the neighbours must be 0 and 5 in either order; with x = -2.5 they are 0 and
      // -5.
      EXPECT_TRUE((before == 0 && after == 2 * x) || (before == 2 * x && after == 0));
    } else {
      EXPECT_TRUE(x == 0 || x == 5 || x == -5);
      EXPECT_GE(runs[i].second, 13);
      EXPECT_LE(runs[i].second, 29);
    }
  }
}

TEST_F(CoinTrail, OnATrampolineTheEighthCoinBringsPowerUpsToTheTwoOtherLanes) {
  Modules::useJumper = true;
  int coins = 0;
  GameObject* last = nullptr;
  for (int i = 0; i < 40 && coins < 8; ++i) {
    Step(-2.5f);
    if (LastCoin() != last) {
      last = LastCoin();
      ++coins;
      // Through the seventh coin no power-up may be out, which pins the placement to the eighth.
      if (coins < 8) {
        for (const ObjectRef& o : trail_->listItems) EXPECT_FALSE(o->activeSelf());
      }
    }
  }
  ASSERT_EQ(coins, 8);
  std::set<float> lanes;
  for (const ObjectRef& o : trail_->listItems)
    if (o->activeSelf()) {
      lanes.insert(o->transform().position().x);
      EXPECT_FLOAT_EQ(o->transform().position().y, 27);
      EXPECT_FLOAT_EQ(o->transform().position().z, 50);
    }
  // A set drops repeats, so two power-ups in the same lane would fail here.
  EXPECT_EQ(lanes, (std::set<float>{-5, 5})) << "the lanes beside the trail's centre lane";
}

TEST_F(CoinTrail, WithoutAFlightThePowerUpsOfTheTrailLeaveOutFlights) {
  // Draws k = 0 or 1 in the middle of every stretch with the chance raised to always.
  trail_->percentItems = 100;
  Modules::useRocket = true;
  std::map<TypeItems, int> placed;
  // 800 steps move the track 2000 units, about 400 coins and so more than a dozen stretches,
  // enough draws for a jetpack to turn up if it were allowed.
  for (int i = 0; i < 800; ++i) {
    Step(-2.5f);
    for (const ObjectRef& o : trail_->listItems)
      if (o->activeSelf() && o->transform().position().z >= 49)
        placed[o->GetComponent<ItemInformation>()->typeItem] += 1;
  }
  EXPECT_GT(placed[TypeItems::magnet] + placed[TypeItems::sneaker], 0);
  // Indexing the map gives 0 for a kind that was never placed.
  EXPECT_EQ(placed[TypeItems::jetpack], 0);
}

TEST_F(CoinTrail, TheFirstStepWithoutAFlightClearsTheTrail) {
  Modules::useCable = true;
  for (int i = 0; i < 12; ++i) Step(-2.5f);
  // Guards the test: without several coins out, the clearing below would prove nothing.
  ASSERT_GT(std::count_if(trail_->listCoins.begin(), trail_->listCoins.end(),
                          [](const ObjectRef& c) { return c->activeSelf(); }),
            1);
  Modules::useCable = false;
  // The track stands still, so the coins vanish because of the flag and not because they passed
  // the hero.
  Step(0);
  for (const ObjectRef& c : trail_->listCoins) EXPECT_FALSE(c->activeSelf());
  EXPECT_TRUE(trail_->lockAllItem);
}

TEST_F(CoinTrail, ACoinOnItsWayToTheMagnetAsTheFlightEndsGoesBackToItsBlockUncounted) {
  Modules::useCable = true;
  for (int i = 0; i < 12; ++i) Step(-2.5f);
  GameObject* coin = LastCoin();
  ASSERT_TRUE(coin->activeSelf());
  GameObject* magnet = world().CreateObject("Magnet");
  magnet->transform().SetPosition({0, 1, -50});  // far: the coin is still on its way
  coin->AddComponent<MoveToMagnet>()->myMagnet = magnet;
  // The pull needs one step with the flight still on to take the coin off its block; only then
  // does the end of the flight meet a coin in mid-air.
  Step(0);
  ASSERT_EQ(coin->parent(), nullptr) << "on its way, it left the block";
  Modules::useCable = false;
  Step(0);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(coin->parent(), block);
  EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr) << "no pull waits for the next flight";
  EXPECT_EQ(Modules::coinPlayer, 0);
}

class Magnets : public ItemWorld {
 protected:
  GameObject* VisibleCoin(Vector3 at, GameObject* parent) {
    GameObject* coin = content::BuildCoin(world(), parent, at, false);
    return coin;
  }
  // A magnet reaching 10 units (the game's magnets take their reach from items.json).
  static MagnetController* AddMagnet(GameObject& holder) {
    auto* magnet = holder.AddComponent<MagnetController>();
    magnet->radiusMagnet = 10;
    magnet->speedMove = 0.1f;
    magnet->radiusEnd = 0.1f;
    return magnet;
  }
};

TEST_F(Magnets, AVisibleCoinNineUnitsAwayFliesToTheMagnetAndCountsOnce) {
  RunningWithItems();
  GameObject* holder = world().CreateObject("Magnet");
  holder->transform().SetPosition({0, 1, 0});
  AddMagnet(*holder);
  GameObject* block = world().CreateObject("Block");
  GameObject* coin = VisibleCoin({0, 1, 9}, block);
  // Nearer than the other coin, so its distance cannot be the reason it is left alone.
  GameObject* hidden = VisibleCoin({0, 1, 8}, block);
  hidden->GetChild(0)->SetActive(false);
  StepFrames(6, 0.02);  // past the first search
  auto* pull = coin->GetComponent<MoveToMagnet>();
  ASSERT_NE(pull, nullptr);
  EXPECT_EQ(hidden->GetComponent<MoveToMagnet>(), nullptr) << "a coin not yet in view stays";
  EXPECT_EQ(coin->parent(), nullptr) << "it leaves the track";
  EXPECT_FALSE(coin->GetComponent<engine::Collider>()->enabled());
  // Measured once the pull is under way, so the step on which the search found the coin does not
  // matter: ten steps of 0.1 make 1.0.
  const float z = coin->transform().position().z;
  StepFrames(10, 0.02);
  EXPECT_NEAR(z - coin->transform().position().z, 1.0f, 0.01f) << "0.1 a physics step";
  EXPECT_EQ(Modules::coinPlayer, 0);
  // Another 100 steps cover up to 10 units, more than is left of the original 9.
  StepSeconds(2.0, 0.02);
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_EQ(Modules::textCoinPlay->text(), "1");
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(coin->parent(), block) << "back on its block";
  EXPECT_TRUE(coin->GetComponent<engine::Collider>()->enabled());
  EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr);
}

TEST_F(Magnets, CoinsFlyingWhenTheRunEndsGoBackUncounted) {
  RunningWithItems();
  GameObject* holder = world().CreateObject("Magnet");
  holder->transform().SetPosition({0, 1, 0});
  AddMagnet(*holder);
  GameObject* block = world().CreateObject("Block");
  std::vector<GameObject*> coins;
  for (float z : {5.0f, 7.0f, 9.0f}) coins.push_back(VisibleCoin({0, 1, z}, block));
  // Eight steps move a coin 0.8 units at most, so even the one at 5 is still flying when the run
  // ends.
  StepFrames(8, 0.02);
  for (GameObject* c : coins) ASSERT_NE(c->GetComponent<MoveToMagnet>(), nullptr);
  Modules::statusGame = StatusGame::over;
  StepFrames(2, 0.02);
  for (GameObject* c : coins) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->parent(), block);
    EXPECT_EQ(c->GetComponent<MoveToMagnet>(), nullptr);
  }
  EXPECT_EQ(Modules::coinPlayer, 0);
}

TEST_F(Magnets, TheSweepTakesOnlyCoinsJustPassedBelowTheHeroInHisLane) {
  struct Case {
    const char* name;
    TypeMagnet type;
    bool magnetOn, sneakersOn;
    Vector3 offset;  // of the coin from the hero
    bool pulled;
  } cases[] = {
      {"below and behind in the lane", TypeMagnet::sneaker, false, false, {0.3f, -1, -0.5f}, true},
      {"too far to the side", TypeMagnet::sneaker, false, false, {0.6f, -1, -0.5f}, false},
      {"level with the hero", TypeMagnet::sneaker, false, false, {0.3f, 0, -0.5f}, false},
      {"above the hero", TypeMagnet::sneaker, false, false, {0.3f, 1, -0.5f}, false},
      {"still ahead", TypeMagnet::sneaker, false, false, {0.3f, -1, 0.5f}, false},
      {"the magnet pulls instead", TypeMagnet::sneaker, true, false, {0.3f, -1, -0.5f}, false},
      {"the board sweeps too", TypeMagnet::hoverboard, false, false, {0.3f, -1, -0.5f}, true},
      {"the sneakers sweep instead", TypeMagnet::hoverboard, false, true, {0.3f, -1, -0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = RunningWithItems();
    auto* sweep = AddMagnet(hero->gameObject());
    sweep->typeMagnet = c.type;
    // The offsets are all under 1.3 units long, well inside the reach, so a refused coin is
    // refused for its direction or for the flags.
    sweep->radiusMagnet = 3;
    Modules::useMagnet = c.magnetOn;
    Modules::usePower = c.sneakersOn;
    GameObject* coin = VisibleCoin(HeroAt() + c.offset, world().CreateObject("Block"));
    // Seven steps cover at most 0.7 of the roughly 1.16 units to a swept coin, so its MoveToMagnet
    // is still attached when checked.
    StepFrames(7, 0.02);
    EXPECT_EQ(coin->GetComponent<MoveToMagnet>() != nullptr, c.pulled);
  }
}

}  // namespace
}  // namespace hero_test
