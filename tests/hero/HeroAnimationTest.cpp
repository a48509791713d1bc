// The hero's clips: playback speeds, the gates, run-kind changes and the return to the run loop.
#include "HeroWorld.h"

namespace hero_test {
namespace {

// Drives a hero through moves and run-kind changes and compares the clip that really plays with
// the hero's own record of it in mesAniRunNow and typeAniRun. RunningWithClips builds the world,
// gives the hero half-second clips and starts the run. The tests that use it then call hero
// methods, step time where a clip has to end, and read name, speed and wrap mode back through
// player_. It has to run before the reading helpers, because it is what sets player_. The gate and
// menu tests build their hero themselves and check return values instead.
class HeroAnimation : public HeroWorld {
 protected:
  // The running hero with a clip player; the clip playing and its speed.
  HeroController* RunningWithClips() {
    // One frame passes before the game is set to play and the hero restarted, and five more before
    // it is handed back, so a test begins in a run already under way.
    Ground();
    HeroController* hero = MakeHero();
    player_ = GiveClips(*hero, 0.5f);
    MakeCamera();
    StepFrames(1);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    StepFrames(5);
    return hero;
  }
  // With no clip playing this gives an empty name, and PlayingSpeed gives -1, so a comparison
  // fails cleanly instead of reading through null.
  std::string Playing() const {
    const engine::AnimationState* s = player_->playingState();
    return s ? s->name() : "";
  }
  float PlayingSpeed() const {
    const engine::AnimationState* s = player_->playingState();
    return s ? s->speed : -1;
  }
  // Unlike the two helpers above, this does not check for a missing state, so call it only once
  // Playing has confirmed a clip.
  engine::WrapMode PlayingWrap() const { return player_->playingState()->wrapMode; }

  engine::Animation* player_ = nullptr;
};

TEST_F(HeroAnimation, ClipSpeedsWithTheDefaults) {
  // numSpeedAni 3, moreSpeedAni 0, maxSpeedAni 1.75.
  HeroController* hero = RunningWithClips();
  EXPECT_EQ(Playing(), "RunNormal");
  EXPECT_FLOAT_EQ(PlayingSpeed(), 1.75f) << "run loops are capped";
  EXPECT_EQ(PlayingWrap(), engine::WrapMode::Loop);

  hero->MoveUp(false);
  EXPECT_EQ(Playing(), "JumpNormal");
  // 5.25 is 3 x 1.75 and lies well above 1.75, so the cap holds for the run loop but not for a
  // jump.
  EXPECT_FLOAT_EQ(PlayingSpeed(), 5.25f);
  EXPECT_EQ(PlayingWrap(), engine::WrapMode::Once);

  hero->MoveLeft(false);  // a side move during a jump plays its clip
  EXPECT_EQ(Playing(), "LeftNormal");
  // 2.25 is 3 x 0.75, slower than the plain one-shot clip below, which plays at numSpeedAni
  // itself.
  EXPECT_FLOAT_EQ(PlayingSpeed(), 2.25f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft);

  hero->MoveDown(false);  // any other one-shot clip
  EXPECT_EQ(Playing(), "DownNormal");
  EXPECT_FLOAT_EQ(PlayingSpeed(), 3.0f);

  // A half-second clip at speed 3 lasts about 0.17 s, so one second is ample for the end of the
  // roll to be noticed.
  StepSeconds(1.0);  // the roll's clip ends: back to the run loop, also ending the roll
  EXPECT_FALSE(hero->isDown);
  EXPECT_EQ(Playing(), "RunNormal");
  EXPECT_FLOAT_EQ(PlayingSpeed(), 1.75f);

  Modules::usePower = true;
  StepSeconds(1.0);
  // The jump must be over first, since a jump clip closes the gate for another jump, as the table
  // in Gates shows.
  ASSERT_TRUE(hero->doneJumpHero);
  hero->MoveUp(false);
  EXPECT_EQ(Playing(), "JumpPower");
  EXPECT_FLOAT_EQ(PlayingSpeed(), 6.0f) << "super sneakers on foot";
  // The sneaker jump loops, while the normal jump clip above plays once.
  EXPECT_EQ(PlayingWrap(), engine::WrapMode::Loop);
}

TEST_F(HeroAnimation, ASideMoveOnTheGroundPlaysNoClip) {
  HeroController* hero = RunningWithClips();
  hero->MoveRight(false);
  // The same kind of call plays LeftNormal in mid-jump; on the ground the run loop has to carry
  // on.
  EXPECT_EQ(Playing(), "RunNormal");
}

// Writes the clip kind and the item flags directly and reads five gates back, so no clips or
// frames are needed. In the table a jump clip blocks the return to the run and another jump but
// still allows a roll; a fall clip blocks only the return; a flight closes jump, roll and
// hoverboard; riding closes only the hoverboard.
TEST_F(HeroAnimation, Gates) {
  HeroController* hero = MakeHero();
  struct Case {
    TypeAniRun now;
    bool flight;
    bool skis;
    bool runBasic, returnRun, jump, down, allowSkis;
  } cases[] = {
      {TypeAniRun::none, false, false, false, true, true, true, true},
      {TypeAniRun::idleMenu, false, false, false, true, true, true, true},
      {TypeAniRun::runNormal, false, false, true, true, true, true, true},
      {TypeAniRun::runJumper, false, false, true, true, true, true, true},
      {TypeAniRun::runBonus, false, false, false, true, true, true, true},
      {TypeAniRun::jumpNormal, false, false, false, false, false, true, true},
      {TypeAniRun::jumpSkisMagnetPower, false, false, false, false, false, true, true},
      {TypeAniRun::fallNormal, false, false, false, false, true, true, true},
      {TypeAniRun::fallJumper, false, false, false, false, true, true, true},
      {TypeAniRun::moveNormalLeft, false, false, false, true, true, true, true},
      {TypeAniRun::runNormal, true, false, true, true, false, false, false},
      {TypeAniRun::runSkis, false, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.now));
    hero->mesAniRunNow = c.now;
    for (bool* f : {&Modules::useRocket, &Modules::useJumper, &Modules::useCable}) {
      // Clearing the three flags first leaves at most one flight active, which proves that any
      // single one closes the gates. In rows without a flight the three passes are identical.
      Modules::useRocket = Modules::useJumper = Modules::useCable = false;
      *f = c.flight;
      Modules::useSkis = c.skis;
      EXPECT_EQ(hero->CheckAniRunBasic(), c.runBasic);
      EXPECT_EQ(hero->CheckAniAllowReturnRun(), c.returnRun);
      EXPECT_EQ(hero->CheckAniAllowJump(), c.jump);
      EXPECT_EQ(hero->CheckAniAllowDown(), c.down);
      EXPECT_EQ(hero->CheckAniAllowSkis(), c.allowSkis);
    }
  }
}

TEST_F(HeroAnimation, AMagnetPickedUpDuringAJumpReplacesTheJumpClipByTheMagnetRunLoop) {
  HeroController* hero = RunningWithClips();
  hero->MoveUp(false);
  ASSERT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
  Modules::useMagnet = true;
  hero->SetAniAddMagnet();
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
  EXPECT_EQ(Playing(), "RunMagnet");
  EXPECT_TRUE(hero->CheckAniRunBasic());
  // A second magnet changes nothing and plays nothing new.
  hero->CallAniNew(hero->aniSideLeft, TypeAniRun::seeSideLeft, false, 1, 0, -1);
  // SideLeft was started by hand as a marker: if it still plays after this call, no new clip was
  // started.
  hero->SetAniAddMagnet();
  EXPECT_EQ(Playing(), "SideLeft");
}

TEST_F(HeroAnimation, RunKindChanges) {
  HeroController* hero = RunningWithClips();
  using K = TypeAniRun;
  struct Case {
    void (HeroController::*change)();
    K before;
    bool magnet, skis;
    K after;
    const char* clip;  // "" keeps the clip that played before
  } cases[] = {
      {&HeroController::SetAniAddMagnet, K::runSkis, true, true, K::runSkisMagnet, ""},
      {&HeroController::SetAniAddMagnet, K::runJumper, true, false, K::runJumper, "SideLeft"},
      {&HeroController::SetAniRemoveMagnet, K::runMagnet, false, false, K::runNormal, "RunNormal"},
      {&HeroController::SetAniRemoveSkis, K::runSkis, false, false, K::runNormal, "RunNormal"},
      {&HeroController::SetAniAddRocket, K::runNormal, false, false, K::runRocket, "RunRocket"},
      {&HeroController::SetAniAddCable, K::runSkis, false, true, K::runCable, "RunCable"},
      {&HeroController::SetAniAddJumper, K::runNormal, false, false, K::runJumper, "RunJumper"},
      // Leaving a flight: the fall clip of the flight, and the kind from the items.
      {&HeroController::SetAniRemoveJumperRocketCable, K::runJumper, true, true, K::runSkisMagnet,
       "FallJumper"},
      // Not in a flight: nothing plays, the kind is still recomputed.
      {&HeroController::SetAniRemoveJumperRocketCable, K::runNormal, true, false, K::runMagnet,
       "SideLeft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // The same marker clip starts in every row, so a row that expects SideLeft proves the change
    // played nothing.
    hero->CallAniNew(hero->aniSideLeft, K::seeSideLeft, false, 1, 0, -1);
    // The kind before the change is set by hand, while the flags hold the items as they stand
    // after it: the row that removes the magnet already has useMagnet false.
    hero->typeAniRun = c.before;
    Modules::useMagnet = c.magnet;
    Modules::useSkis = c.skis;
    (hero->*c.change)();
    EXPECT_EQ(hero->typeAniRun, c.after);
    // The clip is compared only when the row names one; otherwise just the run kind is checked.
    if (*c.clip) {
      EXPECT_EQ(Playing(), c.clip);
    }
  }
}

TEST_F(HeroAnimation, AHoverboardCallWithoutItsClipGoesStraightToTheHoverboardRunLoop) {
  HeroController* hero = RunningWithClips();
  Modules::totalSkis = 2;
  // Zero stands for a halted track, so the 1 expected below can only come from UseSkis.
  Modules::speedAddMoreUse = 0;
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::totalSkis, 1);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
  EXPECT_EQ(Playing(), "RunSkis");
  EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
  // Calling again while riding must not spend a second board, so the count stays at 1.
  hero->UseSkis();  // already riding
  EXPECT_EQ(Modules::totalSkis, 1);
}

TEST_F(HeroAnimation, MenuPosesPlayAtTheirSpeedAndTellTheirLength) {
  HeroController* hero = MakeHero();
  GiveClips(*hero, 1.5f);
  StepFrames(1);
  hero->SetupShowMenu(2);
  EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false), 1.5f);
  // The result is playing time, not clip length: 1.5 s at speed 2 takes 0.75 s.
  EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniActionMenu, 2.0f, true), 0.75f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal) << "menu poses leave the clip kind";
  // An unknown name gives a length of 0, so a caller that waits for the pose does not wait at all.
  EXPECT_EQ(hero->CallAniMenu("", 1.0f, true), 0);
  EXPECT_EQ(hero->CallAniMenu("NoSuchClip", 1.0f, true), 0);
  // The hero's reference is cleared and the player destroyed, so the last call has nothing to play
  // on and must still return 0.
  hero->aniHero = nullptr;
  world().Destroy(hero->ClipPlayer());
  StepFrames(1);
  EXPECT_EQ(hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true), 0) << "no clip player";
}

}  // namespace
}  // namespace hero_test
