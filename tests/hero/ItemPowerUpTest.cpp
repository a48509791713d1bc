// Power-ups: durations by upgrade level, a power-up taken again, the multiplier's step, the
// hoverboard's boarding and its refusals, flights that end each other, the bonus road's entry,
// its reward box, the lane a flight starts from, and what a crash and a revive leave.
#include <set>

#include "ItemWorld.h"
#include "engine/ui/Text.h"

namespace hero_test {
namespace {

// Runs items on the hero and checks the three things a timed power-up leaves behind: its flag in
// Modules, its model on the hero and its panel. RunFunctionItem takes the kind, the x of the item
// touched, from which a flight gets its lane, and whether the item is bought for use at once.
// Flags change within the call, models are gone a frame later, and a panel that is closed takes
// 0.3 seconds before it disappears and ends its power-up. The state in Modules is shared by
// everything here, so tables that run several power-ups start each case with Fresh.
class PowerUps : public ItemWorld {};

// An unset label reads as empty, so a missing label fails the comparison instead of crashing the
// test.
std::string TextOf(const TextRef& label) {
  return label ? label->text() : std::string();
}

TEST_F(PowerUps, DurationsGrowThreeSecondsPerUpgradeLevelAndAreDrawnInWholeSeconds) {
  struct Case {
    TypeItems kind;
    // Points at the upgrade counter that this kind must read, so a case can set it without a
    // switch over kinds.
    int* level;
    int value;
    float first, second;
  } cases[] = {
      {TypeItems::sneaker, &Modules::levelUpgradePower, 0, 5, 10},
      {TypeItems::sneaker, &Modules::levelUpgradePower, 10, 35, 40},
      {TypeItems::magnet, &Modules::levelUpgradeMagnet, 0, 5, 10},
      {TypeItems::magnet, &Modules::levelUpgradeMagnet, 10, 35, 40},
      {TypeItems::jetpack, &Modules::levelUpgradeRocket, 0, 5, 10},
      {TypeItems::jetpack, &Modules::levelUpgradeRocket, 10, 35, 40},
      {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 0, 5, 10},
      {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 10, 35, 40},
      {TypeItems::hoverbike, &Modules::levelUpgradeCable, 0, 5, 10},
      {TypeItems::hoverbike, &Modules::levelUpgradeCable, 2, 11, 16},
      {TypeItems::hoverbike, &Modules::levelUpgradeCable, 10, 35, 40},
      {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 0, 10, 12},
      {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 10, 40, 42},
  };
  RunningWithItems();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " at level " + std::to_string(c.value));
    // The world is kept between cases, so the level of the last case has to be cleared. It also
    // shows that each kind reads its own counter: any other one would give level 0.
    Modules::levelUpgradePower = Modules::levelUpgradeMagnet = Modules::levelUpgradeRocket = 0;
    Modules::levelUpgradeXPoint = Modules::levelUpgradeCable = Modules::levelUpgradeSkis = 0;
    *c.level = c.value;
    // Three seconds per level are added to both ends: the hoverbike at level 2 gets 5 + 6 = 11 and
    // 10 + 6 = 16.
    const FloatPair range = Modules::GetTimeItemUse(c.kind);
    EXPECT_FLOAT_EQ(range.first, c.first);
    EXPECT_FLOAT_EQ(range.second, c.second);

    Modules::SetPanelShowItem(c.kind, {});
    StepFrames(1);
    PanelShowUseItem* panel = PanelOf(c.kind);
    ASSERT_NE(panel, nullptr);
    std::set<int> seconds;
    // Both ends of the range must turn up among the draws. With six even choices, 60 draws miss a
    // given end about once in 56,000 runs.
    for (int draw = 0; draw < 60; ++draw) {
      panel->ResetTime(range);
      ASSERT_EQ(panel->totalTime % kStepsPerSecond, 0) << "whole seconds of physics steps";
      seconds.insert(panel->totalTime / kStepsPerSecond);
    }
    // The set is sorted, so its first and last entries are the shortest and longest time drawn.
    // The upper end is inclusive.
    EXPECT_EQ(*seconds.begin(), static_cast<int>(c.first));
    EXPECT_EQ(*seconds.rbegin(), static_cast<int>(c.second));
    // Removed by hand because the next case may be of the same kind and must get a panel of its
    // own.
    world().Destroy(&panel->gameObject());
    StepFrames(1);
  }
}

TEST_F(PowerUps, APowerUpTakenAgainKeepsOneModelAndStartsItsTimerOverFromFull) {
  struct Case {
    TypeItems kind;
    const char* model;
  } cases[] = {{TypeItems::magnet, "Magnet"}, {TypeItems::sneaker, "ShoeLeft"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Fresh();
    HeroController* hero = RunningWithItems();
    hero->RunFunctionItem(c.kind, 0, false);
    StepSeconds(2.0);
    PanelShowUseItem* panel = PanelOf(c.kind);
    ASSERT_NE(panel, nullptr);
    // Two seconds are 100 steps; two are allowed for the panel's start. The shortest draw is 5
    // seconds, so the panel is still running here.
    EXPECT_GE(panel->runTimeCool, 2 * kStepsPerSecond - 2);
    const int slot = panel->numberSlot;

    // The old panel pointer is used again below: the second pickup has to reuse that panel, not
    // replace it.
    hero->RunFunctionItem(c.kind, 0, false);
    EXPECT_EQ(panel->runTimeCool, 0);
    EXPECT_EQ(Carried(c.model), 1);
    EXPECT_EQ(Panels().size(), 1u);
    EXPECT_EQ(panel->numberSlot, slot);
  }
}

TEST_F(PowerUps, APowerUpTakenAgainWhileItsBarClosesGoesOn) {
  HeroController* hero = RunningWithItems();
  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  StepFrames(1);
  PanelOf(TypeItems::magnet)->RemovePanel(true);
  StepFrames(2);  // closing
  // Taken inside the 0.3 seconds of closing, the pickup has to call the closing off.
  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  // Well past the end of the closing, so a leftover of it would have ended the magnet by now.
  StepSeconds(1.0);
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_EQ(Carried("Magnet"), 1);
  ASSERT_NE(PanelOf(TypeItems::magnet), nullptr);
}

// The step is the multiplier at the moment of the pickup, and it is remembered until the end. From
// x1 the step is 1; a booster spent meanwhile makes x3, and the end leaves 3 - 1 = x2. Halving
// would give a wrong result there.
TEST_F(PowerUps, TheMultiplierAddsItsStepOnceAndItsEndTakesExactlyThatStepAway) {
  struct Case {
    const char* name;
    int boostersBefore, boostersDuring;
    const char* during;
    const char* after;
  } cases[] = {
      {"at x1 it doubles and ends at x1", 0, 0, "x2", "x1"},
      {"a booster spent during it stays after it", 0, 1, "x3", "x2"},
      {"at x3 it doubles to x6 and ends at x3", 2, 0, "x6", "x3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = RunningWithItems();
    // Boosters run as bought raise the multiplier by one each, so two of them lead from x1 to x3.
    // Picked up instead, they would only go into the stock.
    for (int i = 0; i < c.boostersBefore; ++i)
      hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    StepSeconds(0.5);
    // This value is the step the pickup adds, and so the number its gain must show.
    const int before = Modules::xPointPlayer;
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    // The gain shows at once, the label a moment later.
    ASSERT_GT(Modules::containEffectAddPoint->childCount(), 0u);
    // New gains are appended, so the last child belongs to this pickup.
    GameObject* gain =
        Modules::containEffectAddPoint->GetChild(Modules::containEffectAddPoint->childCount() - 1);
    EXPECT_EQ(gain->Find("TextXPoint")->GetComponent<engine::ui::Text>()->text(),
              "+" + std::to_string(before));
    EXPECT_NE(TextOf(Modules::textXPointPlay), "x" + std::to_string(2 * before));
    StepSeconds(0.35);
    EXPECT_EQ(Modules::containEffectAddPoint->childCount(), 0u) << "the gain goes after 0.3 s";
    // A second multiplier while it runs does not double again.
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    for (int i = 0; i < c.boostersDuring; ++i)
      hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    StepSeconds(0.35);
    EXPECT_EQ(TextOf(Modules::textXPointPlay), c.during);

    PanelOf(TypeItems::xpoint)->RemovePanel(true);
    // Covers the 0.3 seconds of closing, after which the step is taken away.
    StepSeconds(0.4);
    EXPECT_EQ(TextOf(Modules::textXPointPlay), c.after);
    EXPECT_FALSE(Modules::useXPoint);
  }
}

// A pickup adds one and stops at the cap: boards go from 9998 to 9999 and stay there, score
// boosters stop at 7 and head starts at 10. Each case writes its own counter first, so one world
// serves the whole table.
TEST_F(PowerUps, CountersAddUpToTheirCaps) {
  struct Case {
    TypeItems kind;
    bool useBuy;
    int* counter;
    int start, after;
  } cases[] = {
      {TypeItems::key, false, &Modules::totalKey, 3, 4},
      {TypeItems::hoverboard, false, &Modules::totalSkis, 9998, 9999},
      {TypeItems::hoverboard, false, &Modules::totalSkis, 9999, 9999},
      {TypeItems::scoreBooster, false, &Modules::totalScoreBooster, 7, 7},
      {TypeItems::scoreBooster, false, &Modules::totalScoreBooster, 6, 7},
      {TypeItems::headStart, false, &Modules::totalHeadStart, 10, 10},
      {TypeItems::mysteryBox, false, &Modules::totalMysteryBox, 0, 1},
      {TypeItems::coin, false, &Modules::coinPlayer, 41, 42},
  };
  HeroController* hero = RunningWithItems();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    *c.counter = c.start;
    hero->RunFunctionItem(c.kind, 0, c.useBuy);
    EXPECT_EQ(*c.counter, c.after);
  }
  // Left by the last case, where 41 coins became 42.
  EXPECT_EQ(TextOf(Modules::textCoinPlay), "42");
}

TEST_F(PowerUps, TheHoverboardIsBoardedFromTheStockOnlyWhenNothingForbidsIt) {
  struct Case {
    const char* name;
    int stock;
    TypeItems flight;  // coin: none
    bool bonusRoad;
    StatusGame status;
    bool boards;
  } cases[] = {
      {"one in stock", 1, TypeItems::coin, false, StatusGame::play, true},
      {"none in stock", 0, TypeItems::coin, false, StatusGame::play, false},
      {"during a jetpack flight", 3, TypeItems::jetpack, false, StatusGame::play, false},
      {"during a hoverbike ride", 3, TypeItems::hoverbike, false, StatusGame::play, false},
      {"during a trampoline jump", 3, TypeItems::trampoline, false, StatusGame::play, false},
      {"on the bonus road", 3, TypeItems::coin, true, StatusGame::play, false},
      {"in a pause", 3, TypeItems::coin, false, StatusGame::pause, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = RunningWithItems();
    // The flight is begun while the game still plays; the stock and the status of the case are set
    // only afterwards.
    if (c.flight != TypeItems::coin) hero->RunFunctionItem(c.flight, 0, false);
    Modules::useBonus = c.bonusRoad;
    Modules::totalSkis = c.stock;
    Modules::statusGame = c.status;
    hero->UseSkis();
    EXPECT_EQ(Modules::useSkis, c.boards);
    // A refusal must cost nothing: the stock stays, and no panel or model appears.
    EXPECT_EQ(Modules::totalSkis, c.boards ? c.stock - 1 : c.stock);
    EXPECT_EQ(PanelOf(TypeItems::hoverboard) != nullptr, c.boards);
    EXPECT_EQ(Carried("Skis"), c.boards ? 1 : 0);
    if (!c.boards) continue;
    // The hero's own reference must be the very object that hangs on him, since it is what he
    // rides.
    EXPECT_EQ(hero->skisNow.get(), Modules::GetChildGameObject(&hero->gameObject(), "Skis"));
    EXPECT_EQ(hero->skisNow->parent()->name(), "BoneSkis");
    EXPECT_EQ(PanelOf(TypeItems::hoverboard)
                  ->gameObject()
                  .Find("Number")
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              "0")
        << "the boards left after this one";
    // A second double tap on the board does nothing.
    Modules::totalSkis = 5;
    // The stock was raised to 5 first, because an empty one would refuse the board anyway and hide
    // a double boarding.
    hero->UseSkis();
    EXPECT_EQ(Modules::totalSkis, 5);
  }
}

TEST_F(PowerUps, TheHoverboardEndsWithItsBarAndComesOffTheHero) {
  HeroController* hero = RunningWithItems();
  GiveItemClips(*hero);
  Modules::totalSkis = 2;
  hero->UseSkis();
  StepSeconds(1.0);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
  // Closes the bar as if its time were up; the ride itself goes on until the bar is gone.
  hero->RemoveProgress(TypeItems::hoverboard);
  StepFrames(2);
  EXPECT_TRUE(Modules::useSkis) << "the bar closes for 0.3 s first";
  StepSeconds(0.35);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Carried("Skis"), 0);
  // With no other power-up left, the run falls back to the normal loop.
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_EQ(PanelOf(TypeItems::hoverboard), nullptr);
}

// The side lanes lie at x = 5 and -5, but the change comes well before halfway: 1.4 still counts
// as the centre and 1.5 already as the right lane, with the same border on the left.
TEST_F(PowerUps, AFlightStartsFromTheLaneOfTheItemTouched) {
  struct Case {
    float x;
    int lane;
  } cases[] = {{1.4f, 0}, {1.5f, 1}, {-5.0f, -1}, {5.0f, 1}, {-0.5f, 0}, {-1.5f, -1}};
  // One hero goes through all cases, so each one also moves him away from the lane of the case
  // before.
  HeroController* hero = RunningWithItems();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    hero->SetLaneFollowItem(c.x);
    EXPECT_EQ(hero->numberLaneOld, c.lane);
    EXPECT_EQ(hero->numberLaneNew, c.lane);
    EXPECT_FLOAT_EQ(HeroAt().x, 5.0f * static_cast<float>(c.lane));
    // The stored earlier position has to follow the jump between lanes along with the hero
    // himself.
    EXPECT_FLOAT_EQ(hero->oldPointBefore.x, 5.0f * static_cast<float>(c.lane));
  }
}

TEST_F(PowerUps, FlightsSpeedTheTrackAndWidenTheBodyAndEndEachOther) {
  HeroController* hero = RunningWithItems();
  GiveItemClips(*hero);
  // Kept from before the flights, to compare both the widened body and its return to normal.
  const float width = hero->myCollider->transform().localScale().x;
  hero->RunFunctionItem(TypeItems::hoverbike, 5.0f, false);
  StepFrames(1);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
  EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().x, 2 * width);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  // The item was touched at x = 5, which is lane 1.
  EXPECT_EQ(hero->numberLaneOld, 1);
  EXPECT_EQ(Carried("Cable"), 1);

  // A jetpack ends the hoverbike: its model goes and its bar closes.
  hero->RunFunctionItem(TypeItems::jetpack, 5.0f, false);
  EXPECT_FALSE(Modules::useCable);
  // The flag falls within the call, the model goes by the next frame, and the panel needs its
  // closing time, so the three are checked at different moments.
  StepFrames(1);
  EXPECT_EQ(Carried("Cable"), 0);
  EXPECT_EQ(Carried("Rocket"), 1);
  StepSeconds(0.4);
  EXPECT_EQ(PanelOf(TypeItems::hoverbike), nullptr);
  ASSERT_NE(PanelOf(TypeItems::jetpack), nullptr);

  // A trampoline ends the jetpack, without its landing clip, and jumps at the normal speed.
  hero->RunFunctionItem(TypeItems::trampoline, 5.0f, false);
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_TRUE(Modules::useJumper);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runJumper);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
  // The trampoline neither speeds up the track nor widens the body, so both are back at their
  // normal values.
  EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().x, width);
  StepFrames(1);
  EXPECT_EQ(Carried("Rocket"), 0);
  StepSeconds(0.4);
  EXPECT_EQ(PanelOf(TypeItems::jetpack), nullptr);
}

TEST_F(PowerUps, TheJetpackHoldsTheHeroUpWhileItsBarLastsThenHeFalls) {
  HeroController* hero = RunningWithItems();
  GiveItemClips(*hero);
  // Replaces the unit speed of the test hero, so that the climb is over before the height is
  // checked.
  hero->speedJumpRocket = 20;
  hero->RunFunctionItem(TypeItems::jetpack, 0, false);
  StepFrames(1);
  PanelShowUseItem* panel = PanelOf(TypeItems::jetpack);
  ASSERT_NE(panel, nullptr);
  // Overrides the random draw with a fixed four seconds. At 3.5 the hero is still held up; at 4.7
  // both the time and the 0.3 seconds of closing are over.
  panel->totalTime = 4 * kStepsPerSecond;
  StepSeconds(3.5);
  EXPECT_NEAR(HeroAt().y, hero->jumpRocketHeight, 0.01f);
  EXPECT_TRUE(Modules::useRocket);
  StepSeconds(1.2);
  EXPECT_FALSE(Modules::useRocket) << "the bar is gone: the fall begins";
  EXPECT_EQ(Carried("Rocket"), 0);
  EXPECT_LT(HeroAt().y, hero->jumpRocketHeight);
}

TEST_F(PowerUps, OtherTimersStandStillDuringAFlightWhileTheFlightsOwnCounts) {
  HeroController* hero = RunningWithItems();
  hero->RunFunctionItem(TypeItems::sneaker, 0, false);
  StepSeconds(1.0);
  PanelShowUseItem* shoes = PanelOf(TypeItems::sneaker);
  ASSERT_NE(shoes, nullptr);
  // Long enough that the shoes cannot run out during the test.
  shoes->totalTime = 100 * kStepsPerSecond;
  hero->RunFunctionItem(TypeItems::jetpack, 0, false);
  StepFrames(1);
  PanelShowUseItem* jetpack = PanelOf(TypeItems::jetpack);
  ASSERT_NE(jetpack, nullptr);
  const int shoesBefore = shoes->runTimeCool;
  const int jetpackBefore = jetpack->runTimeCool;
  StepSeconds(2.0);
  // Compared exactly: not a single step may be counted during the flight.
  EXPECT_EQ(shoes->runTimeCool, shoesBefore);
  EXPECT_GE(jetpack->runTimeCool - jetpackBefore, 2 * kStepsPerSecond - 2);
  // A pause holds it too; play again lets it run.
  Modules::useRocket = false;
  // The flight flag was cleared by hand first, so the pause is the only thing left that can hold
  // the timer.
  Modules::statusGame = StatusGame::pause;
  StepSeconds(0.5);
  EXPECT_EQ(shoes->runTimeCool, shoesBefore);
  Modules::statusGame = StatusGame::play;
  StepSeconds(0.5);
  EXPECT_GT(shoes->runTimeCool, shoesBefore);
}

TEST_F(PowerUps, TheBonusRoadStartsWithNoPowerUpAndPlaysNoEndClips) {
  HeroController* hero = RunningWithItems();
  GiveItemClips(*hero);
  Modules::totalSkis = 1;
  hero->UseSkis();
  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  hero->RunFunctionItem(TypeItems::xpoint, 0, false);
  StepSeconds(1.0);
  // Makes sure that there is a step to take away before the bonus road clears it.
  ASSERT_EQ(Modules::xPointPlayer, 2);

  // Everything up to the wait is checked without a step, so the call itself has to end the
  // power-ups and not leave that to their bars.
  hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  EXPECT_FALSE(Modules::useSkis || Modules::useMagnet || Modules::useXPoint);
  EXPECT_EQ(Modules::xPointPlayer, 1);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
  StepSeconds(0.4);
  EXPECT_EQ(Carried("Skis") + Carried("Magnet"), 0);
  EXPECT_TRUE(Panels().empty());
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus) << "the bars' ends play no run clip";
  // The bars have closed by now, and their end must not take the multiplier's step away a second
  // time.
  EXPECT_EQ(Modules::xPointPlayer, 1);
}

TEST_F(PowerUps, TheRewardBoxPaysOnlyOnTheBonusRoadAndLeavesIt) {
  struct Case {
    // The number drawn by the box, which picks the counter it pays into.
    int r;
    int* total;
    int amount;
  } cases[] = {{1, &Modules::totalKey, 15},
               {2, &Modules::totalSkis, 15},
               {3, &Modules::totalHeadStart, 10},
               {4, &Modules::totalScoreBooster, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    Fresh();
    HeroController* hero = RunningWithItems();
    // Outside the bonus road the box does nothing.
    const int before = *c.total;
    // The box draws nothing visible here: outside the bonus road neither the counter nor the
    // status may change.
    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    EXPECT_EQ(*c.total, before);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    Modules::useBonus = true;
    // A seed whose first draw from 1 to 4 is this case's.
    uint64_t seed = 1;
    // Range leaves out its upper bound, so the draw lies between 1 and 4. Seeds are tried in turn
    // until one gives the wanted number.
    for (;; ++seed) {
      engine::Random probe(seed);
      if (probe.Range(1, 5) == c.r) break;
    }
    // Seeded directly before the call, because a draw in between would shift the sequence and
    // change the reward.
    world().random().Seed(seed);
    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    // Head starts and score boosters are cut off at their caps. Keys and boards are given a bound
    // too large to matter here.
    EXPECT_EQ(*c.total, std::min(before + c.amount, c.r == 3   ? Modules::maxHeadstart
                                                    : c.r == 4 ? Modules::maxScorebooster
                                                               : 1 << 30));
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect) << "on its way out";
    EXPECT_TRUE(hero->overBonusRoad);
  }
}

TEST_F(PowerUps, ACrashEndsTheBarsAtOnceAndTheReviveTakesTheModelsOff) {
  HeroController* hero = RunningWithItems();
  GiveItemClips(*hero);
  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  // Touched at x = 5, so the hero is in lane 1 and the revive has a lane to bring him back from.
  hero->RunFunctionItem(TypeItems::jetpack, 5.0f, false);
  StepSeconds(1.0);
  ASSERT_EQ(Panels().size(), 2u);
  Modules::statusGame = StatusGame::over;
  // Two frames are far less than the 0.3 seconds of normal closing: at a crash the panels go
  // without it.
  StepFrames(2);
  EXPECT_TRUE(Panels().empty());
  EXPECT_TRUE(Modules::useMagnet) << "the power-up itself waits for the revive";
  EXPECT_EQ(Carried("Rocket"), 1);

  Modules::totalKey = 1;
  // The revive clears the flags and models that the crash left, and sets the hero back in the
  // centre lane.
  ASSERT_TRUE(Modules::HandleReborn());
  StepFrames(1);
  EXPECT_EQ(Carried("Rocket") + Carried("Magnet"), 0);
  EXPECT_FALSE(Modules::useRocket || Modules::useMagnet);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_FLOAT_EQ(HeroAt().x, 0);
}

TEST_F(PowerUps, TheBalloonEndsAFlightAndLiftsTheHeroIntoItsOwnScene) {
  HeroController* hero = RunningWithItems();
  GiveItemClips(*hero);
  CameraController* cam = hero->Camera();
  // The camera's offset before the ride, which the balloon raises by 3.
  const float lift = cam->deltaPoint.y;
  hero->RunFunctionItem(TypeItems::hoverbike, 0, false);
  StepFrames(5);
  hero->RunFunctionItem(TypeItems::balloon, -5.0f, false);
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  EXPECT_FALSE(Modules::useCable);
  EXPECT_EQ(hero->numberLaneOld, -1);
  // Any jump, sideways move or step back under way counts as finished, so none of them carries on
  // into the ride.
  EXPECT_TRUE(hero->doneJumpHero && hero->doneMoveLeftRight && hero->doneBackHero);
  // Back from the 2 of the hoverbike, which the balloon has just ended.
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_FLOAT_EQ(cam->deltaPoint.y, lift + 3);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  StepFrames(1);
  EXPECT_EQ(Carried("Cable"), 0);
}

TEST_F(PowerUps, APowerUpEndingAsTheBalloonIsTakenLeavesTheRideItsClipsAndTheRideLands) {
  // A bar that runs out closes a moment later and then ends its power-up with a change of run
  // kind: taken in that moment, the balloon's take-off once gave way to the run loop, and the
  // hero stood in the ride with the track halted, never climbing, never landing.
  struct Case {
    const char* what;
    TypeItems kind;
    TypeAniRun landsIn;
  };
  for (const Case& c : {Case{"magnet", TypeItems::magnet, TypeAniRun::runNormal},
                        Case{"hoverboard", TypeItems::hoverboard, TypeAniRun::runNormal}}) {
    SCOPED_TRACE(c.what);
    Fresh();
    HeroController* hero = RunningWithItems();
    GiveItemClips(*hero);
    AddClip(*hero, hero->aniMoveUp, "TakeOff", 3.0f);  // 1 s at the clips' speed, past the end
    AddClip(*hero, hero->aniDriver, "Driver");
    AddClip(*hero, hero->aniMoveDown, "MoveDown");
    hero->balloonHeight = 4.0f;  // a short ride
    // A hoverboard is boarded from the stock through UseSkis; running its item would only add one
    // to the stock.
    if (c.kind == TypeItems::hoverboard) {
      Modules::totalSkis = 1;
      hero->UseSkis();
    } else {
      hero->RunFunctionItem(c.kind, 0, false);
    }
    StepFrames(2);
    ASSERT_NE(PanelOf(c.kind), nullptr);
    PanelOf(c.kind)->RemovePanel(true);  // its time is up
    StepFrames(2);
    // Taken while the bar is still closing, so the power-up ends in the middle of the take-off.
    hero->RunFunctionItem(TypeItems::balloon, 0, false);
    ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
    // Half a second lies after the 0.3 seconds of closing but before the end of the one-second
    // take-off.
    StepSeconds(0.5);
    ASSERT_EQ(PanelOf(c.kind), nullptr) << "the power-up has ended";
    EXPECT_FALSE(Modules::useMagnet || Modules::useSkis);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp) << "the take-off goes on";
    // 120 frames of a sixtieth are two seconds, ample for what is left of the take-off.
    EXPECT_GT(StepUntil([&] { return hero->mesFlyBalloon; }, 120), 0) << "and ends in the climb";
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
    // Allows 1200 frames, or 20 seconds, for the climb, the ride and the way down.
    EXPECT_GT(StepUntil([&] { return Modules::statusGame == StatusGame::play; }, 60 * 20), 0)
        << "the ride comes down and the run goes on";
    EXPECT_EQ(hero->mesAniRunNow, c.landsIn) << "in the run loop of what is left";
  }
}

// SetModelUseItem hangs a copy of a model on the node that the model's record names for the given
// body. It gives null when there is no model, no record for that body or no such node on the hero.
TEST_F(PowerUps, AttachingNeedsARecordForTheBodyAndItsNode) {
  HeroController* hero = RunningWithItems();
  GameObject& h = hero->gameObject();
  GameObject* other = Model("OtherBody", "ArmR");
  // The only record checked now names another body, so the lookup for N01 finds nothing.
  other->GetComponent<ItemAddHero>()->setupItem[0].codeBody = "N02";
  GameObject* noNode = Model("NoNode", "Tail");
  EXPECT_EQ(Modules::SetModelUseItem(&h, "N01", other, "X", true), nullptr);
  EXPECT_EQ(Modules::SetModelUseItem(&h, "N01", noNode, "X", true), nullptr);
  EXPECT_EQ(Modules::SetModelUseItem(&h, "N01", nullptr, "X", true), nullptr);

  GameObject* scaled = Model("Scaled", "ArmR");
  auto& setup = scaled->GetComponent<ItemAddHero>()->setupItem[0];
  setup.localScale = {2, 3, 4};
  setup.localAngle = {0, 90, 0};
  scaled->transform().SetLocalScale({0.5f, 1, 1});
  // With true the record's scale multiplies the model's own: (2, 3, 4) times (0.5, 1, 1) gives (1,
  // 3, 4). With false, as for the plain one below, the model's scale is kept.
  GameObject* made = Modules::SetModelUseItem(&h, "N01", scaled, "Scaled", true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent()->name(), "ArmR");
  EXPECT_EQ(made->transform().localPosition(), (Vector3{0, 0.5f, 0}));
  EXPECT_NEAR(made->transform().localEulerAngles().y, 90, 0.01f);
  EXPECT_EQ(made->transform().localScale(), (Vector3{1, 3, 4}));
  GameObject* plain = Modules::SetModelUseItem(&h, "N01", scaled, "Plain", false);
  EXPECT_EQ(plain->transform().localScale(), (Vector3{0.5f, 1, 1}));

  // Hiding returns the object it switched off and leaves it on the hero, so it can still be found
  // by name and removed afterwards.
  EXPECT_EQ(Modules::HideModelUseItem(&h, "Scaled"), made);
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(Modules::HideModelUseItem(&h, "Nothing"), nullptr);
  // Removing a name that the hero does not carry must pass without effect.
  Modules::RemoveModelUseItem(&h, "Nothing");
  Modules::RemoveModelUseItem(&h, "Scaled");
  StepFrames(1);
  EXPECT_EQ(Carried("Scaled"), 0);
}

}  // namespace
}  // namespace hero_test
