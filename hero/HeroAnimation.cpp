// The hero's clips: the run kind from the power-ups carried, the clip kind of the last clip
// started, the clip choices by run kind, the return to the run loop when a clip ends, the gates
// that the movement asks, and the menu poses of the display copies.
#include "AniClipPlay.h"
#include "HeroController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "floor/Modules.h"
#include "floor/RunRules.h"

using engine::GameObject;

namespace {
using K = TypeAniRun;

int Kind(TypeAniRun k) {
  return static_cast<int>(k);
}

// Rebuilds the run kind from the flags in Modules: both flags give runSkisMagnet, neither gives
// runNormal. Rocket, cable and jumper kinds are never returned; their own SetAniAdd methods set
// them.
K KindFromItems() {
  if (Modules::useSkis) return Modules::useMagnet ? K::runSkisMagnet : K::runSkis;
  return Modules::useMagnet ? K::runMagnet : K::runNormal;
}

// One-shot clips that are not jumps or side moves play at this speed factor.
constexpr float kOnce = 1.0f;
}  // namespace

// Falls back to the animation on the hero's own object; a null result makes PlayAniClip return
// false.
engine::Animation* HeroController::ClipPlayer() const {
  if (engine::Animation* a = aniHero.get()) return a;
  return gameObject().GetComponent<engine::Animation>();
}

bool HeroController::InAnimatorState(GameObject& object, const std::string& state) {
  auto* animator = object.GetComponent<engine::Animator>();
  return animator && animator->IsInState(state);
}

// The result is a reference into the list or to the static empty clip, so it stays valid after the
// call. An empty clip is not started, which leaves the current one and its kind alone.
const AniClip& HeroController::Pick(const AniClipList& list) {
  static const AniClip kNone;
  if (list.empty()) return kNone;
  return list[static_cast<size_t>(world().random().Range(0, static_cast<int>(list.size())))];
}

// mesAniRunNow changes only when the clip really started, so it names the last clip started. The
// gates and ReturnRunBasic decide by it, while typeAniRun names the run loop to go back to.
void HeroController::CallAniNew(const AniClip& aniClip, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
  const float speed = AniClipSpeed(numSpeedAni, speedMore, speedAdd, maxSpeed);
  if (PlayAniClip(ClipPlayer(), aniClip, speed, loopAni, true)) mesAniRunNow = typeAni;
}

// Continues from where the clip's state stands and leaves mesAniRunNow alone. Returns the playing
// time: a 2 second clip at speed 0.5 gives 4, and a speed of 0 or less starts nothing and gives 0.
float HeroController::CallAniMenu(const AniClip& aniClip, float speedAni, bool loopAni) {
  if (speedAni <= 0 || !PlayAniClip(ClipPlayer(), aniClip, speedAni, loopAni, false)) return 0;
  return AniClipDuration(ClipPlayer(), aniClip, speedAni);
}

// The levels add up: 1 removes the body and the collider, 2 removes the shadow as well, and 0
// removes nothing.
void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  if (indexValue >= 1) {
    if (engine::Rigidbody* body = Body()) world().Destroy(body);
    if (myCollider) world().Destroy(myCollider.get());
  }
  if (indexValue >= 2)
    if (GameObject* shadow = gameObject().Find("Shadow")) world().Destroy(shadow);
}

// ---- gates ----

bool HeroController::CheckAniRunBasic() const {
  const int k = Kind(mesAniRunNow);
  // A range test on the enum's values, as in the gates below: reordering TypeAniRun would change
  // what they let through.
  return k >= 2 && k <= 10;
}

bool HeroController::CheckAniAllowReturnRun() const {
  const int k = Kind(mesAniRunNow);
  // Kinds 12 to 26 block the automatic return. The jump gate blocks only 12 to 19, so a clip of
  // kind 20 to 26 can be broken off by a new jump but not by the run loop.
  return !(k >= 12 && k <= 26);
}

bool HeroController::CheckAniAllowJump() const {
  const int k = Kind(mesAniRunNow);
  return !(k >= 12 && k <= 19) && !InFlight();
}

bool HeroController::CheckAniAllowDown() const {
  return !InFlight();
}

bool HeroController::CheckAniAllowSkis() const {
  return !Modules::useSkis && !InFlight();
}

// ---- clip choices by run kind ----

void HeroController::PlayAniRunLoop() {
  const AniClip* clip = nullptr;
  switch (typeAniRun) {
    case K::runNormal:
      clip = &aniRunNormal;
      break;
    case K::runMagnet:
      clip = &aniRunMagnet;
      break;
    case K::runSkis:
      clip = &aniRunSkis;
      break;
    case K::runSkisMagnet:
      clip = &aniRunSkisMagnet;
      break;
    case K::runRocket:
      clip = &aniRunRocket;
      break;
    case K::runRocketMagnet:
      clip = &aniRunRocketMagnet;
      break;
    case K::runCable:
      clip = &aniRunCable;
      break;
    case K::runCableMagnet:
      clip = &aniRunCableMagnet;
      break;
    case K::runJumper:
      clip = &aniRunJumper;
      break;
    default:
      // A kind without a loop leaves the current clip running.
      return;
  }
  // The speed grows with moreSpeedAni up to the cap: base 1 plus 0.4 under a cap of 1.3 plays at
  // 1.3.
  CallAniNew(*clip, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// List and kind are chosen together, so mesAniRunNow matches the clip drawn. The rocket, cable and
// jumper kinds have no jump and return without a change.
void HeroController::PlayAniJump() {
  const bool power = Modules::usePower;
  const AniClipList* list = nullptr;
  K kind = K::none;
  switch (typeAniRun) {
    case K::runNormal:
      list = power ? &aniJumpPower : &aniJumpNormal;
      kind = power ? K::jumpPower : K::jumpNormal;
      break;
    case K::runMagnet:
      list = power ? &aniJumpMagnetPower : &aniJumpMagnet;
      kind = power ? K::jumpMagnetPower : K::jumpMagnet;
      break;
    case K::runSkis:
      list = power ? &aniJumpSkisPower : &aniJumpSkis;
      kind = power ? K::jumpSkisPower : K::jumpSkis;
      break;
    case K::runSkisMagnet:
      list = power ? &aniJumpSkisMagnetPower : &aniJumpSkisMagnet;
      kind = power ? K::jumpSkisMagnetPower : K::jumpSkisMagnet;
      break;
    default:
      return;
  }
  // On foot the high jump loops its clip through the longer hang.
  const bool onFoot = typeAniRun == K::runNormal || typeAniRun == K::runMagnet;
  // On a board the power clips play once at 1.75, like the normal jumps; a base speed of 1.2 then
  // gives 2.1.
  if (power && onFoot)
    CallAniNew(Pick(*list), kind, true, 2.0f, 0, -1);
  else
    CallAniNew(Pick(*list), kind, false, 1.75f, 0, -1);
}

void HeroController::PlayAniDown() {
  switch (typeAniRun) {
    case K::runNormal:
      CallAniNew(Pick(aniDownNormal), K::downNormal, false, kOnce, 0, -1);
      break;
    case K::runMagnet:
      CallAniNew(Pick(aniDownMagnet), K::downMagnet, false, kOnce, 0, -1);
      break;
    case K::runSkis:
      CallAniNew(Pick(aniDownSkis), K::downSkis, false, kOnce, 0, -1);
      break;
    case K::runSkisMagnet:
      CallAniNew(Pick(aniDownSkisMagnet), K::downSkisMagnet, false, kOnce, 0, -1);
      break;
    default:
      break;
  }
}

// Works for run kinds 2 to 9 only, because the move kind is computed from the run kind: 4 gives 27
// + 4 - 2 = 29 to the left and 35 + 4 - 2 = 37 to the right. The two cable kinds draw from lists,
// the others have one clip per side.
void HeroController::PlayAniMove(bool left) {
  const int k = Kind(typeAniRun);
  if (k < 2 || k > 9) return;
  const AniClip* clip = nullptr;
  switch (typeAniRun) {
    case K::runNormal:
      clip = left ? &aniLeftNormal : &aniRightNormal;
      break;
    case K::runMagnet:
      clip = left ? &aniLeftMagnet : &aniRightMagnet;
      break;
    case K::runSkis:
      clip = left ? &aniLeftSkis : &aniRightSkis;
      break;
    case K::runSkisMagnet:
      clip = left ? &aniLeftSkisMagnet : &aniRightSkisMagnet;
      break;
    case K::runRocket:
      clip = left ? &aniLeftRocket : &aniRightRocket;
      break;
    case K::runRocketMagnet:
      clip = left ? &aniLeftRocketMagnet : &aniRightRocketMagnet;
      break;
    case K::runCable:
      clip = &Pick(left ? aniLeftCable : aniRightCable);
      break;
    case K::runCableMagnet:
      clip = &Pick(left ? aniLeftCableMagnet : aniRightCableMagnet);
      break;
    default:
      return;
  }
  // moveNormalLeft (27) to moveCableMagnetLeft (34) follow the run kinds 2 to 9; right: 35 on.
  const auto kind = static_cast<K>((left ? 27 : 35) + k - 2);
  CallAniNew(*clip, kind, false, 0.75f, 0, -1);
}

// The magnet is read from Modules, not from typeAniRun, and typeAniRun is left alone, so the
// return to the run loop is not affected.
void HeroController::PlayAniWallRide(bool leftWall) {
  if (leftWall) {
    if (Modules::useMagnet)
      CallAniNew(aniLeftSkisWallMagnet, K::wallLeftSkisMagnet, false, kOnce, 0, -1);
    else
      CallAniNew(aniLeftSkisWall, K::wallLeftSkis, false, kOnce, 0, -1);
  } else {
    if (Modules::useMagnet)
      CallAniNew(aniRightSkisWallMagnet, K::wallRightSkisMagnet, false, kOnce, 0, -1);
    else
      CallAniNew(aniRightSkisWall, K::wallRightSkis, false, kOnce, 0, -1);
  }
}

// Sets the clip and its kind but not statusHero, which ReturnRunBasic tests once the clip has
// ended.
void HeroController::PlayAniDie(TypeFalling typeDie) {
  switch (typeDie) {
    case TypeFalling::front:
      CallAniNew(aniDieFront, K::dieFront, false, kOnce, 0, -1);
      break;
    case TypeFalling::back:
      CallAniNew(aniDieBack, K::dieBack, false, kOnce, 0, -1);
      break;
    case TypeFalling::backScene:
      CallAniNew(aniDieBackScene, K::dieBackScene, false, kOnce, 0, -1);
      break;
    case TypeFalling::policeCatch:
      CallAniNew(aniDieCatch, K::dieCatch, false, kOnce, 0, -1);
      break;
  }
}

void HeroController::PlayAniIdleLoop() {
  // The cap of 1 holds the idle at normal speed: a base of 1.4 plays at 1, a base of 0.8 stays
  // 0.8.
  CallAniNew(aniIdleMenu, K::idleMenu, true, 1.0f, 0, 1.0f);
}

void HeroController::SetAniFalling() {
  switch (typeAniRun) {
    case K::runNormal:
      CallAniNew(aniFallNormal, K::fallNormal, false, kOnce, 0, -1);
      break;
    case K::runMagnet:
      CallAniNew(aniFallMagnet, K::fallMagnet, false, kOnce, 0, -1);
      break;
    case K::runSkis:
      CallAniNew(aniFallSkis, K::fallSkis, false, kOnce, 0, -1);
      break;
    case K::runSkisMagnet:
      CallAniNew(aniFallSkisMagnet, K::fallSkisMagnet, false, kOnce, 0, -1);
      break;
    default:
      break;
  }
  // Set even for kinds without a fall clip here, such as the rocket. The chaser records this
  // status and repeats it later.
  statusHero = StatusHero::fall;
}

void HeroController::SetAniAfterFall() {
  // Changes the kind alone; the loop that goes with it starts at the next PlayAniRunLoop.
  typeAniRun = KindFromItems();
}

// ---- run kind changes ----

void HeroController::SetAniAddMagnet() {
  // Remembered so that a kind left unchanged, such as the jumper or one that already has the
  // magnet, does not restart its loop.
  const K before = typeAniRun;
  switch (typeAniRun) {
    case K::runNormal:
      typeAniRun = K::runMagnet;
      break;
    case K::runSkis:
      typeAniRun = K::runSkisMagnet;
      break;
    case K::runRocket:
      typeAniRun = K::runRocketMagnet;
      break;
    case K::runCable:
      typeAniRun = K::runCableMagnet;
      break;
    default:
      break;
  }
  if (typeAniRun != before) PlayRunLoopOfNewKind();
  ResetDown(false, false);
}

void HeroController::PlayRunLoopOfNewKind() {
  // The balloon ride runs on its own clips: the end of the take-off starts the climb and a
  // landing counts only with the cruise clip on. A power-up ending in the ride (a bar that ran
  // out just before the balloon was taken closes a moment later) changes the kind the landing
  // returns to, not the clip, or the hero would stand in the ride for ever.
  if (Modules::statusGame == StatusGame::flyScene) return;
  PlayAniRunLoop();
}

// The reverse of SetAniAddMagnet, except that the loop is started again even when the kind did not
// change.
void HeroController::SetAniRemoveMagnet() {
  switch (typeAniRun) {
    case K::runMagnet:
      typeAniRun = K::runNormal;
      break;
    case K::runSkisMagnet:
      typeAniRun = K::runSkis;
      break;
    case K::runRocketMagnet:
      typeAniRun = K::runRocket;
      break;
    case K::runCableMagnet:
      typeAniRun = K::runCable;
      break;
    default:
      break;
  }
  PlayRunLoopOfNewKind();
  ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
  // The two tests cannot both apply, since the first one leaves runNormal; the magnet is kept by
  // the second.
  if (typeAniRun == K::runSkis) typeAniRun = K::runNormal;
  if (typeAniRun == K::runSkisMagnet) typeAniRun = K::runMagnet;
  PlayRunLoopOfNewKind();
  ResetDown(false, false);
}

void HeroController::SetAniAddRocket() {
  // Reads the flag at the moment of the call, so useMagnet must be up to date before it; the same
  // holds for the cable.
  typeAniRun = Modules::useMagnet ? K::runRocketMagnet : K::runRocket;
  PlayAniRunLoop();
}

void HeroController::SetAniAddCable() {
  typeAniRun = Modules::useMagnet ? K::runCableMagnet : K::runCable;
  PlayAniRunLoop();
}

void HeroController::SetAniAddJumper() {
  typeAniRun = K::runJumper;
  // Played once, not looped as PlayAniRunLoop would do it, so the clip can come to an end. The
  // jumper has a single kind, with or without the magnet.
  CallAniNew(aniRunJumper, K::runJumper, false, kOnce, 0, -1);
  ResetDown(false, false);
}

void HeroController::SetAniRemoveJumperRocketCable() {
  // The old kind picks the fall clip, while typeAniRun already holds the kind to run with
  // afterwards. Power-ups gained or lost during the ride are thus taken into account.
  const K before = typeAniRun;
  typeAniRun = KindFromItems();
  switch (before) {
    case K::runRocket:
    case K::runRocketMagnet:
      CallAniNew(aniFallRocket, K::fallRocket, false, kOnce, 0, -1);
      break;
    case K::runJumper:
      CallAniNew(aniFallJumper, K::fallJumper, false, kOnce, 0, -1);
      break;
    case K::runCable:
    case K::runCableMagnet:
      CallAniNew(aniFallCable, K::fallCable, false, kOnce, 0, -1);
      break;
    default:
      break;
  }
}

void HeroController::SetAniAddBalloon() {
  // Settles the kind to run with after the landing; the ride itself goes by mesAniRunNow.
  typeAniRun = KindFromItems();
  // Must not loop: ReturnRunBasic takes the end of this clip as the signal to start the cruise.
  CallAniNew(aniMoveUp, K::balloonUp, false, kOnce, 0, -1);
}

void HeroController::SetAniAddBonus() {
  // The plain kind is set whatever Modules says about board and magnet.
  typeAniRun = K::runNormal;
  CallAniNew(aniRunBonus, K::runBonus, false, kOnce, 0, -1);
}

// ---- end of a clip ----

void HeroController::ReturnRunBasic() {
  // Without a player nothing counts as playing, so the steps below still run.
  engine::Animation* player = ClipPlayer();
  const bool playing = player && player->isPlaying();
  if (playing) return;
  switch (Modules::statusGame) {
    case StatusGame::flyScene:
      if (mesAniRunNow == K::balloonDown) {
        // SetReturnRunBasic calls PlayAniRunLoop directly, so the loop can start although the
        // status is still flyScene.
        SetReturnRunBasic(true);
        Modules::statusGame = StatusGame::play;
      } else if (mesAniRunNow == K::balloonUp) {
        // Once the kind is balloonDriver, neither branch matches, so FlyBalloon is not called a
        // second time.
        CallAniNew(aniDriver, K::balloonDriver, true, 1.0f, 0, Modules::maxSpeedAni);
        FlyBalloon();
      }
      break;
    case StatusGame::over:
      // The panel waits until the crash clip has ended, and appears for fallB only.
      if (statusHero == StatusHero::fallB) ShowPanelCrack();
      break;
    case StatusGame::play:
      // A run loop needs no return. Passing true keeps the gate for jumps and falls in force.
      if (!CheckAniRunBasic()) SetReturnRunBasic(true);
      break;
    default:
      break;
  }
}

// With autoReturn false the caller skips the gate and can force the run loop during a jump or
// fall. The roll is ended first in both cases, and the bonus road's end stops both.
void HeroController::SetReturnRunBasic(bool autoReturn) {
  if (ResetDown(true, true)) return;  // the roll ended over a gap: the fall takes over
  if (overBonusRoad) return;
  // Jumps and falls return to the run loop when they land.
  if (autoReturn && !CheckAniAllowReturnRun()) return;
  // The clip of calling the board leads straight into a board loop, whatever typeAniRun holds;
  // only runSkisMagnet selects the magnet version. This path returns early, so skisHide and
  // AutoControlLast are not reached.
  if (mesAniRunNow == K::callSkis) {
    const bool magnet = typeAniRun == K::runSkisMagnet;
    CallAniNew(magnet ? aniRunSkisMagnet : aniRunSkis, magnet ? K::runSkisMagnet : K::runSkis, true,
               1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  PlayAniRunLoop();
  if ((typeAniRun == K::runSkis || typeAniRun == K::runSkisMagnet) && skisHide)
    skisHide->SetActive(true);
  statusHero = StatusHero::run;
  // Comes last, when the loop is started and the status is run again.
  AutoControlLast();
}
