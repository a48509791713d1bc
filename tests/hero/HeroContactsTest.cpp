// The hero's contacts: the side a contact comes from, the reactions by side (landing, side hit,
// wall ride, stumble, head-on crash, the hoverboard's shield), the crash by kind with its clip and
// the delay of the save-me offer, the offer's re-test of the game state, the stop of a decided
// race, the pickups, and real barriers and walls that the physics brings into the hero.
#include <optional>

#include "HeroWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "hero/ItemInformation.h"
#include "hero/MessageSaveMe.h"
#include "hero/MoveToMagnet.h"
#include "hero/ParticleEffect.h"
#include "hero/PlaySparksSkis.h"
#include "track/BarrierController.h"

namespace hero_test {
namespace {

using K = TypeAniRun;
using TC = TypeCollider;

// Brings contacts and pickups to a running hero and checks how the hero, the game state, the
// chaser's distance, sounds and camera react. Most tests build an object clear of the hero and
// report the contact by hand through Touch or OnTriggerEnter, so the outcome depends only on the
// point and data given. The last group moves real colliders and lets the physics report them.
// Start must come first, as it builds the world and the shared game objects that the helpers read.
// Tests that start a hero once per case call Fresh before each Start, so nothing carries over.
class Contacts : public HeroWorld {
 protected:
  // The hero running in the centre lane on its ground, with every clip it may play (1 s long),
  // the camera, the save-me box, an audio pool and the crash sounds.
  HeroController* Start(Vector3 at = {0, 0, 0}) {
    Ground();
    HeroController* hero = MakeHero(at);
    // The game's own speeds: a lane in 0.2 s, a bounce-back in 0.4 s, a jump up in 0.3 s.
    hero->speedMoveLeftRight = 12;
    hero->speedMoveBack = 6;
    hero->speedJumpNormal = 8;
    engine::Animation* player = GiveClips(*hero);
    // The pairs hold pointers to the hero's own clip fields, so AddClip can write the name there
    // and register a clip under that same name.
    for (auto [field, name] : {std::pair{&hero->aniDieFront, "DieFront"},
                               {&hero->aniDieBackScene, "DieBackScene"},
                               {&hero->aniDieCatch, "DieCatch"},
                               {&hero->aniDriver, "Driver"},
                               {&hero->aniMoveDown, "MoveDown"},
                               {&hero->aniLeftSkisWall, "LeftSkisWall"},
                               {&hero->aniRightSkisWall, "RightSkisWall"}})
      AddClip(*player, *field, name);
    camera = MakeCamera();
    box = world().CreateObject("MesSaveMe");
    saveMe = box->AddComponent<MessageSaveMe>();
    // The box and the cracked glass start hidden, so finding either active later proves that the
    // crash sequence showed it.
    box->SetActive(false);
    Modules::mesSaveMeBox = box;
    crack = world().CreateObject("PanelCrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    // The pool is a member and outlives Fresh, so the voices of the previous world have to be
    // dropped before new ones are added.
    pool.clear();
    for (int i = 0; i < 4; ++i)
      pool.emplace_back(world().CreateObject("Voice")->AddComponent<engine::AudioSource>());
    // The game keeps a plain pointer to this fixture's vector, which the destructor has to take
    // back.
    Modules::audioSource = &pool;
    for (auto [clip, name] : {std::pair{&Modules::audioCollider, "Collider"},
                              {&Modules::audioColliderDie, "ColliderDie"},
                              {&Modules::audioParColSkis, "ParColSkis"},
                              {&Modules::audioBrokenGlass, "BrokenGlass"}})
      *clip = engine::AudioClip::Create(name, std::vector<float>(4410, 0.1f));
    StepFrames(1);
    // Play is set before ReStart, after one frame with the finished scene; ten more frames let the
    // hero settle into its run.
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    StepFrames(10);
    return hero;
  }
  // Without this the global pointer would go on pointing into a destroyed fixture when the next
  // test runs.
  ~Contacts() override { Modules::audioSource = nullptr; }

  static void AddClip(engine::Animation& player, AniClip& field, const std::string& name) {
    field = name;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    // The track holds the scale at 1 from start to end, so the clip has something to play for a
    // second without changing the hero's shape.
    clip->AddTrack("", engine::AnimatedProperty::ScaleX, {{0, 1}, {1.0f, 1}});
    player.AddClip(clip);
  }

  // A barrier as the track builds them: the group that a revive or the shield removes, and under
  // it the collider with the barrier data, its size in the collider, standing on y = 0.
  BarrierInformation* Barrier(Vector3 at, Vector3 size, TypeBarrier type = TypeBarrier::normal,
                              TypeFalling falling = TypeFalling::front) {
    GameObject* group = world().CreateObject("Barrier");
    group->transform().SetPosition(at);
    // startNow begins true so that the shield test can see it switched off along with the group.
    group->AddComponent<BarrierController>()->startNow = true;
    GameObject* c = world().CreateObject("Collider", group);
    c->SetLayer(kBarrierLayer);
    auto* shape = c->AddComponent<engine::BoxCollider>();
    shape->SetSize(size);
    // Raising the centre by half the height puts the lower face at the group's y. A train 3.6 high
    // placed at y = -3.6 therefore has its roof at 0, level with the hero's feet.
    shape->SetCenter({0, 0.5f * size.y, 0});
    auto* data = c->AddComponent<BarrierInformation>();
    // The hero touches the child collider, but it is the group that disappears; this link leads
    // from one to the other.
    data->parentBarrier = group;
    data->typeBarrier = type;
    data->typeFalling = falling;
    return data;
  }
  // A standing train: one lane wide, 3.6 high, 10 long.
  BarrierInformation* Train(Vector3 at, TypeFalling falling = TypeFalling::front) {
    // Positions give the middle of the length: a train at z = 6 reaches from z = 1 to z = 11, just
    // clear of a hero at 0.
    return Barrier(at, {3, 3.6f, 10}, TypeBarrier::normal, falling);
  }
  ItemInformation* Item(TypeItems kind, Vector3 at) {
    GameObject* o = world().CreateObject("Item");
    o->transform().SetPosition(at);
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    item->startNow = true;
    auto* shape = o->AddComponent<engine::BoxCollider>();
    shape->SetSize({1.8f, 1.8f, 1.8f});
    shape->SetTrigger(true);
    // This child stands for the visible part and has to stay child 0, because the pickup test
    // hides it through GetChild(0).
    world().CreateObject("Mesh", o);
    return item;
  }

  // The physics reporting that the hero's body began touching `other`, with the contact point
  // `point` (none: a contact without points).
  void Touch(GameObject& other, std::optional<Vector3> point) {
    // The collision only refers to this local contact point, so it is valid for the length of the
    // call and no longer.
    engine::ContactPoint contact;
    engine::Collision c;
    c.gameObject = &other;
    c.collider = other.GetComponent<engine::Collider>();
    // Without a point, c.contacts stays empty, and the hero has to settle the side without one.
    if (point) {
      contact.point = *point;
      c.contacts = {&contact, 1};
    }
    hero_->OnCollisionEnter(c);
  }
  // Passes the object that holds the collider and the barrier data, not the group above it.
  void Touch(BarrierInformation& barrier, Vector3 point) { Touch(barrier.gameObject(), point); }

  // Sounds started since the pool was last stopped, by clip.
  bool Heard(const ClipRef& clip) const {
    // A voice that has finished no longer counts, so ask right after the contact and call Hush
    // before it, to leave out sounds from the start of the run.
    for (engine::AudioSource* s : pool)
      if (s->isPlaying() && s->clip == clip) return true;
    return false;
  }
  void Hush() {
    for (engine::AudioSource* s : pool) s->Stop();
  }

  CameraController* camera = nullptr;
  GameObject* box = nullptr;
  MessageSaveMe* saveMe = nullptr;
  GameObject* crack = nullptr;
  std::vector<engine::Ref<engine::AudioSource>> pool;
};

// The hero's box is 1 wide and 2 high on its feet at y = 0: a point is low on it below y = 0.2
// (0.8 while rolling), on its left side left of x - 0.05. The objects touched stand clear of
// the hero, so that only the contacts given here reach it.
TEST_F(Contacts, EachContactIsClassifiedBySide) {
  struct Case {
    const char* name;
    Vector3 barrierAt;  // (no barrier data when size is zero: plain ground)
    Vector3 size;
    TypeBarrier type;
    std::optional<Vector3> point;
    TC expected;
    float heroX = 0;  // the hero's x, with the lane it left at x = 0
    bool rolling = false;
    bool wallLeft = false, wallRight = false;
  };
  // The two heights matter at the feet. A point at y = 0.1 is low on the body in both rows, yet
  // the low barrier, 1.2 high, counts as something to stand on, while the train's face, 3.6 high,
  // is a head-on hit.
  const Vector3 train{3, 3.6f, 10}, low{3, 1.2f, 0.5f};
  const Case cases[] = {
      {"plain ground under the feet",
       {0, -1, 0},
       {},
       TypeBarrier::normal,
       Vector3{0, 0, 0},
       TC::bottom},
      {"a train's face met at the feet",
       {0, 0, 6},
       train,
       TypeBarrier::normal,
       Vector3{0, 0.1f, 0.5f},
       TC::front},
      {"a train's roof under the feet",
       {0, -3.6f, 0},
       train,
       TypeBarrier::normal,
       Vector3{0, 0, 0},
       TC::bottom},
      {"a low barrier's top at the feet",
       {0, 0, 1},
       low,
       TypeBarrier::normal,
       Vector3{0, 0.1f, 0.5f},
       TC::bottom},
      {"a ramp's face at the feet",
       {0, 0, 6},
       train,
       TypeBarrier::neverFall,
       Vector3{0, 0.1f, 0.5f},
       TC::bottom},
      {"a barrier in the lane to the left",
       {-5, 0, 0},
       train,
       TypeBarrier::normal,
       Vector3{-0.5f, 1, 0},
       TC::left},
      {"a barrier in the lane to the right",
       {5, 0, 0},
       train,
       TypeBarrier::normal,
       Vector3{0.5f, 1, 0},
       TC::right},
      {"the lane being left, met on the left side",
       {0, 0, 0},
       train,
       TypeBarrier::normal,
       Vector3{2, 1, 0},
       TC::front,
       2.5f},
      {"the lane being left, met on the right side",
       {0, 0, 0},
       train,
       TypeBarrier::normal,
       Vector3{-2, 1, 0},
       TC::front,
       -2.5f},
      {"straight ahead", {0, 0, 6}, train, TypeBarrier::normal, Vector3{0, 1, 0.5f}, TC::front},
      {"behind the hero's centre",
       {0, 0, -6},
       train,
       TypeBarrier::normal,
       Vector3{0, 1, -0.5f},
       TC::bottom},
      {"a ramp ahead in the own lane",
       {0, 0, 6},
       train,
       TypeBarrier::neverFall,
       Vector3{0, 1, 0.5f},
       TC::bottom},
      {"a small obstacle, from any side",
       {-5, 0, 0},
       {2.6f, 1, 1.5f},
       TypeBarrier::slowSpeed,
       Vector3{-0.5f, 0, 0},
       TC::slower},
      {"an always-crash barrier from the side",
       {-5, 0, 0},
       train,
       TypeBarrier::alwaysFall,
       Vector3{-0.5f, 1, 0},
       TC::front},
      {"an always-crash barrier that is a left wall",
       {-5, 0, 0},
       train,
       TypeBarrier::alwaysFall,
       Vector3{-0.5f, 1, 0},
       TC::left,
       0,
       false,
       true},
      {"a right wall met head-on",
       {0, 0, 6},
       train,
       TypeBarrier::normal,
       Vector3{0, 1, 0.5f},
       TC::right,
       0,
       false,
       false,
       true},
      {"no contact points", {0, 0, 6}, train, TypeBarrier::normal, std::nullopt, TC::front},
      {"low on the body while rolling",
       {0, 0, 6},
       train,
       TypeBarrier::neverFall,
       Vector3{0, 0.6f, 0.5f},
       TC::bottom,
       0,
       true},
      {"as high on the body running",
       {0, 0, 6},
       train,
       TypeBarrier::neverFall,
       Vector3{0, 0.6f, 0.5f},
       TC::bottom,
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Start();
    // At 2 a single stumble only brings the chaser to 1; from 1 it would be a catch and end the
    // run.
    Modules::distanceEnemy = 2;
    // Moving the body directly leaves the hero's lane data alone, so x = 0 still counts as the
    // lane it is leaving.
    if (c.heroX != 0) hero->transform().SetPosition({c.heroX, 0, 0});
    hero->isDown = c.rolling;
    GameObject* other = nullptr;
    // A zero size picks a plain box without barrier data. It is 2 high and centred at y = -1, so
    // its top lies at the hero's feet.
    if (c.size.x == 0) {
      other = Box("Floor", c.barrierAt, {3, 2, 3});
    } else {
      BarrierInformation* b = Barrier(c.barrierAt, c.size, c.type);
      b->isWallLeft = c.wallLeft;
      b->isWallRight = c.wallRight;
      other = &b->gameObject();
    }
    // The hero already stands on the ground from Start; clearing the record means a match below
    // can only come from this contact.
    hero->checkEnterExitCol = 0;
    Touch(*other, c.point);
    EXPECT_EQ(hero->typeCollider, c.expected);
    // Only what the hero stands on becomes the ground it can leave.
    EXPECT_EQ(hero->checkEnterExitCol == other->handle().Key(), c.expected == TC::bottom);
  }
}

TEST_F(Contacts, DuringFlightsAContactChangesTheSideAndNothingElse) {
  bool* flights[] = {&Modules::useJumper, &Modules::useRocket, &Modules::useCable};
  struct Contact {
    const char* name;
    Vector3 at, size;
    TypeBarrier type;
    Vector3 point;
    TC side;
    bool falling = false;
  } contacts[] = {
      {"head-on", {0, 0, 6}, {3, 3.6f, 10}, TypeBarrier::normal, {0, 1, 0.5f}, TC::front},
      {"side", {-5, 0, 0}, {3, 3.6f, 10}, TypeBarrier::normal, {-0.5f, 1, 0}, TC::left},
      {"small obstacle",
       {0, 0, 2},
       {2.6f, 1, 1.5f},
       TypeBarrier::slowSpeed,
       {0, 0, 0.5f},
       TC::slower},
      {"landing", {0, -3.6f, 0}, {3, 3.6f, 10}, TypeBarrier::normal, {0, 0, 0}, TC::bottom, true},
  };
  // Each flight meets each contact in a new world, so one reaction cannot hide the next.
  for (bool* flight : flights)
    for (const Contact& c : contacts) {
      SCOPED_TRACE(c.name);
      Fresh();
      HeroController* hero = Start();
      Modules::distanceEnemy = 2;
      *flight = true;
      // In a normal run a landing clears checkFalling and sets the run state. Starting from a
      // falling hero therefore makes any such reaction show up in the checks below.
      hero->checkFalling = c.falling;
      hero->statusHero = StatusHero::fall;
      Hush();
      Touch(*Barrier(c.at, c.size, c.type), c.point);
      EXPECT_EQ(hero->typeCollider, c.side);
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      EXPECT_EQ(Modules::distanceEnemy, 2);
      // Still 1, so the track was not halted as it is by a stumble.
      EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
      EXPECT_TRUE(hero->doneBackHero);
      EXPECT_EQ(hero->checkFalling, c.falling);
      EXPECT_EQ(hero->statusHero, StatusHero::fall);
      EXPECT_FALSE(Heard(Modules::audioCollider) || Heard(Modules::audioColliderDie));
    }
}

TEST_F(Contacts, DuringALaneChangeTheLaneBeingLeftIsHitHeadOnAndTheLaneEnteredFromTheSide) {
  struct Case {
    const char* name;
    float barrierX;
    Vector3 point;  // relative to the hero
    bool crash;
  } cases[] = {
      {"the lane being left", 0, {-0.5f, 1, 0}, true},
      {"the lane entered", 5, {0.5f, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Start();
    Modules::distanceEnemy = 2;
    hero->MoveRight(false);
    // Just past x = 2 the hero is still nearer to the lane at 0 than to the one at 5, so the
    // change is truly under way.
    ASSERT_GT(StepUntil([&] { return HeroAt().x > 2.0f; }, 60), 0);
    // The train at z = 8 begins at z = 3, so the physics does not reach the hero and only this
    // contact counts. With the hero near x = 2, the first point lies near x = 1.5, on its left
    // side; it is a head-on hit only because the barrier stands in the lane being left.
    Touch(*Train({c.barrierX, 0, 8}), HeroAt() + c.point);
    if (c.crash) {
      EXPECT_EQ(hero->typeCollider, TC::front);
      EXPECT_EQ(Modules::statusGame, StatusGame::over);
      EXPECT_EQ(hero->statusHero, StatusHero::fallA);
      EXPECT_EQ(hero->mesAniRunNow, K::dieFront);
    } else {
      EXPECT_EQ(hero->typeCollider, TC::right);
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      EXPECT_EQ(Modules::distanceEnemy, 1);  // a stumble
    }
    // Either way the hero is thrown back to the lane it came from.
    EXPECT_TRUE(hero->mesStartBack);
    // The throw back goes on even after the crash has ended the game, so both rows finish at x =
    // 0.
    StepSeconds(1.0);
    EXPECT_NEAR(HeroAt().x, 0, 1e-4);
  }
}

TEST_F(Contacts, ASideHitDuringABounceBackIsACrashOrTheEndOfTheHoverboard) {
  for (bool skis : {false, true}) {
    SCOPED_TRACE(skis ? "on the hoverboard" : "on foot");
    Fresh();
    HeroController* hero = Start();
    Modules::distanceEnemy = 2;
    Modules::useSkis = skis;
    // Two units off the lane gives the bounce-back a way to go, so it is still running when the
    // contact arrives.
    hero->transform().SetPosition({2, 0, 0});
    hero->HandleBackHero(1.0f);
    Touch(*Train({-5, 0, 0}), HeroAt() + Vector3{-0.5f, 1, 0});
    EXPECT_EQ(hero->typeCollider, TC::left);
    if (skis) {
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      EXPECT_FALSE(Modules::useSkis);
      // On the board the hit costs the board alone; the chaser comes no nearer.
      EXPECT_EQ(Modules::distanceEnemy, 2);
      EXPECT_EQ(hero->statusHero, StatusHero::run);
    } else {
      EXPECT_EQ(Modules::statusGame, StatusGame::over);
      // The barrier asks for a front fall by default, yet a side hit during a bounce-back uses the
      // fall towards the screen.
      EXPECT_EQ(hero->statusHero, StatusHero::fallB);
      EXPECT_EQ(hero->mesAniRunNow, K::dieBackScene);
    }
  }
}

TEST_F(Contacts, ThrownBackIntoABarrierTheHeroCrashesUnlessTheHoverboardTakesIt) {
  for (bool skis : {false, true}) {
    SCOPED_TRACE(skis ? "on the hoverboard" : "on foot");
    Fresh();
    HeroController* hero = Start();
    Modules::distanceEnemy = 2;
    Modules::useSkis = skis;
    // Halfway to the right lane, a barrier stands in the lane it came from. It does not stop
    // the body (a trigger), so only the bounce-back's own look at the barriers gathered sees it.
    hero->MoveRight(false);
    ASSERT_GT(StepUntil([&] { return HeroAt().x > 2.5f; }, 60), 0);
    Train({0, 0, 0})->GetComponent<engine::Collider>()->SetTrigger(true);
    // The barriers have to be gathered before the bounce-back starts, because it looks only at
    // what was collected here.
    hero->GetCollWhenBack();
    hero->HandleBackHero(1.0f);
    // Waits for the end of the bounce-back, whether it reaches the lane or is cut short by the
    // crash, with 120 frames as the limit.
    StepUntil([&] { return !hero->mesStartBack; }, 120);
    if (skis) {
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      EXPECT_FALSE(Modules::useSkis);
      EXPECT_NEAR(HeroAt().x, 0, 1e-4);  // the shield cleared it: on it goes
    } else {
      EXPECT_EQ(Modules::statusGame, StatusGame::over);
      EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    }
  }
}

// Traces the chaser's distance over two stumbles. Two seconds apart it goes 2, 1, 0 and the hero
// is caught. Six seconds apart it goes 2, 1, back to 2, then 1, and the run continues. On the
// hoverboard the second stumble would be the catch, but the shield takes it and sets the distance
// to 2.
TEST_F(Contacts, TwoStumblesWithinTheChasersFallBackTimeLetItCatchTheHero) {
  struct Case {
    const char* name;
    double gap;  // seconds between the two stumbles
    bool skis;
    StatusGame status;
    int distance;
  } cases[] = {
      {"2 s apart", 2.0, false, StatusGame::over, 0},
      {"6 s apart: the chaser dropped back between them", 6.0, false, StatusGame::play, 1},
      {"2 s apart on the hoverboard: the board is spent", 2.0, true, StatusGame::play, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Start();
    GameObject* chaser = world().CreateObject("Chaser");
    auto* enemy = chaser->AddComponent<EnemyController>();
    enemy->pointZNear = -6;
    enemy->pointZFar = -30;
    enemy->numEditSpeed = 0.75f;
    // The chaser has to know the hero, since a catch places it relative to the hero at pointZNear.
    enemy->myHero = hero;
    Modules::distanceEnemy = 2;
    Modules::useSkis = c.skis;
    // Silences what Start may have set off, so the stumble sound heard below belongs to this
    // contact.
    Hush();
    Touch(*Barrier({0, 0, 2}, {2.6f, 1, 1.5f}, TypeBarrier::slowSpeed), Vector3{0, 0.5f, 0.5f});
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);  // the track halts
    EXPECT_TRUE(Heard(Modules::audioCollider));
    EXPECT_TRUE(hero->doneBackHero);  // no bounce-back from a small obstacle
    // A small obstacle throws nobody back, so no lane change follows that would set the track
    // running again.
    Modules::speedAddMoreUse = 1.0f;  // as a lane change ending would
    StepSeconds(c.gap);
    Touch(*Barrier({0, 0, 2}, {2.6f, 1, 1.5f}, TypeBarrier::slowSpeed), Vector3{0, 0.5f, 0.5f});
    EXPECT_EQ(Modules::statusGame, c.status);
    EXPECT_EQ(Modules::distanceEnemy, c.distance);
    if (c.status == StatusGame::over) {
      EXPECT_EQ(hero->statusHero, StatusHero::fallC);
      EXPECT_EQ(hero->mesAniRunNow, K::dieCatch);
      // The chaser is brought in to the near place behind the hero.
      EXPECT_FLOAT_EQ(chaser->transform().position().z, enemy->pointZNear);
    } else {
      EXPECT_EQ(hero->statusHero, StatusHero::run);
    }
    // Holds in all three rows: two never had the board, and in the third the second stumble spent
    // it.
    EXPECT_FALSE(Modules::useSkis);
  }
}

// One head-on hit on the board clears what lies within the shield's radius. What stays does so for
// one of three reasons: it is out of range, it is marked neverDestroy, or it is a gate or tunnel
// marker.
TEST_F(Contacts, TheHoverboardsShieldClearsItsRadiusButGatesTunnelMarkersAndTheTrack) {
  HeroController* hero = Start();
  // Starting at 1 shows that the shield also pushes the chaser back to 2.
  Modules::distanceEnemy = 1;
  Modules::useSkis = true;
  GameObject* spark = world().CreateObject("ParSkisCollider");
  spark->SetActive(false);
  Modules::parSkisCollider = spark;
  // The radius is rangeReborn x speedGame: 78 at the start speed.
  ASSERT_FLOAT_EQ(Modules::rangeReborn * Modules::speedGame, 78.0f);
  BarrierInformation* ahead = Train({0, 0, 7});
  BarrierInformation* near = Train({5, 0, 60});
  // The position is the train's middle, so its near face is at z = 90, clearly beyond the radius
  // of 78. At z = 80 the face would be at 75, inside it.
  BarrierInformation* far = Train({0, 0, 95});
  // Well within the radius, so only neverDestroy keeps it standing.
  BarrierInformation* wall = Barrier({8.6f, 0, 20}, {1, 4.4f, 40});
  wall->neverDestroy = true;
  struct Pickup {
    TypeItems kind;
    float z;
    bool stays;
  } pickups[] = {{TypeItems::coin, 20, false},     {TypeItems::magnet, 40, false},
                 {TypeItems::nextGate, 30, true},  {TypeItems::startTunner, 35, true},
                 {TypeItems::endTunner, 45, true}, {TypeItems::mysteryBox, 90, true}};
  std::vector<ItemInformation*> items;
  // Items are added in table order, so the checks below can pair items[i] with pickups[i].
  for (const Pickup& p : pickups) items.push_back(Item(p.kind, {-5, 1.4f, p.z}));
  StepFrames(1);
  Hush();

  // The train at z = 7 has its near face at z = 2, which is where the point lies.
  Touch(*ahead, Vector3{0, 1, 2});
  EXPECT_EQ(hero->typeCollider, TC::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_TRUE(Heard(Modules::audioParColSkis));
  EXPECT_FALSE(Heard(Modules::audioColliderDie));
  EXPECT_TRUE(spark->activeSelf());
  for (BarrierInformation* b : {ahead, near}) {
    EXPECT_FALSE(b->parentBarrier->activeSelf());
    // Clearing takes two steps, hiding the group and switching off its controller, and both have
    // to happen.
    EXPECT_FALSE(b->parentBarrier->GetComponent<BarrierController>()->startNow);
  }
  EXPECT_TRUE(far->parentBarrier->activeSelf());
  EXPECT_TRUE(wall->parentBarrier->activeSelf());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(pickups[i].kind));
    EXPECT_EQ(items[i]->gameObject().activeSelf(), pickups[i].stays);
    // A cleared item is switched off as well as hidden; one that stays must keep running.
    EXPECT_EQ(items[i]->startNow, pickups[i].stays);
  }
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

TEST_F(Contacts, DuringTheTutorialStumblesHaveNoEffect) {
  struct Case {
    const char* name;
    Vector3 at, size;
    TypeBarrier type;
    Vector3 point;
    bool bouncesBack;
  } cases[] = {
      {"a small obstacle",
       {0, 0, 2},
       {2.6f, 1, 1.5f},
       TypeBarrier::slowSpeed,
       {0, 0.5f, 0.5f},
       false},
      {"a side hit", {-5, 0, 0}, {3, 3.6f, 10}, TypeBarrier::normal, {-0.5f, 1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Start();
    // This value turns the tutorial on and has to be set after Start, in the new world of each
    // row.
    Modules::gameGuide = "YES";
    Modules::distanceEnemy = 1;  // one more stumble would be a catch
    Hush();
    hero->transform().SetPosition({1, 0, 0});  // a little off the lane, as when hitting a wall
    Touch(*Barrier(c.at, c.size, c.type), c.point);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_FALSE(Heard(Modules::audioCollider));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    // The tutorial drops the penalty, not the movement: a side hit still throws the hero back to
    // its lane.
    EXPECT_EQ(!hero->doneBackHero, c.bouncesBack);
  }
}

// Uses the same head-on contact in each row and changes only the barrier's typeFalling, which then
// decides the clip, the hero state and the delay of the offer.
TEST_F(Contacts, ACrashPlaysItsClipSetsTheHeroStateAndOffersTheRevive) {
  struct Case {
    TypeFalling kind;
    StatusHero status;
    TypeAniRun clip;
    double delay;  // seconds to the save-me box
  } cases[] = {
      {TypeFalling::front, StatusHero::fallA, K::dieFront, 1.0},
      {TypeFalling::back, StatusHero::fallA, K::dieBack, 1.0},
      {TypeFalling::backScene, StatusHero::fallB, K::dieBackScene, 2.0},
      {TypeFalling::policeCatch, StatusHero::fallC, K::dieCatch, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Fresh();
    HeroController* hero = Start();
    Modules::distanceEnemy = 2;
    Hush();
    Touch(*Train({0, 0, 6}, c.kind), Vector3{0, 1, 0.5f});
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, c.status);
    EXPECT_EQ(hero->mesAniRunNow, c.clip);
    EXPECT_TRUE(Heard(Modules::audioColliderDie));
    // The chaser's fall-back and the ceiling probe are called off; only the offer waits.
    EXPECT_FALSE(hero->IsInvoking("UpdateFarEnemy"));
    EXPECT_FALSE(hero->IsInvoking("CheckCeintBlock"));
    EXPECT_TRUE(hero->IsInvoking("ShowBoxSaveMe"));
    // Only the fall towards the screen speeds the camera up, to a follow time of 0.01; the normal
    // time returns when the offer opens.
    EXPECT_EQ(camera->timeFollow == 0.01f, c.kind == TypeFalling::backScene);
    // A catch brings the chaser to 0, while the other crashes leave its distance untouched.
    EXPECT_EQ(Modules::distanceEnemy, c.kind == TypeFalling::policeCatch ? 0 : 2);

    // Stopping 0.1 s short and then stepping 0.2 s pins the delay down: for 1.0 s the box must be
    // closed at 0.9 and open at 1.1.
    StepSeconds(c.delay - 0.1);
    EXPECT_FALSE(box->activeSelf());
    // Thrown back at the screen, the glass cracks when the clip has played.
    EXPECT_EQ(crack->activeSelf(), c.kind == TypeFalling::backScene);
    StepSeconds(0.2);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(saveMe->mesShow);
    EXPECT_EQ(camera->timeFollow, camera->originTimeFollow);
  }
}

TEST_F(Contacts, ACrashOnTheBonusRoadLeavesTheBonusRoadInstead) {
  HeroController* hero = Start();
  Modules::useBonus = true;
  Touch(*Train({0, 0, 6}), Vector3{0, 1, 0.5f});
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  // The train asks for a front fall, but on the bonus road the backward clip plays instead.
  EXPECT_EQ(hero->mesAniRunNow, K::dieBack);
  // Longer than 3.0 s, the longest delay of an offer, so a box still hidden now was never going to
  // open.
  StepSeconds(3.5);
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(Contacts, TheDelayedOfferOpensOnlyIfTheRunIsStillOver) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers. A failed ASSERT
    // inside one leaves only that lambda, and the row goes on to its final check.
    void (*meanwhile)(HeroController&);
    bool opens;
  } cases[] = {
      {"nothing happened", [](HeroController&) {}, true},
      {"revived", [](HeroController&) { ASSERT_TRUE(Modules::HandleReborn()); }, false},
      {"the race was decided", [](HeroController& h) { h.SetStopGame(); }, false},
      {"an online race", [](HeroController&) { Modules::startViewOnline = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Start();
    // Gives the revive row keys to spend, as its HandleReborn has to succeed.
    Modules::totalKey = 5;
    Touch(*Train({0, 0, 6}), Vector3{0, 1, 0.5f});
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    // A front crash makes its offer after 1.0 s. The change comes halfway, at 0.5 s, and the box
    // is looked at after 1.5 s.
    StepSeconds(0.5);
    c.meanwhile(*hero);
    StepSeconds(1.0);
    EXPECT_EQ(box->activeSelf(), c.opens);
  }
}

TEST_F(Contacts, ADecidedRaceStopsTheHeroInItsIdlePoseAndLaterCrashesAreIgnored) {
  HeroController* hero = Start();
  hero->SetStopGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::stop);
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
  EXPECT_EQ(hero->mesAniRunNow, K::idleMenu);
  // Asked without a name, this covers any delayed call, so nothing can fire after the race is
  // decided.
  EXPECT_FALSE(hero->IsInvoking());
  // Calls the crash directly, without a contact, so that only the stopped game state can turn it
  // away.
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::stop);
  EXPECT_EQ(hero->mesAniRunNow, K::idleMenu);
  StepSeconds(2);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(crack->activeSelf());
}

TEST_F(Contacts, OnTheHoverboardASideWallIsRiddenForAJumpThenLeftForTheLane) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left wall" : "right wall");
    Fresh();
    HeroController* hero = Start();
    Modules::useSkis = true;
    // The wall is 1 wide, so its inner face is at 8.1, far from the hero. The ride starts from the
    // contact reported below, not from the physics.
    BarrierInformation* wall = Barrier({left ? -8.6f : 8.6f, 0, 0}, {1, 4.4f, 40});
    // This flag marks the wall as one to ride; the same kind of side contact with a plain train is
    // a stumble or a crash.
    wall->supportSkis = true;
    wall->neverDestroy = true;
    // The board under the hero throws sparks on the wall's side.
    GameObject* board = world().CreateObject("Skis", &hero->gameObject());
    auto* sparks = board->AddComponent<PlaySparksSkis>();
    sparks->parLeft = world().CreateObject("SparksLeft", board)->AddComponent<ParticleEffect>();
    sparks->parRight = world().CreateObject("SparksRight", board)->AddComponent<ParticleEffect>();
    hero->skisNow = board;
    // One unit towards the wall, so that the return to x = 0 at the end is a real move.
    hero->transform().SetPosition({left ? -1.0f : 1.0f, 0, 0});
    Touch(*wall, HeroAt() + Vector3{left ? -0.5f : 0.5f, 1, 0});
    // Only the emitter on the wall's side may play; the other has to stay off.
    EXPECT_TRUE(sparks->parLeft->isPlaying() == left && sparks->parRight->isPlaying() == !left);
    EXPECT_EQ(hero->typeCollider, left ? TC::left : TC::right);
    // 1 means a ride on the left wall, 2 on the right and 0 none, which is what it must return to
    // afterwards.
    EXPECT_EQ(hero->handleJumpSkisWall, left ? 1 : 2);
    EXPECT_EQ(hero->mesAniRunNow, left ? K::wallLeftSkis : K::wallRightSkis);
    EXPECT_TRUE(hero->mesStartJump);
    // Side moves are held back during the ride, and the hero returns to its lane when it is over.
    EXPECT_TRUE(hero->stopMoveLeftRight);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(Modules::useSkis);
    StepSeconds(2.5);
    EXPECT_EQ(hero->handleJumpSkisWall, 0);
    EXPECT_NEAR(HeroAt().x, 0, 1e-4);
  }
}

TEST_F(Contacts, ABalloonLandingLeavesTheBalloonOnTheRoofForThreeSeconds) {
  HeroController* hero = Start();
  // The box is 2 high with its centre at y = -1, so its top is level with the hero's feet.
  GameObject* roof = Box("Roof", {0, -1, 0}, {3, 2, 10});
  GameObject* balloon = world().CreateObject("Balloon", &hero->gameObject());
  hero->myHotAirBalloon = balloon;
  Modules::statusGame = StatusGame::flyScene;
  hero->CallAniNew(hero->aniDriver, K::balloonDriver, true, 1.0f, 0, -1);
  // The contact counts as the end of a flight only for a hero that is falling, so the state is set
  // by hand.
  hero->checkFalling = true;
  Touch(*roof, Vector3{0, 0, 0});
  EXPECT_EQ(hero->typeCollider, TC::bottom);
  EXPECT_EQ(hero->mesAniRunNow, K::balloonDown);
  EXPECT_FALSE(hero->checkFalling);
  // Hung under the roof, the balloon travels away with it instead of running on with the hero.
  EXPECT_EQ(balloon->parent(), roof);
  // 1.2 s is past the one-second landing clip but short of the balloon's three seconds; the next
  // 2.0 s bring the total to 3.2.
  StepSeconds(1.2);  // the landing clip has played: the run goes on
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_NE(hero->myHotAirBalloon.get(), nullptr);
  StepSeconds(2.0);
  EXPECT_EQ(hero->myHotAirBalloon.get(), nullptr);
}

TEST_F(Contacts, PickupsAreHiddenResetOrLeftInPlaceByKind) {
  struct Case {
    TypeItems kind;
    bool hidden;           // the track's object after the pickup
    // Trampoline and bonus road move the hero yet stay visible; the balloon does both, since the
    // hero takes off with a copy of it.
    bool heroMoves;        // the hero is put on the item
    bool waiting = false;  // a coin whose visible part has not appeared yet
    bool pulled = false;   // a coin on its way to the magnet
  } cases[] = {
      {TypeItems::coin, true, false},
      {TypeItems::coin, false, false, true},
      {TypeItems::coin, false, false, false, true},
      {TypeItems::magnet, true, false},
      {TypeItems::key, true, false},
      {TypeItems::trampoline, false, true},
      {TypeItems::roadBonus, false, true},
      {TypeItems::balloon, true, true},
      {TypeItems::startTunner, false, false},
      {TypeItems::endTunner, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Fresh();
    HeroController* hero = Start();
    // The item stands at x = 5 while the hero runs at 0, so the hero's x alone tells whether it
    // was put on the item.
    ItemInformation* item = Item(c.kind, {5, 1.4f, 0.8f});
    if (c.waiting) item->gameObject().GetChild(0)->SetActive(false);
    if (c.pulled) item->gameObject().AddComponent<MoveToMagnet>()->myMagnet = &hero->gameObject();
    // The flag starts opposite to what each tunnel marker sets: true before the start marker,
    // false before the end marker. Otherwise the checks below could pass with no change at all.
    Modules::allowUseHoverbike = c.kind != TypeItems::endTunner;
    hero->OnTriggerEnter(*item->gameObject().GetComponent<engine::Collider>());
    EXPECT_EQ(!item->gameObject().activeSelf(), c.hidden);
    // An item is used up when it is hidden or when it moves the hero. A waiting or pulled coin and
    // the tunnel markers stay switched on.
    EXPECT_EQ(!item->startNow, c.hidden || c.heroMoves);
    EXPECT_EQ(HeroAt().x == 5, c.heroMoves);
    if (c.kind == TypeItems::startTunner) {
      EXPECT_FALSE(Modules::allowUseHoverbike);
    }
    if (c.kind == TypeItems::endTunner) {
      EXPECT_TRUE(Modules::allowUseHoverbike);
    }
    if (c.kind == TypeItems::balloon) {
      // The hero carries a copy that touches nothing.
      ASSERT_TRUE(hero->myHotAirBalloon);
      EXPECT_EQ(hero->myHotAirBalloon->parent(), &hero->gameObject());
      // With its collider off, the carried copy cannot cause contacts while it moves with the
      // hero.
      EXPECT_FALSE(hero->myHotAirBalloon->GetComponent<engine::Collider>()->enabled());
    }
  }
}

TEST_F(Contacts, AGateWithAViewPointTurnsTheCameraToItForTwoSeconds) {
  HeroController* hero = Start();
  GameObject* block = world().CreateObject("Block");
  ItemInformation* gate = Item(TypeItems::nextGate, {0, 1.4f, 0.5f});
  gate->gameObject().SetParent(block, true);
  GameObject* view = world().CreateObject("View", &gate->gameObject());
  gate->pointFllow = view;
  // The camera must be following the hero beforehand, so that there is a target to return to after
  // the two seconds.
  camera->SetObjectFollow(&hero->gameObject());
  hero->OnTriggerEnter(*gate->gameObject().GetComponent<engine::Collider>());
  EXPECT_EQ(camera->objectFollow.get(), view);
  EXPECT_EQ(camera->timeFollow, 0.5f);
  EXPECT_EQ(gate->gameObject().parent(), nullptr);  // it no longer travels with its block
  StepSeconds(2.1);
  EXPECT_EQ(camera->objectFollow.get(), &hero->gameObject());
  EXPECT_EQ(camera->timeFollow, camera->originTimeFollow);
  // The stored gate is released at the end, so the camera turn leaves no reference behind.
  EXPECT_EQ(hero->itemCamera.get(), nullptr);
}

TEST_F(Contacts, PickupsCountOnlyInPlay) {
  HeroController* hero = Start();
  ItemInformation* coin = Item(TypeItems::coin, {0, 1.4f, 0.5f});
  // Covers states before, beside and after the run. The coin is the same throughout, so a single
  // wrong pickup would also fail the states that follow.
  for (StatusGame s : {StatusGame::menu, StatusGame::start, StatusGame::flyScene, StatusGame::over,
                       StatusGame::bonusEffect}) {
    Modules::statusGame = s;
    hero->OnTriggerEnter(*coin->gameObject().GetComponent<engine::Collider>());
    EXPECT_TRUE(coin->gameObject().activeSelf());
  }
}

// ---- with the physics ----

TEST_F(Contacts, BarriersTheTrackBringsIntoTheHeroCrashItOrAreRunUnder) {
  // The high bar's lower face is at 1.8 and the hero is 2 high, so it hits a standing hero and
  // clears one that rolls.
  struct Case {
    const char* name;
    Vector3 size;
    float bottom;  // y of the collider's lower face
    bool roll;
    StatusGame status;
    TypeBarrier type = TypeBarrier::normal;
  } cases[] = {
      {"a standing train", {3, 3.6f, 10}, 0.1f, false, StatusGame::over},
      {"a high bar", {3, 1.5f, 0.5f}, 1.8f, false, StatusGame::over},
      {"a high bar rolled under", {3, 1.5f, 0.5f}, 1.8f, true, StatusGame::play},
      // The track's jump boards are not steps to climb: their foot stops the hero.
      {"a low board", {3, 1.2f, 0.5f}, 0, false, StatusGame::over, TypeBarrier::alwaysFall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Start();
    Modules::distanceEnemy = 2;
    // Adding half the depth puts the near face at z = 12 whatever the thickness, one second away
    // at 12 units per second.
    BarrierInformation* b = Barrier({0, c.bottom, 12 + 0.5f * c.size.z}, c.size, c.type);
    GameObject* group = b->parentBarrier.get();
    bool rolled = false;
    // The loop ends at the crash or after 240 frames. At 0.2 units per frame that is 48 units,
    // enough for a barrier to pass the hero completely.
    for (int f = 0; f < 240 && Modules::statusGame == StatusGame::play; ++f) {
      Vector3 p = group->transform().position();
      // The roll starts late, about 0.2 s before the bar arrives, so that it has not ended by the
      // time the bar is overhead. The flag keeps it to one roll.
      if (c.roll && !rolled && p.z < 2.5f) {
        hero->MoveDown(false);
        rolled = true;
      }
      p.z -= 12.0f / 60.0f;  // the track at 12 units per second
      // The group is moved, as the track does it, and carries the collider along.
      group->transform().SetPosition(p);
      world().Step(1.0 / 60.0);
    }
    EXPECT_EQ(Modules::statusGame, c.status);
    if (c.status == StatusGame::over) {
      EXPECT_EQ(hero->typeCollider, TC::front);
      EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    }
    // The barrier may stop the run but must not push the hero along with it.
    EXPECT_NEAR(HeroAt().z, 0, 0.05f);
  }
}

TEST_F(Contacts, TheSideWallThrowsTheHeroBackIntoTheOuterLaneAndTheTrackWaitsForIt) {
  HeroController* hero = Start({5, 0, 0});
  // Start only places the body at x = 5. The lane numbers and the point to return to have to
  // match, or the hero would still count itself in the centre lane.
  hero->numberLaneOld = hero->numberLaneNew = 1;
  hero->oldPointBefore = {5, 0, 0};
  // With a length of 400 the wall has no end near the hero, so the contact comes from its flat
  // inner face at x = 8.1.
  BarrierInformation* wall = Barrier({8.6f, 0, 0}, {1, 4.4f, 400});
  wall->isWallRight = wall->supportSkis = wall->neverDestroy = true;
  Modules::distanceEnemy = 2;
  hero->MoveRight(false);  // towards x = 10, into the wall
  // The hero is half a unit wide on each side, so it meets the wall near x = 7.6, before the lane
  // at 10 is reached.
  ASSERT_GT(StepUntil([&] { return !hero->doneBackHero; }, 60), 0);
  EXPECT_EQ(hero->typeCollider, TC::right);
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);
  ASSERT_GT(StepUntil([&] { return hero->doneBackHero; }, 120), 0);
  EXPECT_NEAR(HeroAt().x, 5, 1e-4);
  EXPECT_EQ(hero->numberLaneOld, 1);
  EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);  // back in the lane, the track runs again
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  StepSeconds(5.0);
  EXPECT_EQ(Modules::distanceEnemy, 2);  // the chaser dropped back
}

TEST_F(Contacts, TheSideWallsOfTwoBlocksMetAtTheirSeamAreOneWallToBounceOff) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    Fresh();
    HeroController* hero = Start({5 * side, 0, 0});
    // Lanes count -1, 0 and 1 from left to right, so the sign of the side is also the lane number.
    hero->numberLaneOld = hero->numberLaneNew = static_cast<int>(side);
    hero->oldPointBefore = {5 * side, 0, 0};
    // Two blocks' walls butting at the hero's z.
    for (float z : {-15.0f, 15.0f}) {
      BarrierInformation* wall = Barrier({8.6f * side, 0, z}, {1, 4.4f, 30});
      (side < 0 ? wall->isWallLeft : wall->isWallRight) = true;
      wall->supportSkis = wall->neverDestroy = true;
    }
    Modules::distanceEnemy = 2;
    if (side < 0)
      hero->MoveLeft(false);
    else
      hero->MoveRight(false);
    ASSERT_GT(StepUntil([&] { return !hero->doneBackHero; }, 60), 0);
    ASSERT_GT(StepUntil([&] { return hero->doneBackHero; }, 120), 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(HeroAt().x, 5 * side, 1e-4);
    // Two contacts counted as two stumbles would take the distance from 2 to 0, a catch. It has to
    // end at 1.
    EXPECT_EQ(Modules::distanceEnemy, 1) << "one stumble";
  }
}

TEST_F(Contacts, RunningOffTheEndOfARoofTheHeroDropsOrFallsToTheTrack) {
  struct Case {
    float height;
    bool falls;  // more than 5.5 down from the ray point: the falling state and its clip
  } cases[] = {{3.6f, false}, {8.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Fresh();
    HeroController* hero = Start({0, c.height, 0});
    // The hero stands on a roof that the track carries away under it.
    BarrierInformation* roof = Barrier({0, 0, 4}, {3, c.height, 10});
    // The roof did not exist while Start stepped its frames, so the hero had begun to drop and is
    // lifted back onto it here.
    hero->transform().SetPosition({0, c.height, 0});
    StepFrames(10);
    ASSERT_NEAR(HeroAt().y, c.height, 0.05f);
    // Real contact with the roof has made it the recorded ground, which is what the hero later
    // leaves.
    EXPECT_EQ(hero->checkEnterExitCol, roof->gameObject().handle().Key());
    GameObject* group = roof->parentBarrier.get();
    bool fell = false;
    // The roof reaches 9 units ahead and slides away at 12 units per second, so it is gone after
    // about 0.8 s. The rest of the four seconds is for the drop and the landing.
    for (int f = 0; f < 240; ++f) {
      Vector3 p = group->transform().position();
      p.z -= 12.0f / 60.0f;
      group->transform().SetPosition(p);
      world().Step(1.0 / 60.0);
      // The falling state is checked only in the first frame it is seen, before a landing can
      // change the clip again.
      if (hero->checkFalling && !fell) {
        fell = true;
        EXPECT_EQ(hero->statusHero, StatusHero::fall);
        EXPECT_EQ(hero->mesAniRunNow, K::fallNormal);
      }
    }
    // A drop of 3.6 stays under the 5.5 limit and never enters the falling state; one of 8 does.
    // Both have to end on the ground, running.
    EXPECT_EQ(fell, c.falls);
    EXPECT_FALSE(hero->checkFalling);  // landed
    EXPECT_NEAR(HeroAt().y, 0, 0.05f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
  }
}

}  // namespace
}  // namespace hero_test
