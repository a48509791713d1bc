// The hero's movement: lane changes, jumps and their hang, the roll, falls and landings, the
// bounce-back, the move buffer, the balloon flight and the bonus-road lift and exit.
//
// Every step towards a target is at most speed x frame time, so distances do not depend on the
// frame rate; the climb's damping divisor timeBeginJump grows by a fixed amount per frame, so the
// shape of a climb does (the tuning was made that way and is kept).
#include "CameraController.h"
#include "EnemyController.h"
#include "HeroController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "floor/Modules.h"
#include "floor/RunRules.h"
#include "floor/SceneAnimation.h"
#include "track/ChangeHeightFog.h"
#include "track/TerrainController.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// RunMoveHero, SetFallingAfterAction and SetDoneBackHero ask this and then leave the hero's
// position and body alone, since another sequence steers him in these two states.
bool DetourState() {
  return Modules::statusGame == StatusGame::flyScene ||
         Modules::statusGame == StatusGame::bonusEffect;
}

void ShowBonusCover(const char* trigger) {
  if (!Modules::panelBGEffectBonus) return;
  Modules::panelBGEffectBonus->SetActive(true);
  FireTrigger(*Modules::panelBGEffectBonus, trigger);
}
}  // namespace

// Lifts a slowdown and leaves a boost alone: 0.6 becomes 1, 1.5 stays 1.5.
void HeroController::RemoveSpeedSlow() {
  if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// ---- lanes ----

void HeroController::MoveLeft(bool checkMoreMove) {
  MoveSide(true, checkMoreMove);
}

void HeroController::MoveRight(bool checkMoreMove) {
  MoveSide(false, checkMoreMove);
}

// A swipe that comes during a bounce or another lane change is stored in addMoreMove (1 left, 2
// right) if the caller allows it, and AutoControlLast replays it. Outside play the swipe is
// dropped, not stored.
void HeroController::MoveSide(bool left, bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = left ? 1 : 2;
    return;
  }
  // No clamp to the outer lanes: in normal running the move goes on into the side wall, whose
  // side hit bounces the hero back. Where there is no wall to meet, it is refused.
  const bool outer = left ? numberLaneOld < 0 : numberLaneOld > 0;
  if (outer && (InTutorial() || Modules::useBonus || InFlight())) return;
  GuideStep(left ? 0 : 1);
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(left);
  // The sideways animation belongs to a climb or a flight. Once checkFalling is set, the falling
  // animation is left running.
  if ((!doneJumpHero || InFlight()) && !checkFalling) PlayAniMove(left);
}

// Starts a lane change that RunMoveHero then carries out frame by frame. numberLaneOld keeps the
// lane he left until SetDoneMoveLeftRight, so a bounce in between still knows where to return.
void HeroController::MoveHero(bool moveLeft) {
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    // 1 blocks a move to the left and 2 one to the right; a move away from that side goes ahead.
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
  }
  ResetDown(false, false);
  // The speed is worked out here for the whole move, so a later change of numSpeedAct does not
  // alter a step already under way.
  speedMove = numSpeedAct * speedMoveLeftRight;
  const int d = moveLeft ? -1 : 1;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  // RunBackHero steers to the x of this point if the move ends in a bounce.
  oldPointBefore = LanePoint();
  doneMoveLeftRight = false;
  numberLaneNew = numberLaneOld + d;
  sightCheckMove = numberLaneNew >= numberLaneOld ? 1 : -1;
  stopMoveLeftRight = false;
  mesStartMove = true;
  addMoreMove = 0;
}

// Moves x towards the new lane and z back to 0. The target takes the current y, so a climb or fall
// can run at the same time. A detour state cancels the step without committing the lane.
void HeroController::RunMoveHero() {
  if (DetourState()) mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  const Vector3 p = transform().position();
  const Vector3 target{moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0};
  const Vector3 next = Vector3::MoveTowards(p, target, speedMove * world().time().deltaTime());
  transform().SetPosition(next);
  // The sign makes one test serve both directions. Moving left to x = -3 with sight -1, a hero at
  // -2 gives (-1) x (-1) = 1 and goes on; at -3 the product is 0 and the move ends.
  if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

// Commits the lane change: snaps x and z to remove any remainder, makes the new lane the old one,
// then looks for ground below.
void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  Vector3 p = transform().position();
  p.x = moveLeftRight * static_cast<float>(numberLaneNew);
  p.z = 0;
  transform().SetPosition(p);
  numberLaneOld = numberLaneNew;
  oldPointBefore = p;
  SetFallingAfterAction(true, true);
  // Must stay last: the stored move may start here, and MoveSide would only store it again if
  // doneMoveLeftRight were still false.
  AutoControlLast();
}

// ---- jumps ----

void HeroController::MoveUp(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  // A lane change in progress does not stop a jump, as the two move different axes. Code 3 stores
  // the jump for AutoControlLast.
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  GuideStep(2);
  Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
  JumpHero();
  PlayAniJump();
  statusHero = StatusHero::jump;
}

// Prepares the climb that RunJumpHero carries out. The first matching case wins: bonus entry,
// trampoline, rocket, cable, power, else a normal jump. Normal and power heights are added to the
// current y; the others are fixed heights in the world.
void HeroController::JumpHero() {
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  const float y = transform().position().y;
  // In the middle of a lane change or bounce the earlier return point is kept, because the hero is
  // between lanes now.
  if (doneMoveLeftRight && doneJumpHero && doneBackHero) oldPointBefore = LanePoint();

  // These are the values of a normal jump. The cases below override them, and a power jump under a
  // low ceiling simply keeps them.
  bool kinematic = false;
  countTimeFallNormal = 0;
  speedJump = numSpeedAct * speedJumpNormal;
  timeLerpJump = 1.0f;
  maxHeightJump = y + jumpNormalHeight;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    speedJump = numSpeedAct * speedJumpBonus;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpBonusHeight;
    Modules::startBonusRoad = false;
    ShowBonusCover("TriOpen");
  } else if (Modules::useJumper) {
    speedJump = numSpeedAct * speedJumpJumper;
    kinematic = true;
    timeLerpJump = 0.03f;
    maxHeightJump = jumpJumperHeight;
    countTimeFallJumper = 0;
    Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
  } else if (Modules::useRocket) {
    speedJump = numSpeedAct * speedJumpRocket;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpRocketHeight;
    Modules::PlayAudioClipFree(Modules::audioRocket, false);
  } else if (Modules::useCable) {
    speedJump = numSpeedAct * speedJumpCable;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpCableHeight;
    Modules::PlayAudioClipFree(Modules::audioCable, false);
  } else if (Modules::usePower) {
    countTimeFallPower = 0;
    // Under a low ceiling the high jump would go into the roof: a normal jump instead.
    auto hit = ProbeRay(Vector3::Up());
    // No hit counts as open sky. With y = 2 and a jumpPowerHeight of 10, the ceiling must lie
    // above 15.6 for the high jump.
    if (!hit || hit->point.y > y + jumpPowerHeight + 3.6f) {
      speedJump = numSpeedAct * speedJumpPower;
      maxHeightJump = y + jumpPowerHeight;
    }
  }
  SetJumpMode(kinematic);
  doneJumpHero = false;
  addMoreMove = 0;
  mesStartJump = true;
  timeBeginJump = 1.0f;
  if (CameraController* cam = Camera())
    cam->timeFollow = InFlight() ? timeLerpJump * y : timeLerpJump;
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // Over about 50 frames the divisor goes from 1.01 to its cap of 1.5, so the climb slows to two
  // thirds of speedJump and then holds that speed.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  const Vector3 p = transform().position();
  const Vector3 target{p.x, maxHeightJump, 0};
  const Vector3 next =
      Vector3::MoveTowards(p, target, speedJump / timeBeginJump * world().time().deltaTime());
  transform().SetPosition(next);
  // At the top mesStartJump stays set until SetFallJumpHero clears it, so that method runs again
  // on the following frames. Its hang timers depend on these repeated calls.
  if (target.y - next.y <= 0) {
    SetFallJumpHero();
    return;
  }
  const bool poweredClimb = (Modules::useJumper && next.y < jumpJumperHeight) ||
                            (Modules::useRocket && next.y < jumpRocketHeight) ||
                            (Modules::useCable && next.y < jumpCableHeight);
  if (!poweredClimb) return;
  // The follow value grows with height: a factor of 0.03 gives 0.15 at y = 5 and 0.3 at y = 10.
  if (CameraController* cam = Camera()) cam->timeFollow = timeLerpJump * next.y;
  LowerCameraPitch();
}

// Turns the camera towards level at 70 degrees per second and stops at 0; a pitch of 35 takes half
// a second.
void HeroController::LowerCameraPitch() {
  CameraController* cam = Camera();
  if (!cam) return;
  engine::Transform& t = cam->transform();
  Vector3 e = t.eulerAngles();
  e.x -= 70.0f * world().time().deltaTime();
  if (e.x <= 0) e.x = 0;
  t.SetEulerAngles(e);
}

// Called on successive frames at the top of a climb. Each early return means he stays up for now;
// the fall begins once no case holds him any longer.
void HeroController::SetFallJumpHero() {
  // A climb that ended against a side wall turns into a bounce at half speed, unless one is
  // already running.
  if (handleJumpSkisWall != 0) {
    handleJumpSkisWall = 0;
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(0.5f);
      doneMoveLeftRight = stopMoveLeftRight = true;
    }
    return;
  }
  RemoveSpeedSlow();
  // The jetpack and the hoverbike hold the height as long as their timer runs.
  if (FlightPanelShowing()) return;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    // JumpHero cleared startBonusRoad; until it is set the hero is held in place. Afterwards
    // FinishBonusEntry returns the state to play and the code goes on to the normal hang and fall.
    if (!Modules::startBonusRoad) {
      HoldBonusEntry();
      return;
    }
    FinishBonusEntry();
  } else {
    const float dt = world().time().deltaTime();
    if (Modules::useJumper) {
      if (countTimeFallJumper < timeFallJumper) {
        countTimeFallJumper += dt;
        return;
      }
    } else if (Modules::usePower) {
      if (countTimeFallPower < timeFallPower) {
        countTimeFallPower += dt;
        return;
      }
    }
  }
  // This hang is added to the special ones: a timeFallJumper of 1 s and a timeFallNormal of 0.1 s
  // hold him for about 1.1 s.
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += world().time().deltaTime();
    return;
  }
  mesStartJump = false;
  // doneJumpHero is not set here, so MoveUp refuses a second jump during the fall until a landing
  // or a roll sets it.
  checkFalling = true;
  SetRigibodyNormal();
  oldPointBefore = LanePoint();
  AddForceHero(7);
  if (Modules::useJumper) {
    RemoveJumperItem(true);
  } else if (Modules::useRocket) {
    RemoveRocketItem(true);
  } else if (Modules::useCable) {
    RemoveCableItem(true);
  } else {
    // Normal and power jumps end here; their camera follow is reset on landing, in
    // HandleOnTerrain.
    return;
  }
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

// ---- the roll ----

void HeroController::MoveDown(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  if (!doneBackHero || isDown || !CheckAniAllowDown()) {
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  GuideStep(3);
  Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
  SetRigibodyNormal();
  AddForceHero(20);  // in the air a slam down
  PlayAniDown();
  // Halving both the height and the centre keeps the bottom in place: a collider 2 high centred at
  // 1 spans 0 to 2, and then 0 to 1.
  if (myCollider) {
    engine::Transform& t = myCollider->transform();
    Vector3 s = t.localScale();
    s.y = originScaleY * 0.5f;
    t.SetLocalScale(s);
    Vector3 p = t.localPosition();
    p.y = originPointY * 0.5f;
    t.SetLocalPosition(p);
  }
  isDown = true;
  // Ends a climb in progress, so that RunJumpHero does not lift him against the slam.
  mesStartJump = false;
  doneJumpHero = true;
  addMoreMove = 0;
  if (handleJumpSkisWall != 0) {
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(1.0f);
      doneMoveLeftRight = stopMoveLeftRight = true;
    }
  }
}

// Ends the roll and returns true if that started a fall. The collider gets its stored original
// values back rather than doubled ones, so repeated rolls cannot drift.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  // Cleared before SetFallingAfterAction, which starts no fall while isDown is set.
  isDown = false;
  if (myCollider) {
    engine::Transform& t = myCollider->transform();
    Vector3 s = t.localScale();
    s.y = originScaleY;
    t.SetLocalScale(s);
    Vector3 p = t.localPosition();
    p.y = originPointY;
    t.SetLocalPosition(p);
  }
  return SetFallingAfterAction(addFore, checkDown);
}

// ---- falls and landings ----

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
  // A detour, a flight or an unfinished jump controls the body itself, so normal physics must not
  // be restored here.
  if (DetourState() || InFlight() || !doneJumpHero) return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(7);
  if (checkDown && !CheckNearGround(5.5f) && !isDown) {
    checkFalling = true;
    SetAniFalling();
    return true;
  }
  return false;
}

// Landing ends the jump and the fall together, which lets MoveUp accept a jump again.
void HeroController::HandleOnTerrain() {
  oldPointBefore = LanePoint();
  mesStartJump = false;
  doneJumpHero = true;
  checkFalling = false;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  statusHero = StatusHero::run;
}

// ---- the bounce-back ----

void HeroController::HandleBackHero(float timeMore) {
  // A further hit during a bounce is ignored, so it cannot change the speed or direction of the
  // return.
  if (!doneBackHero) return;
  BackHero(timeMore);
  doneMoveLeftRight = stopMoveLeftRight = true;
}

// Starts the return to oldPointBefore that RunBackHero carries out. timeMore scales the speed, not
// the time: 0.5 makes the way back take twice as long.
void HeroController::BackHero(float timeMore) {
  RemoveForceHero(true);
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  numberLaneNew = numberLaneOld;
  sightCheckBack = transform().position().x > oldPointBefore.x ? -1 : 1;
  doneBackHero = false;
  if (engine::Rigidbody* body = Body()) {
    body->SetKinematic(false);
    // Without gravity he keeps his height while he is pushed sideways; SetDoneBackHero restores
    // the normal body.
    body->SetUseGravity(false);
    body->SetInterpolation(true);
  }
  mesStartBack = true;
  mesStartMove = false;
}

void HeroController::RunBackHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartBack = false;
    return;
  }
  if (!mesStartBack) return;
  const Vector3 p = transform().position();
  for (const engine::Ref<engine::Collider>& c : listCollCheck) {
    // A barrier cleared meanwhile (by the hoverboard's shield) is no longer in the way.
    if (!c || !c->isActiveAndEnabled() || !c->bounds().Contains(p)) continue;
    // Pushed back into a barrier: a crash, or the hoverboard takes it.
    if (Modules::useSkis) {
      RebornSkis();
    } else {
      ColliderWithBarrier(TypeFalling::backScene);
      mesStartBack = false;
    }
    break;
  }
  // Read again instead of reusing p, so that a change of position made by the barrier handling
  // above is not undone.
  const Vector3 now = transform().position();
  const Vector3 target{oldPointBefore.x, now.y, 0};
  const Vector3 next = Vector3::MoveTowards(now, target, speedBack * world().time().deltaTime());
  transform().SetPosition(next);
  if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

// The flags are cleared before the early return, so a bounce also ends in a detour or flight,
// where the snap and the normal body would disturb the other movement.
void HeroController::SetDoneBackHero() {
  RemoveSpeedSlow();
  mesStartBack = false;
  handleJumpSkisWall = 0;
  doneBackHero = true;
  if (DetourState() || InFlight()) return;
  Vector3 p = transform().position();
  p.x = oldPointBefore.x;
  p.z = 0;
  transform().SetPosition(p);
  SetRigibodyNormal();
  if (Modules::statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
    if (world().random().Range(0, 2) == 0)
      CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1.0f, 0, -1);
    else
      CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1.0f, 0, -1);
  }
  AddForceHero(7);
}

// ---- the move buffer ----

void HeroController::AutoControlLast() {
  if (Modules::statusGame != StatusGame::play) return;
  switch (addMoreMove) {
    case 1:
      // A stored swipe out of the outer lane is not replayed, so it cannot run him into the side
      // wall. Moves clear the buffer when they start, and passing true stores them again if they
      // are still refused.
      if (numberLaneOld != -1) MoveLeft(true);
      break;
    case 2:
      if (numberLaneOld != 1) MoveRight(true);
      break;
    case 3:
      MoveUp(true);
      break;
    case 4:
      MoveDown(true);
      break;
    default:
      break;
  }
}

// ---- balloon ----

void HeroController::FlyBalloon() {
  checkFalling = false;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  speedFlying = numSpeedAct * speedBalloonFly;
  SetJumpMode(true);
  mesFlyBalloon = true;
  if (ChangeHeightFog* fog = HeightFog()) fog->SetEnabled(true);
  runTimeFlying = 0;
}

// Climbs to balloonHeight first. The flight time counts from there, so a slow climb does not
// shorten the flight.
void HeroController::RunFlyBalloon() {
  if (!mesFlyBalloon) return;
  const float dt = world().time().deltaTime();
  const Vector3 p = transform().position();
  const Vector3 next = Vector3::MoveTowards(p, {p.x, balloonHeight, 0}, speedFlying * dt);
  transform().SetPosition(next);
  if (next.y < balloonHeight) {
    LowerCameraPitch();
    return;
  }
  // isFlying makes the change of scene happen once per flight, on the first frame at full height.
  if (!isFlying) {
    ChangeTrackScene();
    isFlying = true;
  }
  runTimeFlying += dt;
  if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
  RemoveSpeedSlow();
  isFlying = false;
  mesFlyBalloon = false;
  checkFalling = true;
  SetRigibodyNormal();
  if (CameraController* cam = Camera()) cam->ResetDeltaPoint();
}

void HeroController::ChangeTrackScene() {
  if (TerrainController* track = TerrainController::Main()) track->SetNewScene(-1);
}

void HeroController::StartBonusScene() {
  if (TerrainController* track = TerrainController::Main()) track->SetBonusScene();
}

// ---- bonus road ----

void HeroController::SetDownBonusRoad(int typeAni) {
  // A repeated call during the exit would restart the cover and add a second polling chain.
  if (Modules::statusGame == StatusGame::bonusEffect) return;
  // Entry and exit share the bonusEffect state; this flag tells JumpHero and SetFallJumpHero that
  // it is the exit.
  overBonusRoad = true;
  Modules::statusGame = StatusGame::bonusEffect;
  if (typeAni == 0)
    SetAniFalling();
  else if (typeAni == 1)
    CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0, -1);
  else
    PlayAniIdleLoop();
  ShowBonusCover("TriOpen");
  Invoke("CheckEffectBonusDone", 0.1f);
}

// Runs on successive frames at the top of the entry jump and pins him at jumpBonusHeight.
// hideMeshBonus lets the swap behind the cover happen once.
void HeroController::HoldBonusEntry() {
  if (!hideMeshBonus && Modules::panelBGEffectBonus &&
      InAnimatorState(*Modules::panelBGEffectBonus, "BGEffectBonusRoadShow"))
    CoverBonusEntry();
  const Vector3 p = transform().position();
  transform().SetPosition({p.x, jumpBonusHeight, 0});
}

void HeroController::CoverBonusEntry() {
  // The screen is covered: swap the world behind the cover.
  hideMeshBonus = true;
  SetModelsShown(false);
  numberLaneOld = numberLaneNew = 0;
  Vector3 p = transform().position();
  p.x = p.z = 0;
  transform().SetPosition(p);
  oldPointBefore = p;
  if (EnemyController* enemy = Enemy()) enemy->HideMesh();
  StartBonusScene();
  if (CameraController* cam = Camera()) {
    cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules::timeShowChest, 1.0f);
    Modules::PlayAudioClipLoop(Modules::audioRoadBonus, &cam->gameObject());
  }
  if (Modules::panelBGEffectBonus) FireTrigger(*Modules::panelBGEffectBonus, "TriClose");
}

void HeroController::FinishBonusEntry() {
  Modules::statusGame = StatusGame::play;
  Modules::startBonusRoad = false;
  // The entry may have cut off a lane change or a bounce. Both are closed here, otherwise MoveSide
  // would keep waiting for them to finish.
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartBack = false;
  doneBackHero = true;
  hideMeshBonus = false;
  SetModelsShown(true);
  SetAniFalling();
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

// Switches the children and not the hero's own object, so this script keeps running while he is
// hidden.
void HeroController::SetModelsShown(bool shown) {
  for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(shown);
}

void HeroController::CheckEffectBonusDone() {
  // Asks again every 0.1 s until the cover is fully shown; the track and position must not change
  // in view.
  if (!Modules::panelBGEffectBonus ||
      !InAnimatorState(*Modules::panelBGEffectBonus, "BGEffectBonusRoadShow")) {
    Invoke("CheckEffectBonusDone", 0.1f);
    return;
  }
  RemoveSpeedSlow();
  Modules::useBonus = false;
  Modules::SetAllowHoverbike(true);
  numberLaneOld = numberLaneNew = 0;
  transform().SetPosition({0, jumpCableHeight, 0});
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  mesStartBack = false;
  doneBackHero = true;
  // He is dropped in from a height, so he counts as being in a jump until he lands.
  doneJumpHero = false;
  checkFalling = true;
  SetAniFalling();
  SetRigibodyNormal();
  AddForceHero(7);
  if (Modules::distanceEnemy <= 1) {
    if (EnemyController* enemy = Enemy()) enemy->ShowMesh();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  }
  CameraController* cam = Camera();
  if (cam) cam->ResetTimeFollow();
  ChangeTrackScene();
  Modules::runAffterDownBonus = true;
  if (cam) Modules::PlayAudioClipLoop(Modules::audioBackgrond, &cam->gameObject());
  FireTrigger(*Modules::panelBGEffectBonus, "TriClose");
  // Set near the end, so that swipes stay refused until the hero, camera and track are in place.
  Modules::statusGame = StatusGame::play;
  overBonusRoad = false;
}
