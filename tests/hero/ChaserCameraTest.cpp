// The chaser's following, near and far places, sounds and end-of-run clip; the camera's follow,
// its roof rule, its parked view and the start of the follow after the menu animation.
#include "HeroWorld.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "hero/ParticleEffect.h"

namespace hero_test {
namespace {

// Steps a simulated world frame by frame and checks where the chaser and the camera stand, which
// clip plays and when a follow begins or ends. Both fixtures start from the running hero of
// HeroWorld and cancel its pending invokes, so that only the case itself changes the state. Cases
// write the shared Modules fields or the hero's status and then step the world, since the
// controllers react during a step. This helper supplies clips of a chosen length for both the
// chaser's player and the camera's animator.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float seconds) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->length = seconds;
  // The X scale is held at 1 from start to end, so the clip takes time without moving anything the
  // cases measure.
  clip->AddTrack("", engine::AnimatedProperty::ScaleX, {{0, 1}, {seconds, 1}});
  return clip;
}

// Chasing() is the usual way in: it starts the hero, builds the chaser and puts it at its
// distance. Shown() and Playing() read enemy_, so a chaser must be made first, and made again
// after each Fresh().
class Chaser : public HeroWorld {
 protected:
  // The chaser near behind the hero, two model parts, clips of half a second.
  EnemyController* MakeChaser() {
    GameObject* root = world().CreateObject("Chaser");
    world().CreateObject("Body", root);
    world().CreateObject("Head", root);
    auto* enemy = root->AddComponent<EnemyController>();
    auto* player = root->AddComponent<engine::Animation>();
    // Nothing may play by itself; a clip seen later was started by the controller.
    player->playAutomatically = false;
    // Each field gets the very name under which its clip is added to the player, so a clip seen
    // playing tells which field was used.
    for (auto [field, name] : {std::pair{&enemy->aniRun, "Run"},
                               {&enemy->aniJump, "Jump"},
                               {&enemy->aniFall, "Fall"},
                               {&enemy->aniStan, "Stan"},
                               {&enemy->aniAttack, "Attack"},
                               {&enemy->aniIdleStart, "Idle"}}) {
      *field = name;
      player->AddClip(Clip(name, 0.5f));
    }
    enemy->aniEnemy = player;
    enemy->pointX = 1.5f;
    enemy->pointZNear = -6;
    enemy->pointZFar = -30;
    enemy->numEditSpeed = 0.75f;
    enemy_ = enemy;
    return enemy;
  }
  // Hero running, chaser started for the run at distance `distance`.
  EnemyController* Chasing(int distance = 1) {
    HeroController* hero = Running();
    hero->CancelInvoke();  // its own drop-back of the chaser would cut into these cases
    EnemyController* enemy = MakeChaser();
    StepFrames(1);
    Modules::distanceEnemy = distance;
    // Old and current distance start equal, so the first frame sees no change and starts no move
    // between near and far.
    enemy->oldDistanceEnemy = distance;
    enemy->ReStart(false);
    return enemy;
  }
  // Hiding switches the model parts and not the root, so the first part is asked.
  bool Shown() const { return enemy_->gameObject().GetChild(0)->activeSelf(); }
  // An empty string means that no clip is playing.
  std::string Playing() const {
    const engine::AnimationState* s = enemy_->ClipPlayer()->playingState();
    return s ? s->name() : "";
  }

  EnemyController* enemy_ = nullptr;
};

TEST_F(Chaser, AtTheStartItStandsAtItsPlaceBehindTheHeroAndRuns) {
  EnemyController* enemy = Chasing(1);
  EXPECT_EQ(enemy->transform().position(), (Vector3{1.5f, HeroAt().y, -6}));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Playing(), "Run");
  EXPECT_FLOAT_EQ(enemy->ClipPlayer()->playingState()->speed, 0.75f);
  // This is the hero's place minus the chaser's: 0 - 1.5 across, no difference in height, and 0 -
  // (-6) along the road.
  EXPECT_EQ(enemy->detalPoint, (Vector3{-1.5f, 0, 6}));
  Fresh();
  EnemyController* far = Chasing(2);
  EXPECT_EQ(far->transform().position().z, -30);
  EXPECT_FALSE(Shown()) << "far away it is out of sight";
}

TEST_F(Chaser, ItMovesBetweenNearAndFarAtFifteenTimesTheRunSpeed) {
  for (float speedGame : {1.0f, 1.5f}) {
    SCOPED_TRACE(speedGame);
    Fresh();
    EnemyController* enemy = Chasing(1);
    Modules::speedGame = speedGame;
    Modules::distanceEnemy = 2;
    // The change is noticed in this frame; the distance is measured from here so that the six
    // frames below are all full moves.
    StepFrames(1);
    EXPECT_FLOAT_EQ(enemy->speedMove, 15 * speedGame);
    const float z0 = enemy->transform().position().z;
    StepFrames(6);
    // At speed 1 six frames make 15 * 6 / 60 = 1.5 units, at speed 1.5 they make 2.25.
    EXPECT_NEAR(z0 - enemy->transform().position().z, 15 * speedGame * 6 / 60.0f, 1e-3f);
    EXPECT_TRUE(Shown()) << "hidden only on arrival";
    // The way from -6 to -30 is 24 units, 1.6 seconds at the slower speed, so three seconds are
    // enough to arrive.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(enemy->transform().position().z, -30);
    EXPECT_FALSE(Shown());
    Modules::distanceEnemy = 1;  // a stumble: back it comes, visible at once
    StepFrames(1);
    EXPECT_TRUE(Shown());
    StepSeconds(3);
    EXPECT_FLOAT_EQ(enemy->transform().position().z, -6);
  }
}

// The chaser compares the distance with oldDistanceEnemy once it is stepped, so values that come
// and go between two steps are not seen.
TEST_F(Chaser, ADistanceThatChangesAndChangesBackWithinAFrameStartsNoMove) {
  EnemyController* enemy = Chasing(1);
  Modules::distanceEnemy = 2;
  Modules::distanceEnemy = 1;
  StepFrames(2);
  EXPECT_FALSE(enemy->mesMoveNearFar);
  EXPECT_EQ(enemy->transform().position().z, -6);
  Modules::distanceEnemy = 0;  // a catch moves it by itself, not by this rule
  StepFrames(2);
  EXPECT_FALSE(enemy->mesMoveNearFar);
  // The 0 is not taken over as the old distance either.
  EXPECT_EQ(enemy->oldDistanceEnemy, 1);
}

TEST_F(Chaser, NearAndFarSoundsPlayOnEveryChangeUnlessSwitchedOff) {
  auto near = engine::AudioClip::Create("PoNear", std::vector<float>(4410, 0.1f));
  auto far = engine::AudioClip::Create("PoFar", std::vector<float>(4410, 0.1f));
  Modules::audioPoNear = near;
  Modules::audioPoFar = far;
  for (bool playAudio : {true, false}) {
    SCOPED_TRACE(playAudio);
    Fresh();
    Modules::audioPoNear = near;
    Modules::audioPoFar = far;
    GameObject* pool = world().CreateObject("Pool");
    std::vector<engine::Ref<engine::AudioSource>> sources;
    for (int i = 0; i < 4; ++i) sources.emplace_back(pool->AddComponent<engine::AudioSource>());
    // Modules keeps a pointer to this local vector, which is why it is set back to null before the
    // vector goes out of scope.
    Modules::audioSource = &sources;
    EnemyController* enemy = Chasing(1);
    enemy->playAudio = playAudio;
    std::vector<const engine::AudioClip*> heard;
    // Notes the clip of each busy source and stops it, so that one start is counted once. The
    // comma keeps both actions under the if.
    auto listen = [&] {
      for (auto& s : sources)
        if (s->isPlaying()) heard.push_back(s->clip.get()), s->Stop();
    };
    // Starting near, the changes to 2, 1 and 2 must give far, near, far. Listening comes right
    // after the first frame because the clips are much shorter than the three seconds that let the
    // move finish.
    for (int d : {2, 1, 2}) {
      Modules::distanceEnemy = d;
      StepFrames(1);
      listen();
      StepSeconds(3);
    }
    const std::vector<const engine::AudioClip*> expected =
        playAudio ? std::vector<const engine::AudioClip*>{far.get(), near.get(), far.get()}
                  : std::vector<const engine::AudioClip*>{};
    EXPECT_EQ(heard, expected);
    Modules::audioSource = nullptr;
  }
}

TEST_F(Chaser, DuringTheBonusRoadAStumbleDoesNotShowIt) {
  EnemyController* enemy = Chasing(2);
  ASSERT_FALSE(Shown());
  Modules::useBonus = true;
  // Applies the bonus to the model at once; the stumble that follows must not undo it.
  enemy->ShowMesh();
  Modules::distanceEnemy = 1;
  StepFrames(2);
  EXPECT_FALSE(Shown());
  Modules::useBonus = false;
  enemy->ShowMesh();
  // The bonus only holds the chaser back: once it is off, ShowMesh() brings it into view.
  EXPECT_TRUE(Shown());
}

TEST_F(Chaser, ACaughtHeroMakesItAttackExactlyOnce) {
  EnemyController* enemy = Chasing(1);
  hero_->statusHero = StatusHero::fallC;
  Modules::statusGame = StatusGame::over;
  StepFrames(1);
  EXPECT_EQ(Playing(), "Attack");
  EXPECT_TRUE(enemy->overGame);
  // A clip started anew in each frame would still be playing after these three seconds.
  StepSeconds(3);  // the half-second clip ended and was not played again
  EXPECT_FALSE(enemy->ClipPlayer()->isPlaying());
  EXPECT_EQ(enemy->mesRunAniNow, StatusHero::fallC);
}

// The game is only stopped here, not over: either fall ends the chase with the same clip, while a
// hero still in the run status leaves the chaser running.
TEST_F(Chaser, EndOfRunClipsByTheHeroesFall) {
  struct Case {
    StatusHero hero;
    const char* clip;
    bool over;
  } cases[] = {{StatusHero::fallA, "Stan", true},
               {StatusHero::fallB, "Stan", true},
               {StatusHero::run, "Run", false}};
  for (const Case& c : cases) {
    Fresh();
    EnemyController* enemy = Chasing(1);
    hero_->statusHero = c.hero;
    Modules::statusGame = StatusGame::stop;
    StepFrames(1);
    EXPECT_EQ(Playing(), c.clip);
    EXPECT_EQ(enemy->overGame, c.over);
  }
}

TEST_F(Chaser, OnceTheRunIsOverItHeadsForTheHeroesLaneWithoutItsOffset) {
  EnemyController* enemy = Chasing(1);
  // The chaser ran 1.5 to the side of the hero, so with its offset kept it would end at 6.5 and
  // not at 5.
  hero_->oldPointBefore = {5, 0, 0};
  hero_->statusHero = StatusHero::fallA;
  Modules::statusGame = StatusGame::over;
  StepSeconds(1);
  EXPECT_NEAR(enemy->transform().position().x, 5, 1e-3f);
}

// Recorded each physics step and followed timeDelayFollow steps later: the same delay at 30 and
// 60 frames per second.
class ChaserDelay : public Chaser, public ::testing::WithParamInterface<int> {};

TEST_P(ChaserDelay, ALaneChangeShowsInTheChaserAFifthOfASecondLater) {
  const double dt = 1.0 / GetParam();
  EnemyController* enemy = Chasing(1);
  // Lets the recorded path grow longer than the delay before the lane change, so that the chaser
  // is already following old points.
  StepSeconds(0.5, dt);
  const float heading = enemy->pointNewEnemy.x;
  hero_->speedMoveLeftRight = 10;
  hero_->MoveRight(false);
  // -1 stands for "not seen yet"; each time is taken only at the first change.
  double heroMoved = -1, chaserMoved = -1, t = 0;
  const float heroX = HeroAt().x;
  while (t < 1.0 && chaserMoved < 0) {
    world().Step(dt);
    t += dt;
    if (heroMoved < 0 && HeroAt().x != heroX) heroMoved = t;
    // The point the chaser heads for is watched, not its position, which may lag behind it.
    if (chaserMoved < 0 && enemy->pointNewEnemy.x != heading) chaserMoved = t;
  }
  ASSERT_GE(heroMoved, 0);
  ASSERT_GE(chaserMoved, 0);
  // Both moments are seen only at the end of a frame, so the gap may be off by one frame. With the
  // extra 0.02 the margin is about 0.053 s at 30 frames per second and 0.037 s at 60.
  EXPECT_NEAR(chaserMoved - heroMoved, 0.2, dt + 0.02);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ChaserDelay, ::testing::Values(30, 60));

// ---- camera ----

class Camera : public HeroWorld {
 protected:
  // A camera following the hero (as after its menu animation) with the offset (0, 6, -10).
  CameraController* Following() {
    // Sets by hand what the menu animation would leave behind. The offset in use and its origin
    // are made equal, so the camera's goal is the hero's place plus (0, 6, -10) from the first
    // step.
    HeroController* hero = Running();
    hero->CancelInvoke();  // the ceiling probe would overrule the roofs these cases set
    auto* cam = world().FindObjectOfType<CameraController>();
    cam->originPoint = {0, 6, -10};
    cam->originAngle = {15, 0, 0};
    cam->deltaPoint = cam->originDeltaPoint = cam->originPoint;
    cam->deltaAngle = cam->originAngle;
    cam->objectFollow = Modules::mainCharacter;
    cam->mesStartFollow = true;
    return cam;
  }
  Vector3 CamAt(CameraController* cam) const { return cam->transform().position(); }
};

TEST_F(Camera, ItFollowsTheHeroSmoothlyAndSettlesAtTheOffset) {
  CameraController* cam = Following();
  StepSeconds(3);
  EXPECT_NEAR(CamAt(cam).y, HeroAt().y + 6, 1e-2f);
  EXPECT_NEAR(CamAt(cam).z, -10, 1e-2f);
  EXPECT_NEAR(cam->transform().eulerAngles().x, 15, 1e-2f);
  hero_->MoveRight(false);
  // Three frames are a small part of the smoothing time, so the camera has set off but cannot have
  // caught up.
  StepFrames(3);
  const float x3 = CamAt(cam).x;
  EXPECT_GT(x3, 0);
  EXPECT_LT(x3, HeroAt().x) << "smoothed: behind the hero's sideways move";
  StepSeconds(5);
  EXPECT_NEAR(CamAt(cam).x, 5, 1e-2f);
}

// A damped spring over the frame time: after the same seconds the camera is nearly at the same
// place at 30 and at 60 frames per second.
class CameraFrameRate : public Camera, public ::testing::WithParamInterface<int> {};

TEST_P(CameraFrameRate, TheFollowDependsOnSecondsNotFrames) {
  float v = 0, x = 0;
  const float dt = 1.0f / static_cast<float>(GetParam());
  // The velocity v is carried from call to call; the spring needs it to go on smoothly. The loop
  // makes 15 or 30 calls, half a second in both cases.
  for (int i = 0; i < GetParam() / 2; ++i) x = CameraController::SmoothDamp(x, 10, v, 0.25f, dt);
  // Half a second of a 0.25 s spring: 10 * (1 - (1 + 4) e^-4) of the way.
  EXPECT_NEAR(x, 10 * (1 - 5 * std::exp(-4.0f)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, CameraFrameRate, ::testing::Values(30, 60));

TEST_F(Camera, ACrashPlaysTheBurstAndShakesTheCameraBrieflyAroundItsFollow) {
  CameraController* cam = Following();
  GameObject* burst = world().CreateObject("Burst", &cam->gameObject());
  for (int i = 0; i < 4; ++i)
    world().CreateObject("P", burst)->transform().SetLocalPosition({0.5f, 0, 0});
  auto* effect = burst->AddComponent<ParticleEffect>();
  effect->playOnEnable = true;  // as the content makes it
  // The burst has to be inactive before the crash, since it is being switched on that starts the
  // effect.
  burst->SetActive(false);
  cam->crashBurst = burst;
  StepSeconds(2.0);  // settled at the offset
  const Vector3 rest = CamAt(cam);
  Modules::distanceEnemy = 2;
  hero_->ColliderWithBarrier(TypeFalling::front);
  EXPECT_TRUE(burst->activeSelf());
  // The largest distance over 12 frames is kept, because a shake may pass close to its rest place
  // in any single frame.
  float most = 0;
  for (int i = 0; i < 12; ++i) {
    StepFrames(1);
    most = std::max(most, (CamAt(cam) - rest).Magnitude());
  }
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_GT(most, 0.05f) << "the camera shakes";
  EXPECT_LT(most, cam->shakeAmplitude + 0.05f);
  // With the 0.2 seconds already stepped this goes past the end of the shake, so the remaining
  // time must be exactly zero.
  StepSeconds(cam->shakeSeconds);
  EXPECT_EQ(cam->shakeTime, 0.0f);
  EXPECT_NEAR((CamAt(cam) - rest).Magnitude(), 0, 0.02f) << "and comes back to its follow";
}

TEST_F(Camera, UnderARoofTheCameraRisesLessThanTheHero) {
  CameraController* cam = Following();
  cam->timeFollow = 0.0001f;  // no smoothing: read the goal
  // Without its body the hero stays where each case puts it.
  world().Destroy(hero_->Body());
  world().Destroy(hero_->myCollider.get());
  // The destroyed parts are gone only at the end of a frame, so one passes before the hero is
  // placed.
  StepFrames(1);
  // Under a roof the offset of 6 shrinks by the hero's height above the ground divided by 2.5. At
  // 4 the height over the ground at -1 is 5, which takes off 2; at 13.9 it is 14.9, which takes
  // off 5.96. From a height of 15 on nothing is taken off. Below -1 the height counts from -20.7,
  // so -10 gives 10.7 and takes off 4.28.
  struct Case {
    float heroY;
    bool roof;
    float offsetY;
  } cases[] = {
      {4, true, 6 - 2},  // (4 - (-1)) / 2.5
      {0, true, 6 - 0.4f},
      {13.9f, true, 6 - 5.96f},
      {14, true, 6},  // 15 above the ground the full offset applies again
      {4, false, 6},
      {-10, true, 6 - (-10 + 20.7f) / 2.5f},  // below the normal ground the low one counts
      {-5, true, 6},                          // 15 above the low ground
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroY);
    // A roof overhead is known to the camera by the hoverbike not being allowed.
    Modules::allowUseHoverbike = !c.roof;
    hero_->transform().SetPosition({0, c.heroY, 0});
    world().Step(1.0 / 60);
    EXPECT_NEAR(CamAt(cam).y - HeroAt().y, c.offsetY, 2e-3f);
  }
  // Flights and the balloon ride keep the full offset under any roof.
  Modules::allowUseHoverbike = false;
  // Without the flight the hero at 4 under this roof would get an offset of 4, as in the first
  // case.
  Modules::useRocket = true;
  hero_->transform().SetPosition({0, 4, 0});
  world().Step(1.0 / 60);
  EXPECT_NEAR(CamAt(cam).y - HeroAt().y, 6, 2e-3f);
}

TEST_F(Camera, AParkedCameraFollowsAgainAfterItsStayWithTheParkedSmoothing) {
  CameraController* cam = Following();
  StepSeconds(1);
  // The last two arguments are the length of the stay, 1.5 seconds, and the smoothing time used
  // once the camera follows again.
  cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1.0f);
  // Still 0.1 seconds short of the end of the stay, so the camera must be exactly at the given
  // point; the next 0.2 seconds carry it past the end.
  StepSeconds(1.4);
  EXPECT_EQ(CamAt(cam), (Vector3{0, 19.5f, -5.5f}));
  EXPECT_NEAR(cam->transform().eulerAngles().x, 25, 1e-3f);
  StepSeconds(0.2);
  EXPECT_TRUE(cam->allowFollow);
  // The follow's goal is lower than the parked point, so going down shows that it has begun.
  EXPECT_LT(CamAt(cam).y, 19.5f);
  EXPECT_EQ(cam->timeFollow, 1.0f) << "until something resets it";
  cam->ResetTimeFollow();
  EXPECT_EQ(cam->timeFollow, 0.25f);
}

TEST_F(Camera, WithoutAFollowedObjectTheCameraStays) {
  CameraController* cam = Following();
  StepSeconds(1);
  world().Destroy(&hero_->gameObject());
  StepFrames(1);  // gone at the end of this frame
  const Vector3 at = CamAt(cam);
  StepSeconds(0.5);
  EXPECT_EQ(CamAt(cam), at);
}

// Following() is not used here because it sets mesStartFollow itself, and that is the flag under
// test.
TEST_F(Camera, TheFollowStartsWhenTheMenuAnimationReachesItsLastState) {
  Ground();
  MakeHero();
  CameraController* cam = MakeCamera();
  cam->originPoint = {0, 6, -10};
  cam->originAngle = {15, 0, 0};
  auto controller = std::make_shared<engine::AnimatorController>();
  // The menu state loops until it is told to leave; the other two run once, for 0.5 and 0.1
  // seconds.
  controller->states = {{"CameraMenu", Clip("CameraMenu", 1), 1, true},
                        {"CameraMenuMove", Clip("CameraMenuMove", 0.5f), 1, false},
                        {"CameraMenuRun", Clip("CameraMenuRun", 0.1f), 1, false}};
  // The first change waits for the trigger. The second has none and happens when the move clip has
  // played to its end.
  controller->transitions = {{"CameraMenu", "CameraMenuMove", "TriPlay"},
                             {"CameraMenuMove", "CameraMenuRun", "", true, 1}};
  auto* animator = cam->gameObject().AddComponent<engine::Animator>();
  animator->controller = controller;
  StepFrames(1);
  cam->CallStart();
  EXPECT_EQ(cam->transform().localPosition(), (Vector3{0, 6, -10}));
  // Two full rounds of the looping menu clip pass without the follow starting.
  StepSeconds(2);
  EXPECT_FALSE(cam->mesStartFollow) << "the menu view holds";
  animator->SetTrigger("TriPlay");
  // 0.45 seconds are still inside the 0.5-second move clip; with the next 0.3 the last state has
  // been reached.
  StepSeconds(0.45);
  EXPECT_FALSE(cam->mesStartFollow);
  StepSeconds(0.3);
  EXPECT_TRUE(cam->mesStartFollow);
  // The animator is switched off so that it and the follow do not both place the camera.
  EXPECT_FALSE(animator->enabled());
  EXPECT_EQ(cam->deltaPoint, cam->originPoint);
  EXPECT_EQ(cam->deltaAngle, cam->originAngle);
  EXPECT_EQ(cam->objectFollow.get(), Modules::mainCharacter.get());
  // The next menu build shows the menu animation again and waits for it.
  cam->CallStart();
  EXPECT_FALSE(cam->mesStartFollow);
  EXPECT_TRUE(animator->enabled());
  StepSeconds(0.5);
  EXPECT_TRUE(animator->IsInState("CameraMenu"));
  EXPECT_FALSE(cam->mesStartFollow);
}

TEST_F(Camera, PoweredClimbsLowerThePitchAndSlowTheFollowWithHeight) {
  CameraController* cam = Following();
  StepSeconds(2);
  Modules::useRocket = true;
  hero_->speedJumpRocket = 2;
  hero_->JumpHero();
  // The smoothing time grows with the hero's height, 0.2 seconds at a height of 10 for example,
  // and is already set by the jump call before any step.
  EXPECT_NEAR(cam->timeFollow, 0.02f * HeroAt().y, 1e-4f);
  const float pitch = cam->transform().eulerAngles().x;
  cam->mesStartFollow = false;  // only the climb turns it
  StepFrames(6);
  // The pitch falls by 70 degrees a second, so six frames take off 7 and bring about 15 down to
  // about 8.
  EXPECT_NEAR(cam->transform().eulerAngles().x, pitch - 70 * 6 / 60.0f, 1e-2f);
  EXPECT_NEAR(cam->timeFollow, 0.02f * HeroAt().y, 1e-4f);
  // Another second at that rate would go far past zero; the pitch has to stop at exactly level.
  StepSeconds(1);
  EXPECT_EQ(cam->transform().eulerAngles().x, 0) << "never below level";
}

}  // namespace
}  // namespace hero_test
