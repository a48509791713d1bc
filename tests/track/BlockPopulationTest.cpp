// What a laid block does with its contents: the immediate and the staged restart, the side
// decoration at the lowest effect level, the barriers' start decisions, movement, hiding and
// horn, the pickups' start zone, and the sinking platform.
#include <cmath>

#include "GameFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "floor/Modules.h"
#include "hero/ItemInformation.h"
#include "track/BarrierController.h"
#include "track/BonusRoadDown.h"
#include "track/TerrainInformation.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// Starts in plain play with the tutorial off, the state in which a near barrier or pickup may
// start; tests that need another state set it themselves. What they change in Modules is reset by
// the base fixture's destructor.
class Blocks : public GameFixture {
 protected:
  Blocks() {
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
  }
  // A pickup with a child object of its own. The child must not be counted as a separate entry
  // when a block collects its contents.
  GameObject* Coin(GameObject* parent, engine::Vector3 at) {
    GameObject* coin = world().CreateObject("Coin", parent);
    coin->transform().SetLocalPosition(at);
    coin->AddComponent<ItemInformation>();
    world().CreateObject("Body", coin);
    return coin;
  }
  // `at` is the barrier's centre, and lengthBarrier its extent along z: at z 31 with length 2 the
  // near end is at 30. Without a parent the local position is also the world position.
  BarrierController* Barrier(engine::Vector3 at, float length, GameObject* parent = nullptr) {
    GameObject* o = world().CreateObject("Barrier", parent);
    o->transform().SetLocalPosition(at);
    auto* b = o->AddComponent<BarrierController>();
    b->lengthBarrier = length;
    return b;
  }
};

// The frame split follows from ten steps a frame: 3 alternatives, 1 phase switch, 25 displays and
// 1 completion step make 30, thus three frames.
TEST_F(Blocks, AStagedRestartOf3AlternativesAnd25DisplaysEndsOnTheThirdFrame) {
  GameObject* block = world().CreateObject("Block");
  block->transform().SetPosition({0, 0, 60});
  auto* info = block->AddComponent<TerrainInformation>();
  info->containInsteads = world().CreateObject("Insteads", block);
  info->coinDisplays = world().CreateObject("CoinDisplays", block);
  info->coinInsteads = world().CreateObject("CoinInsteads", block);
  for (int i = 0; i < 3; ++i) Coin(info->containInsteads.get(), {5, 0, static_cast<float>(i)});
  // Five groups of five coins, with lines at x -10 to 10 and coins 3 apart along z. The lists must
  // hold the 25 coins and not the five groups.
  for (int line = 0; line < 5; ++line) {
    GameObject* group = world().CreateObject("Line", info->coinDisplays.get());
    for (int i = 0; i < 5; ++i)
      Coin(group, {static_cast<float>(line - 2) * 5, 0, static_cast<float>(i) * 3});
  }
  // Collects the lists and the original positions, so it has to run before the test disturbs
  // anything.
  info->GetStart();
  ASSERT_EQ(info->listInsteads.size(), 3u);
  ASSERT_EQ(info->listDisplays.size(), 25u);
  // The previous use left things out of place and switched.
  for (const auto& o : info->listDisplays) {
    o->SetActive(false);
    o->transform().SetLocalPosition({0, -9, 0});
  }
  for (const auto& o : info->listInsteads) o->SetActive(true);

  info->Restart(true);
  StepFrames(1, 0.02);  // 3 alternatives, the phase switch, 6 displays
  EXPECT_TRUE(info->startReset);
  // The alternatives are done first: the last of the three is already off after one frame.
  EXPECT_FALSE(info->listInsteads[2]->activeSelf());
  // 3 + 1 steps leave 6 of the first ten for displays, so indices 0 to 5 are on and 6 is not.
  EXPECT_TRUE(info->listDisplays[5]->activeSelf());
  EXPECT_FALSE(info->listDisplays[6]->activeSelf());
  StepFrames(1, 0.02);  // 10 more displays
  EXPECT_TRUE(info->startReset);
  // Ten more displays take the work to index 15, leaving 16 to 24 for the last frame.
  EXPECT_TRUE(info->listDisplays[15]->activeSelf());
  EXPECT_FALSE(info->listDisplays[16]->activeSelf());
  StepFrames(1, 0.02);  // the last 9 and the completion step
  EXPECT_FALSE(info->startReset);
  for (size_t i = 0; i < 25; ++i) {
    EXPECT_TRUE(info->listDisplays[i]->activeSelf()) << i;
    // The position must come from the list recorded by GetStart, not from the -9 height set above.
    EXPECT_EQ(info->listDisplays[i]->transform().localPosition(), info->listOriginPointDisplays[i]);
    EXPECT_TRUE(info->listDisplays[i]->GetComponent<ItemInformation>()->startNow);
  }
}

// Restart(false) does its work within the call, so the results are checked without stepping a
// frame.
TEST_F(Blocks, AnImmediateRestartRestoresEverythingAndTheSideFollowsTheEffectLevel) {
  GameObject* block = world().CreateObject("Block");
  block->transform().SetPosition({0, 0, 60});
  auto* info = block->AddComponent<TerrainInformation>();
  info->containDisplays = world().CreateObject("Displays", block);
  info->containInsteads = world().CreateObject("Insteads", block);
  info->coinDisplays = world().CreateObject("CoinDisplays", block);
  info->coinInsteads = world().CreateObject("CoinInsteads", block);
  info->objectTwoSide = world().CreateObject("Side", block);
  BarrierController* wall = Barrier({0, 0, 4}, 2, info->containDisplays.get());
  GameObject* spare = Coin(info->containInsteads.get(), {5, 0, 0});
  GameObject* pickups = world().CreateObject("Pickups", block);
  Coin(pickups, {-5, 0, 1});
  info->listObjectChilds = {pickups, &wall->gameObject()};  // a group, and a barrier as such
  info->GetStart();
  // Three entries: the wall from Displays, the coin inside Pickups, and the wall once more as a
  // direct entry of listObjectChilds.
  ASSERT_EQ(info->listDisplays.size(), 3u);

  // Moves the wall away and switches the alternative on, as a used block would be left; the
  // restart has to undo both.
  wall->transform().SetLocalPosition({0, 0, -30});
  spare->SetActive(true);
  // Level 2 turns the side decoration off and level 1 brings it back, so the second restart also
  // shows that the hiding is not permanent.
  Modules::reducedEffect = 2;
  info->Restart(false);
  EXPECT_EQ(wall->transform().localPosition(), (engine::Vector3{0, 0, 4}));
  EXPECT_TRUE(wall->startNow);
  EXPECT_FALSE(spare->activeSelf());
  EXPECT_FALSE(info->objectTwoSide->activeSelf());
  Modules::reducedEffect = 1;
  info->Restart(false);
  EXPECT_TRUE(info->objectTwoSide->activeSelf());
}

// Whether a barrier stays when its block lays it, by game state, distance and flight.
struct StartCase {
  // Becomes the suffix of the test's name, so it must be unique and use letters and digits only.
  const char* name;
  StatusGame status;
  // The z of the barrier's end nearest the hero; the test adds half the length to get the centre.
  float nearEnd;
  float length;
  // In order: tutorial on, bonus in use, rocket flight, cable flight.
  bool guide, useBonus, rocket, cable;
  bool shows;
};

class BarrierStart : public Blocks, public ::testing::WithParamInterface<StartCase> {};

// Both results are compared with the same flag: a barrier that is refused must be inactive and
// must not count as started.
TEST_P(BarrierStart, KeepsTheStartAreaClearAndOnlyLongBarriersWhileFlying) {
  const StartCase& c = GetParam();
  Modules::statusGame = c.status;
  Modules::gameGuide = c.guide ? "YES" : "NO";
  Modules::useBonus = c.useBonus;
  Modules::useRocket = c.rocket;
  Modules::useCable = c.cable;
  // Built after the state is set, and decided by CallStart alone; no frame is stepped. For menuFar
  // the centre is 31 + 1 = 32.
  BarrierController* b = Barrier({0, 0, c.nearEnd + c.length / 2}, c.length);
  b->CallStart();
  EXPECT_EQ(b->gameObject().activeSelf(), c.shows);
  EXPECT_EQ(b->startNow, c.shows);
}

// The near limit includes 30: menuNear at 30 is cleared and menuFar at 31 stays. In play there is
// no such limit, as playNear at 0 shows, and a bonus in use lifts it for bonusEffect. `over` and
// `guide` sit at 80 to show that distance does not help there. In flight a length of 3 is refused
// and 3.5 is kept.
INSTANTIATE_TEST_SUITE_P(
    Track, BarrierStart,
    ::testing::Values(
        StartCase{"menuNear", StatusGame::menu, 30, 2, false, false, false, false, false},
        StartCase{"menuFar", StatusGame::menu, 31, 2, false, false, false, false, true},
        StartCase{"startNear", StatusGame::start, 29, 2, false, false, false, false, false},
        StartCase{"flySceneFar", StatusGame::flyScene, 31, 2, false, false, false, false, true},
        StartCase{"playNear", StatusGame::play, 0, 2, false, false, false, false, true},
        StartCase{"bonusNear", StatusGame::bonusEffect, 30, 2, false, false, false, false, false},
        StartCase{"bonusUsed", StatusGame::bonusEffect, 30, 2, false, true, false, false, true},
        StartCase{"over", StatusGame::over, 80, 2, false, false, false, false, false},
        StartCase{"guide", StatusGame::play, 80, 2, true, false, false, false, false},
        StartCase{"jetpackShort", StatusGame::play, 80, 3.0f, false, false, true, false, false},
        StartCase{"cableLong", StatusGame::play, 80, 3.5f, false, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero makes the random choice certain, so the barrier gives way on every run whatever the seed.
TEST_F(Blocks, APercentOfZeroShowsTheOtherObjectInstead) {
  BarrierController* b = Barrier({0, 0, 60}, 2);
  b->percentShow = 0;
  GameObject* line = world().CreateObject("Line");
  line->transform().SetPosition({0, 0, 60});
  GameObject* c1 = Coin(line, {0, 0, 0});
  GameObject* c2 = Coin(line, {0, 0, 3});
  // Off beforehand, so finding it active proves that the barrier's decision switched it on.
  line->SetActive(false);
  b->objectOther = line;
  b->CallStart();
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_TRUE(line->activeSelf());
  EXPECT_TRUE(c1->GetComponent<ItemInformation>()->startNow);
  EXPECT_TRUE(c2->GetComponent<ItemInformation>()->startNow);

  // Another barrier in its place runs its own decision.
  BarrierController* low = Barrier({0, 0, 60}, 1);
  low->gameObject().SetActive(false);
  // The first decision switched this barrier off; it is turned on again so that it can decide a
  // second time.
  b->gameObject().SetActive(true);
  b->objectOther = &low->gameObject();
  b->CallStart();
  EXPECT_TRUE(low->startNow);
}

// The limit of 100 applies to the near end and includes it: 100 moves, 100.5 stays. The step is
// speedMove times speedGame, so -0.5 at 1.5 gives -0.75.
TEST_F(Blocks, AMovingBarrierStartsAtAHundredAndAddsItsOwnSpeedPerStep) {
  struct Case {
    float nearEnd;
    float speedGame;
    float movedPerStep;
  } cases[] = {{100, 1.0f, -0.5f}, {100.5f, 1.0f, 0}, {60, 1.5f, -0.75f}};
  for (const Case& c : cases) {
    Modules::speedGame = c.speedGame;
    // Length 20 puts the centre 10 beyond the near end.
    BarrierController* train = Barrier({0, 0, c.nearEnd + 10}, 20);
    train->speedMove = -0.5f;
    train->distancePlay = -1000;  // no horn here
    train->CallStart();
    StepFrames(1, 0.02);
    EXPECT_NEAR(train->transform().position().z, c.nearEnd + 10 + c.movedPerStep, 1e-4)
        << c.nearEnd;
    // Removes the barrier before the next case, so that one barrier at a time is stepped.
    world().DestroyImmediate(&train->gameObject());
  }
}

TEST_F(Blocks, ABarrierHidesItselfBehindTheHero) {
  // Either side of the limit: with length 10 the centres are -14.9 and -15, and a near end of
  // exactly -20 is already hidden.
  for (float nearEnd : {-19.9f, -20.0f}) {
    BarrierController* b = Barrier({0, 0, nearEnd + 5}, 10);
    b->CallStart();
    StepFrames(1, 0.02);
    EXPECT_EQ(b->gameObject().activeSelf(), nearEnd > -20) << nearEnd;
    world().DestroyImmediate(&b->gameObject());
  }
}

// Each pass goes through three places: beyond 70, at 70 where the horn is due, and at 60 after the
// hero has moved to x 0. The barrier is at x 0, so a hero at 2 still counts as in its lane and one
// at 5 does not.
TEST_F(Blocks, TheHornSoundsOnlyForTheHeroLaneAtTheMomentItIsDecided) {
  GameObject* hero = world().CreateObject("Hero");
  Modules::mainCharacter = hero;
  auto* source = world().CreateObject("Voice")->AddComponent<engine::AudioSource>();
  std::vector<engine::Ref<engine::AudioSource>> voices{source};
  // Modules holds a pointer to this local vector, so it is cleared at the end of the test before
  // the vector goes.
  Modules::audioSource = &voices;
  // 4410 samples at 44100 a second: a tenth of a second of sound.
  const ClipRef horn = engine::AudioClip::Create("Horn", std::vector<float>(4410, 0.1f), 1, 44100);

  struct Case {
    float heroXWhenDecided;
    bool horn;
  } cases[] = {{0, true}, {5, false}, {2, true}};
  for (const Case& c : cases) {
    source->Stop();
    // The horn left by an earlier case would otherwise make the clip check of a silent case fail.
    source->clip = nullptr;
    BarrierController* train = Barrier({0, 0, 71}, 20);
    GameObject* lights = world().CreateObject("Lights", &train->gameObject());
    train->listLights = lights;
    train->audioHorn = horn;
    train->CallStart();
    EXPECT_FALSE(lights->activeSelf());
    // Moved only after CallStart: the previous case left the hero at x 0, so a choice made in
    // CallStart would give the case at 5 a horn.
    hero->transform().SetPosition({c.heroXWhenDecided, 0, 0});
    StepFrames(1, 0.02);  // still beyond 70
    EXPECT_FALSE(lights->activeSelf());
    train->transform().SetPosition({0, 0, 70});
    StepFrames(1, 0.02);
    EXPECT_EQ(lights->activeSelf(), c.horn) << c.heroXWhenDecided;
    // The clip on the shared source shows whether this pass chose the horn, even if the short
    // sound has ended.
    EXPECT_EQ(source->clip == horn, c.horn);
    // Changing into the lane later brings no horn: it was decided for this pass.
    hero->transform().SetPosition({0, 0, 0});
    train->transform().SetPosition({0, 0, 60});
    StepFrames(1, 0.02);
    EXPECT_EQ(lights->activeSelf(), c.horn);
    world().DestroyImmediate(&train->gameObject());
  }
  // Cleared here because `voices` is destroyed on return, before the fixture resets Modules.
  Modules::audioSource = nullptr;
}

// In the menu a pickup at 30 is refused and one at 30.5 starts. In play the same z of 5 is refused
// or accepted by the tutorial setting alone.
TEST_F(Blocks, PickupsStayOutOfTheStartZoneAndTheTutorial) {
  struct Case {
    StatusGame status;
    float z;
    bool guide;
    bool started;
  } cases[] = {{StatusGame::menu, 30, false, false},
               {StatusGame::menu, 30.5f, false, true},
               {StatusGame::play, 5, true, false},
               {StatusGame::play, 5, false, true}};
  for (const Case& c : cases) {
    Modules::statusGame = c.status;
    Modules::gameGuide = c.guide ? "YES" : "NO";
    GameObject* coin = Coin(nullptr, {0, 0, c.z});
    coin->GetComponent<ItemInformation>()->CallStart();
    EXPECT_EQ(coin->activeSelf(), c.started) << c.z;
    EXPECT_EQ(coin->GetComponent<ItemInformation>()->startNow, c.started) << c.z;
    world().DestroyImmediate(coin);
  }
}

// Sets up a block whose child platform is what BonusRoadDown moves. The hero differs from the box
// by its layer, which is what the trigger looks at.
class SinkingPlatform : public Blocks {
 protected:
  SinkingPlatform() {
    engine::Layers::Define(8, "PXR-Hero");
    engine::World::BuildBatch batch(world());  // as a block is made: fields before callbacks
    block = world().CreateObject("Block");
    platform = world().CreateObject("Platform", block);
    down = block->AddComponent<BonusRoadDown>();
    // Set while the batch is still open: the batch ends with this constructor, so the component's
    // callbacks find the platform.
    down->parentTran = platform;
    hero = world().CreateObject("Hero");
    hero->SetLayer(8);
    other = world().CreateObject("Box");
  }
  // Calls the collision callback directly, so the test needs no colliders and picks the exact
  // moment of contact.
  void Touch(GameObject* body) {
    engine::Collision c;
    c.gameObject = body;
    down->OnCollisionEnter(c);
  }
  float Y() const { return platform->transform().position().y; }
  GameObject *block, *platform, *hero, *other;
  BonusRoadDown* down;
};

// Follows the platform through its phases: the dip, the return, a wait of random length, and the
// drop. The loops watch the component's own flags and have frame limits, so a phase that never
// ends fails a check instead of hanging.
TEST_F(SinkingPlatform, DipsComesBackWaitsThenDropsAwayOncePerLaying) {
  Touch(other);
  EXPECT_FALSE(down->statusRun);  // only the hero's layer sets it off
  Touch(hero);
  ASSERT_TRUE(down->statusRun);
  const float step = 0.02f;
  float lowest = 0;
  int frames = 0;
  while (down->startRunStart && frames < 100) {
    StepFrames(1, step);
    lowest = std::min(lowest, Y());
    ++frames;
  }
  // The platform moves 16 units a second, 0.32 in a frame of 0.02 s, so the lowest point may be
  // off by that much.
  EXPECT_NEAR(lowest, -3.2f, 16 * step + 1e-3);  // within one frame's movement
  // Goes on with the same counter, so dip and return together get at most 200 frames, or 4 s.
  while (down->startRunEnd && frames < 200) {
    StepFrames(1, step);
    ++frames;
  }
  // Summed frame times may miss a phase's end by one frame either way.
  EXPECT_NEAR(Y(), 0, 16 * step + 1e-3);
  // Taken after the return, as it may miss 0 by a frame's movement; the wait and the drop are
  // measured from here.
  const float back = Y();
  // The wait before the drop lies between 0.1 and 0.5 s.
  StepSeconds(0.08, step);
  EXPECT_FALSE(down->GetStatusTrap());
  EXPECT_FLOAT_EQ(Y(), back);
  int waited = 0;
  // Up to 40 frames, or 0.8 s, which leaves room for a wait that is too long to be seen and
  // reported by the check on 0.5 s.
  while (!down->GetStatusTrap() && waited < 40) {
    StepFrames(1, step);
    ++waited;
  }
  EXPECT_TRUE(down->GetStatusTrap());
  EXPECT_LE(waited * step, 0.5f);
  Touch(hero);  // no second trigger while this laying lasts
  int dropFrames = 0;
  while (down->GetStatusTrap() && dropFrames < 200) {
    StepFrames(1, step);
    ++dropFrames;
  }
  // Two seconds are 100 frames; the tolerance accepts 98 to 102.
  EXPECT_NEAR(dropFrames * step, 2.0f, 2 * step + 1e-3);
  // 70 units a second for 2 s make 140, give or take the 1.4 of one frame.
  EXPECT_NEAR(back - Y(), 140, 70 * step + 1e-2);
  // Had the touch during the drop been stored, a new dip would begin in these frames.
  StepFrames(10, step);
  EXPECT_FALSE(down->startRunStart);

  // Laying the block again enables the platform afresh, back in its place.
  block->SetActive(false);
  block->SetActive(true);
  EXPECT_FALSE(down->statusRun);
  EXPECT_EQ(Y(), 0);
  Touch(hero);
  EXPECT_TRUE(down->statusRun);
  EXPECT_TRUE(down->startRunStart);
}

}  // namespace
