// The hero's lanes, jumps, hangs, roll and move buffer.
#include "HeroWorld.h"

namespace hero_test {
namespace {

// Drives a hero through swipes in a stepped world and reads the result from the hero's fields and
// from the global state in Modules. A swipe is a direct method call, so what it decides at once
// can be checked before the next frame, while moves, climbs, hangs and falls need stepping. The
// table tests call Fresh before each case, because Modules outlives a single hero. Where a test
// builds its own hero, it steps one frame before setting the game state to play.
class HeroMovement : public HeroWorld {};

// Lane changes a bit quicker than the defaults, so a test runs in few frames: 0.5 s a lane.
void QuickLanes(HeroController& hero) {
  // The hero multiplies this by numSpeedAct, which is 2: 10 units per second over a 5 unit lane
  // gives the 0.5 s.
  hero.speedMoveLeftRight = 5.0f;
}

TEST_F(HeroMovement, TheMoveBufferKeepsOnlyTheLastRefusedSwipeAndRunsItWhenTheMoveEnds) {
  // Swipes during a lane change from lane 0 to 1: L/R/U buffered, l unbuffered.
  struct Case {
    const char* name;
    const char* swipes;
    int laneAfter;
    bool jumped;
    // The buffer holds a code for the waiting swipe: 0 for none, 2 for right and 3 for a jump.
    int bufferAfter;
  } cases[] = {
      {"a buffered left runs when the right move ends", "L", 0, false, 0},
      {"a left swipe without buffering is lost", "l", 1, false, 0},
      {"a jump is not refused by a lane change, and it clears the buffer", "LU", 1, true, 0},
      {"of two refused swipes only the later counts", "RL", 0, false, 0},
      {"a buffered right waits while the hero is in the right lane", "LR", 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Running();
    QuickLanes(*hero);
    hero->MoveRight(true);
    // The swipes must arrive while the lane change still runs, and five frames are only a small
    // part of its half second.
    StepFrames(5);
    for (const char* k = c.swipes; *k; ++k) {
      switch (*k) {
        case 'L':
          hero->MoveLeft(true);
          break;
        case 'l':
          hero->MoveLeft(false);
          break;
        case 'R':
          hero->MoveRight(true);
          break;
        case 'U':
          hero->MoveUp(true);
          break;
      }
    }
    EXPECT_EQ(hero->numberLaneNew, 1) << "a refused swipe does not change the running move";
    // At 60 frames per second this is one second, enough for the rest of the first lane change and
    // for a half-second change back.
    ASSERT_GT(StepUntil([&] { return hero->doneMoveLeftRight; }, 60), 0);
    EXPECT_EQ(hero->addMoreMove, c.bufferAfter);
    EXPECT_EQ(hero->mesStartJump, c.jumped);
    // Longer than one lane change, so a move started from the buffer has ended and numberLaneOld
    // holds the lane reached. Until then only numberLaneNew, the target, has changed.
    StepSeconds(0.6);
    EXPECT_EQ(hero->numberLaneOld, c.laneAfter);
  }
}

TEST_F(HeroMovement, AMoveOutOfAnOuterLaneGoesOnInNormalRunningAndIsRefusedWhereNoWallWaits) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers; each one changes global state
    // only, so the table needs no hero.
    void (*set)();
    bool moves;
  } cases[] = {
      {"normal running", [] {}, true},
      {"hoverboard", [] { Modules::useSkis = true; }, true},
      {"tutorial", [] { Modules::gameGuide = "YES"; }, false},
      {"trampoline", [] { Modules::useJumper = true; }, false},
      {"jetpack", [] { Modules::useRocket = true; }, false},
      {"hoverbike", [] { Modules::useCable = true; }, false},
      {"bonus road", [] { Modules::useBonus = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    HeroController* hero = Running();
    QuickLanes(*hero);
    hero->MoveLeft(false);
    StepSeconds(0.6);
    ASSERT_EQ(hero->numberLaneOld, -1);
    // Set only when the hero stands in lane -1, so the first swipe runs under normal conditions in
    // every case and only the second meets the special state.
    c.set();
    hero->MoveLeft(false);
    // No frame has passed since the swipe, so MoveLeft itself must accept or refuse the move.
    EXPECT_EQ(hero->mesStartMove, c.moves);
    if (!c.moves) continue;
    EXPECT_EQ(hero->numberLaneNew, -2);
    // Without a side wall the hero reaches x = -10 and stays in the run.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(HeroAt().x, -2 * hero->moveLeftRight);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
  }
}

TEST_F(HeroMovement, ASuperSneakerJumpUnderALowCeilingIsANormalJump) {
  // Take-off at y = 0: the high jump needs no roof up to 0 + 7 + 3.6.
  struct Case {
    float ceilingAt;  // < 0: none
    float topExpected;
  } cases[] = {{-1, 7}, {30, 7}, {10.7f, 7}, {10.6f, 5}, {8, 5}, {3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ceilingAt);
    Fresh();
    HeroController* hero = Running();
    // The box is 1 thick and placed by its centre, so adding 0.5 puts its underside exactly at
    // ceilingAt. With the limit at 10.6, a roof at 10.7 leaves the high jump of 7, and one at 10.6
    // already cuts it to 5.
    if (c.ceilingAt >= 0) Box("Roof", {0, c.ceilingAt + 0.5f, 0}, {20, 1, 20}, 0);
    Modules::usePower = true;
    hero->MoveUp(false);
    EXPECT_NEAR(hero->maxHeightJump, c.topExpected, 0.02f);
    // Height and speed must be chosen together: a jump cut to 5 also climbs at the normal speed,
    // though usePower is still set.
    EXPECT_EQ(hero->speedJump, hero->numSpeedAct * (c.topExpected == 7 ? hero->speedJumpPower
                                                                       : hero->speedJumpNormal));
    EXPECT_EQ(hero->countTimeFallPower, 0);
  }
}

// The climb's damping grows per frame, not per second: at 30 frames per second a climb is
// shaped differently from one at 60, while each frame's step is speed / damping x frame time.
class ClimbDamping : public HeroMovement, public ::testing::WithParamInterface<int> {};

TEST_P(ClimbDamping, TheDivisorGrowsByAHundredthPerFrameUpTo1Point5) {
  const double dt = 1.0 / GetParam();
  HeroController* hero = MakeHero({0, 0, 0});  // in the air: only the climb moves it
  // A top this far up keeps the climb going through all the frames compared below; reaching it
  // would end the steps the formula describes.
  hero->jumpNormalHeight = 100;
  StepFrames(1, dt);
  Modules::statusGame = StatusGame::play;
  hero->MoveUp(false);
  ASSERT_TRUE(hero->mesStartJump);
  // Read after the swipe and before the first step, so the first difference covers exactly one
  // frame.
  float y = HeroAt().y;
  // The divisor reaches 1.5 at frame 50, and the 20 frames after that show that it stays there.
  for (int frame = 1; frame <= 70; ++frame) {
    world().Step(dt);
    const float divisor = std::min(1.0f + 0.01f * static_cast<float>(frame), 1.5f);
    EXPECT_NEAR(hero->timeBeginJump, divisor, 1e-4f) << "frame " << frame;
    const float step = HeroAt().y - y;
    // The step uses the divisor already raised in this frame: the first one is speedJump / 1.01 x
    // dt, not speedJump x dt.
    EXPECT_NEAR(step, hero->speedJump / divisor * static_cast<float>(dt), 1e-4f)
        << "frame " << frame;
    y = HeroAt().y;
  }
}

// After half a second the divisor is 1.15 at 30 frames per second (15 frames) but 1.3 at 60 (30
// frames).
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ClimbDamping, ::testing::Values(30, 60));

// The distance stepped per frame is speed x frame time: a lane change takes the same time at
// any frame rate (to within a frame).
class LaneChangeTime : public HeroMovement, public ::testing::WithParamInterface<int> {};

TEST_P(LaneChangeTime, ALaneChangeTakesLaneSpacingOverSpeedSeconds) {
  const double dt = 1.0 / GetParam();
  Ground();
  HeroController* hero = MakeHero();
  StepFrames(1, dt);
  Modules::statusGame = StatusGame::play;
  hero->ReStart();
  StepFrames(5, dt);
  hero->MoveRight(false);
  // About 75 frames are expected at 30 per second and 150 at 60; the limit of 1000 only stops a
  // move that never ends.
  const int frames = StepUntil([&] { return hero->doneMoveLeftRight; }, 1000, dt);
  const double seconds = frames * dt;
  // 5 units at numSpeedAct 2 x speedMoveLeftRight 1 = 2 units per second.
  EXPECT_NEAR(seconds, 2.5, dt + 1e-6);
  // The hero must end on the lane's centre, not past it by a part of the last step.
  EXPECT_FLOAT_EQ(HeroAt().x, 5);
  EXPECT_EQ(HeroAt().z, 0);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, LaneChangeTime, ::testing::Values(30, 60));

TEST_F(HeroMovement, ATrampolineJumpHangs2Point2SecondsAtTheTop) {
  HeroController* hero = MakeHero();
  hero->speedJumpJumper = 30;  // a quick climb; the hang does not depend on it
  StepFrames(1);
  Modules::statusGame = StatusGame::play;
  // Set before JumpHero, so that the jump starts as a trampoline jump with its own height and
  // speed.
  Modules::useJumper = true;
  hero->JumpHero();
  const int climb = StepUntil([&] { return HeroAt().y >= hero->jumpJumperHeight; }, 600);
  ASSERT_GT(climb, 0);
  // Counts from the top to the end of the jump. The expected 2.2 s are 132 frames, and the
  // tolerance is two and a half frames.
  const int hang = StepUntil([&] { return !hero->mesStartJump; }, 600);
  // The frame that reaches the top counts its time already.
  EXPECT_NEAR((hang + 1) / 60.0, hero->timeFallJumper + hero->timeFallNormal, 2.5 / 60.0);
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_FALSE(Modules::useJumper) << "the fall ends the trampoline";
}

TEST_F(HeroMovement, ARollHalvesTheColliderAndItsEndRestoresItExactly) {
  enum End { kLaneChange, kJump, kClipEnd };
  for (End end : {kLaneChange, kJump, kClipEnd}) {
    SCOPED_TRACE(end);
    Fresh();
    Ground();
    HeroController* hero = MakeHero();
    // The clips last 0.5 s, so the 0.6 s stepped in the kClipEnd case outlast the roll.
    GiveClips(*hero, 0.5f);
    engine::Transform& box = hero->myCollider->transform();
    // Uneven values show a change on a wrong axis, or a restore to fixed numbers instead of the
    // values from before the roll.
    box.SetLocalScale({1.3f, 1.7f, 0.9f});
    box.SetLocalPosition({0.1f, 0.85f, 0.2f});
    MakeCamera();
    StepFrames(1);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    StepFrames(5);
    hero->MoveDown(false);
    ASSERT_TRUE(hero->isDown);
    EXPECT_EQ(box.localScale(), (Vector3{1.3f, 1.7f * 0.5f, 0.9f}));
    // Height and offset halve together. For a box one unit high at scale 1 the bottom stays at 0:
    // 0.85 - 0.85 before the roll, 0.425 - 0.425 during it.
    EXPECT_EQ(box.localPosition(), (Vector3{0.1f, 0.85f * 0.5f, 0.2f}));
    switch (end) {
      case kLaneChange:
        hero->MoveRight(false);
        break;
      case kJump:
        hero->MoveUp(false);
        break;
      case kClipEnd:
        StepSeconds(0.6);
        break;
    }
    // After a lane change or a jump no frame has been stepped, so the swipe itself must end the
    // roll and restore the collider.
    EXPECT_FALSE(hero->isDown);
    EXPECT_EQ(box.localScale(), (Vector3{1.3f, 1.7f, 0.9f}));
    EXPECT_EQ(box.localPosition(), (Vector3{0.1f, 0.85f, 0.2f}));
  }
}

TEST_F(HeroMovement, ADisplayCopyNeverMovesWhateverTheGameState) {
  Ground();
  // Off the lane centres and slightly above the ground, so that a snap to a lane or a fall would
  // show.
  HeroController* copy = MakeHero({2, 0.3f, 1});
  StepFrames(1);
  copy->SetupShowMenu(1);
  StepFrames(1);
  EXPECT_EQ(copy->Body(), nullptr);
  EXPECT_FALSE(copy->myCollider) << "a display copy never collides";
  const Vector3 at = HeroAt();
  for (StatusGame s :
       {StatusGame::menu, StatusGame::start, StatusGame::play, StatusGame::pause,
        StatusGame::flyScene, StatusGame::over, StatusGame::bonusEffect, StatusGame::stop}) {
    // The same copy goes through all the states without a reset, so a shift in one of them would
    // also fail the later ones.
    Modules::statusGame = s;
    copy->ReStart();
    copy->MoveLeft(false);
    copy->MoveUp(false);
    copy->MoveDown(false);
    copy->mesFlyBalloon = true;
    StepSeconds(0.5);
    EXPECT_EQ(HeroAt(), at) << static_cast<int>(s);
  }
}

TEST_F(HeroMovement, ALandingEndsTheJumpAndRunsTheBufferedMove) {
  HeroController* hero = Running();
  hero->speedJumpNormal = 8;
  QuickLanes(*hero);
  hero->MoveUp(false);
  EXPECT_EQ(hero->statusHero, StatusHero::jump);
  StepFrames(3);
  hero->MoveUp(true);  // refused in the air: buffered
  EXPECT_EQ(hero->addMoreMove, 3);
  ASSERT_GT(StepUntil([&] { return hero->checkFalling; }, 300), 0);
  // A normal jump tops out at 5, so the fall must not begin before the climb is done.
  EXPECT_GT(HeroAt().y, 4.9f);
  // The landing starts the buffered jump at once.
  ASSERT_GT(StepUntil([&] { return !hero->checkFalling; }, 300), 0);
  // The first jump ended when the fall began, so a set flag here belongs to the second jump.
  EXPECT_TRUE(hero->mesStartJump);
  EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(HeroMovement, LeavingThePlayfieldEndsTheRun) {
  struct Case {
    Vector3 at;
    bool ends;
  } cases[] = {{{0, -49, 0}, false},
               {{0, -51, 0}, true},
               {{10, 5, 0}, false},
               {{10.5f, 5, 0}, true},
               {{-10.5f, 5, 0}, true}};
  for (const Case& c : cases) {
    // The sums -49, -51, 15, 15.5 and -5.5 all differ, so one number identifies the case.
    SCOPED_TRACE(c.at.x + c.at.y);
    Fresh();
    HeroController* hero = MakeHero();
    StepFrames(1);
    // A kinematic body is not moved by gravity, so the hero is still at the tested position when
    // the frame checks it.
    hero->Body()->SetKinematic(true);
    hero->transform().SetPosition(c.at);
    Modules::statusGame = StatusGame::play;
    StepFrames(1);
    // The sideways limit lies just beyond 10, two lanes of 5 units from the centre, so a hero who
    // has left an outer lane where no wall stands can still run on.
    EXPECT_EQ(Modules::statusGame == StatusGame::over, c.ends);
  }
}

}  // namespace
}  // namespace hero_test
