// What the hero's body touches: the classification of a contact by side and the reaction to
// it (landing, side hit and bounce-back, wall ride, stumble, head-on crash, the hoverboard's
// shield), leaving the ground, the crash and the save-me offer, the stop of a decided race, the
// pickups handed to RunFunctionItem, and the ends of the flights.
#include "CameraController.h"
#include "EnemyController.h"
#include "HeroController.h"
#include "HighItemsController.h"
#include "ItemInformation.h"
#include "MessageSaveMe.h"
#include "MoveToMagnet.h"
#include "PanelShowUseItem.h"
#include "PlaySparksSkis.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "floor/Counts.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"
#include "floor/RunRules.h"
#include "floor/SceneAnimation.h"
#include "track/ChangeHeightFog.h"

using engine::GameObject;
using engine::Vector3;

namespace {
thread_local engine::ScratchVectors<engine::Collider*> gNearBarriers;

void RemoveModel(GameObject& hero, const char* name) {
  if (GameObject* model = Modules::GetChildGameObject(&hero, name)) hero.world().Destroy(model);
}

// A particle effect object plays when it is switched on.
void PlayEffect(const ObjectRef& effect) {
  if (!effect) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

HighItemsController* PickupEffects() {
  return Modules::poolOthers ? Modules::poolOthers->GetComponent<HighItemsController>() : nullptr;
}
}  // namespace

void HeroController::OnCollisionEnter(const engine::Collision& collision) {
  if (onlyShowMenu > 0 || !collision.gameObject) return;
  GameObject& other = *collision.gameObject;
  const uint64_t id = other.handle().Key();
  const StatusGame status = Modules::statusGame;
  if (status != StatusGame::play && status != StatusGame::flyScene) {
    checkEnterExitCol = id;
    return;
  }
  doneJumpHero = true;
  if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

  typeCollider = TypeCollider::front;
  auto* barrier = other.GetComponent<BarrierInformation>();
  const Vector3 o = other.transform().position();
  const bool inOldLane = std::fabs(o.x - oldPointBefore.x) < 1.5f;
  if (!collision.contacts.empty()) {
    const Vector3 p = collision.contacts.back().point;
    const engine::Transform& shape = myCollider ? myCollider->transform() : transform();
    const Vector3 l = shape.InverseTransformPoint(p);
    if (l.y < (isDown ? -0.1f : -0.4f)) {
      typeCollider = TypeCollider::bottom;
      // More than 1.5 below the barrier's top is its face, not its roof. The track's barriers
      // carry their size in the collider rather than in the object's scale: the top is the
      // collider's.
      const float top = collision.collider ? collision.collider->bounds().max().y
                                           : o.y + 0.5f * other.transform().localScale().y;
      if (barrier && barrier->typeBarrier != TypeBarrier::neverFall && p.y < top - 1.5f)
        typeCollider = TypeCollider::front;
    } else if (l.x < -0.05f) {
      typeCollider = inOldLane ? TypeCollider::front : TypeCollider::left;
    } else if (l.x > 0.05f) {
      typeCollider = inOldLane ? TypeCollider::front : TypeCollider::right;
    } else if (o.z < transform().position().z ||
               (barrier && barrier->typeBarrier == TypeBarrier::neverFall && inOldLane)) {
      typeCollider = TypeCollider::bottom;
    }
  }
  bool wallRule = false;
  if (barrier && barrier->typeBarrier == TypeBarrier::slowSpeed) {
    typeCollider = TypeCollider::slower;
  } else if (barrier && barrier->typeBarrier == TypeBarrier::alwaysFall) {
    typeCollider = TypeCollider::front;
    wallRule = true;
  } else {
    wallRule = typeCollider == TypeCollider::front || typeCollider == TypeCollider::bottom;
  }
  if (wallRule) {
    if (barrier && barrier->isWallLeft)
      typeCollider = TypeCollider::left;
    else if (barrier && barrier->isWallRight)
      typeCollider = TypeCollider::right;
    else if (typeCollider == TypeCollider::bottom)
      checkEnterExitCol = id;
  }
  if (InFlight()) return;

  switch (typeCollider) {
    case TypeCollider::bottom:
      if (!checkFalling) return;
      if (status == StatusGame::flyScene) {
        if (mesAniRunNow != TypeAniRun::balloonDriver) return;
        HandleOnTerrain();
        CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1.0f, 0, -1);
        LandBalloon(other);
        return;
      }
      HandleOnTerrain();
      if (!isDown) SetReturnRunBasic(false);
      AutoControlLast();
      return;
    case TypeCollider::left:
    case TypeCollider::right:
      ReactToSideHit(typeCollider == TypeCollider::left, barrier);
      return;
    case TypeCollider::front:
      ReactToFrontHit(barrier);
      return;
    case TypeCollider::slower:
      ColliderObjectSlowSpeed();
      return;
    default:
      return;
  }
}

void HeroController::ReactToSideHit(bool left, const BarrierInformation* barrier) {
  if (!doneBackHero) {
    // The wall the hero is bouncing off again, where the next block's piece of it begins: the
    // same wall, no new blow.
    const bool wall = barrier && (left ? barrier->isWallLeft : barrier->isWallRight);
    const float away = oldPointBefore.x - transform().position().x;
    if (wall && (left ? away > 0 : away < 0)) return;
    // Thrown into something while already bouncing back.
    if (Modules::useSkis)
      RebornSkis();
    else
      ColliderWithBarrier(TypeFalling::backScene);
    return;
  }
  if (handleJumpSkisWall != 0) return;
  if (barrier && barrier->supportSkis && Modules::useSkis) {
    // The hoverboard rides along the wall for a jump's length, then bounces back off it.
    JumpHero();
    handleJumpSkisWall = left ? 1 : 2;
    PlayAniWallRide(left);
    if (skisNow)
      if (auto* sparks = skisNow->GetComponentInChildren<PlaySparksSkis>())
        sparks->PlayParticle(left);
    doneMoveLeftRight = stopMoveLeftRight = true;
    return;
  }
  ColliderObjectSlowSpeed();
  GetCollWhenBack();
  if (doneBackHero) {
    BackHero(1.0f);
    doneMoveLeftRight = stopMoveLeftRight = true;
  }
}

void HeroController::ReactToFrontHit(const BarrierInformation* barrier) {
  if (Modules::useSkis) {
    RebornSkis();
    return;
  }
  if (!barrier) return;  // plain ground met edge-on stops nothing
  Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
  ColliderWithBarrier(barrier->typeFalling);
}

void HeroController::LandBalloon(GameObject& ground) {
  // The balloon stays behind on the roof the hero landed on, and goes a little later.
  if (myHotAirBalloon) myHotAirBalloon->SetParent(&ground, true);
  Invoke("DestroyBalloon", 3.0f);
  if (ChangeHeightFog* fog = HeightFog()) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }
}

void HeroController::DestroyBalloon() {
  if (myHotAirBalloon) world().Destroy(myHotAirBalloon.get());
  myHotAirBalloon = nullptr;
}

void HeroController::OnCollisionExit(const engine::Collision& collision) {
  if (onlyShowMenu > 0 || !collision.gameObject) return;
  if (Modules::statusGame != StatusGame::play) return;
  if (collision.gameObject->handle().Key() != checkEnterExitCol) return;
  if (!doneMoveLeftRight || mesStartJump || !doneBackHero) return;
  SetRigibodyNormal();
  AddForceHero(7);
  if (isDown || CheckNearGround(5.5f)) return;
  checkFalling = true;
  SetAniFalling();
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

void HeroController::ReserveNearBarriers() {
  // Room for every barrier within the search's reach on a crowded stretch of track.
  constexpr size_t kBarriersInReach = 128;
  gNearBarriers.Take()->reserve(kBarriersInReach);
  listCollCheck.reserve(kBarriersInReach);
}

void HeroController::GetCollWhenBack() {
  listCollCheck.clear();
  const uint32_t mask = engine::Layers::GetMask({"PXR-Barrier"});
  if (mask == 0) return;
  auto lease = gNearBarriers.Take();
  std::vector<engine::Collider*>& near = *lease;
  engine::PhysicsWorld::Of(world()).OverlapSphereInto(near, transform().position(), 15.0f, mask);
  for (engine::Collider* c : near) listCollCheck.emplace_back(c);
}

// ---- stumble, shield, crash ----

void HeroController::ColliderObjectSlowSpeed() {
  // The tutorial forgives everything.
  if (Modules::statusGame != StatusGame::play || InTutorial()) return;
  Modules::distanceEnemy -= 1;
  if (Modules::distanceEnemy > 0) {
    if (!InFlight()) {
      // The track holds until the current action of the hero ends; the chaser drops back later.
      Modules::speedAddMoreUse = Modules::speedSlowCollider;
      Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
  } else if (Modules::useSkis) {
    EndSkis();
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
  } else {
    ColliderWithBarrier(TypeFalling::policeCatch);
  }
  Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

void HeroController::RebornSkis() {
  AddTo(Modules::skisCrashPlayer, 1);
  PlayEffect(Modules::parSkisCollider);
  Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
  const Vector3 centre = Modules::mainCharacter ? Modules::mainCharacter->transform().position()
                                                : transform().position();
  Modules::ClearAroundHero(centre, Modules::rangeReborn * Modules::speedGame);
  EndSkis();
  Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  if (Modules::statusGame == StatusGame::stop) return;
  // One crash per run end: a second one (a barrier met while thrown back after the first) would
  // restart the clip and the offer's delay, and could open the offer over the result pages.
  if (Modules::statusGame == StatusGame::over) return;
  if (Modules::useBonus) {
    SetDownBonusRoad(1);
    return;
  }
  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  if (doneBackHero) {
    BackHero(1.0f);
    doneMoveLeftRight = stopMoveLeftRight = true;
  }
  CancelInvoke();

  float delay = 1.0f;  // seconds before the offer
  switch (typeDie) {
    case TypeFalling::front:
    case TypeFalling::back:
      statusHero = StatusHero::fallA;
      break;
    case TypeFalling::backScene:
      statusHero = StatusHero::fallB;
      delay = 2.0f;
      break;
    case TypeFalling::policeCatch:
      statusHero = StatusHero::fallC;
      delay = 3.0f;
      break;
  }
  PlayAniDie(typeDie);
  if (CameraController* cam = Camera()) cam->Impact();
  if (typeDie == TypeFalling::backScene) {
    // Thrown back at the screen: the camera holds almost still.
    if (CameraController* cam = Camera()) cam->timeFollow = 0.01f;
  } else if (typeDie == TypeFalling::policeCatch) {
    Modules::distanceEnemy = 0;
    if (EnemyController* enemy = Enemy()) enemy->SetNearFarPoint(false);
  }
  if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
  Modules::statusGame = StatusGame::over;
  Invoke("ShowBoxSaveMe", delay);
}

void HeroController::ShowPanelCrack() {
  GameObject* crack = Modules::panelCrackGlass.get();
  if (!crack || crack->activeSelf()) return;
  crack->SetActive(true);
  Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

// ---- the save-me offer and the stop ----

void HeroController::ShowBoxSaveMe() {
  if (Modules::statusGame == StatusGame::stop) return;
  Roof().StopRecording();
  // No revive in an online race: leaving the room decides the race for both players.
  if (Modules::startViewOnline) {
    Roof().CancelRoom();
    return;
  }
  // A revive or a stop since the crash wins.
  if (Modules::statusGame != StatusGame::over) return;
  GameObject* box = Modules::mesSaveMeBox.get();
  if (!box) return;
  box->SetActive(true);
  FireTrigger(*box, "TriOpen");
  if (auto* saveMe = box->GetComponent<MessageSaveMe>()) saveMe->StartShowMessage();
}

void HeroController::SetStopGame() {
  SetRigibodyNormal();
  PlayAniIdleLoop();
  statusHero = StatusHero::fallB;
  Modules::statusGame = StatusGame::stop;
  Roof().StopRecording();
  CancelInvoke();
}

void HeroController::SetBackObjectFollow() {
  if (CameraController* cam = Camera()) {
    cam->ResetTimeFollow();
    cam->SetObjectFollow(Modules::mainCharacter.get());
  }
  if (itemCamera) world().Destroy(itemCamera.get());
  itemCamera = nullptr;
}

// ---- pickups ----

void HeroController::OnTriggerEnter(engine::Collider& other) {
  if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
  GameObject& object = other.gameObject();
  if (auto* item = object.GetComponent<ItemInformation>()) PickUp(object, *item);
}

void HeroController::PickUp(GameObject& object, ItemInformation& item) {
  const Vector3 at = object.transform().position();
  const TypeItems kind = item.typeItem;
  switch (kind) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
      // The launch starts from the item itself.
      transform().SetPosition(at);
      break;
    case TypeItems::balloon: {
      transform().SetPosition(at);
      DestroyBalloon();
      // The hero carries a copy of the balloon; the track's own goes back to its block.
      GameObject* copy = world().Instantiate(object, at, object.transform().rotation());
      copy->SetParent(&gameObject(), true);
      if (auto* c = copy->GetComponent<engine::Collider>()) c->SetEnabled(false);
      myHotAirBalloon = copy;
      item.ResetItem();
      object.SetActive(false);
      RunFunctionItem(TypeItems::balloon, at.x, false);
      return;
    }
    case TypeItems::challenge:
      valueChallenge = item.valueText;
      indexChallenge = item.indexText;
      break;
    case TypeItems::nextGate:
      if (item.pointFllow) {
        // The camera looks through the gate for a moment; the gate goes with the look.
        itemCamera = &object;
        object.SetParent(nullptr, true);
        if (CameraController* cam = Camera()) {
          cam->SetObjectFollow(item.pointFllow.get());
          cam->timeFollow = 0.5f;
        }
        Invoke("SetBackObjectFollow", 2.0f);
      } else {
        RunFunctionItem(TypeItems::nextGate, at.x, false);
      }
      return;
    case TypeItems::startTunner:
      Modules::SetAllowHoverbike(false);
      return;
    case TypeItems::endTunner:
      Modules::SetAllowHoverbike(true);
      return;
    case TypeItems::coin:
      // A coin the magnet pulls is the magnet's; one still waiting to show is not there yet.
      if (object.GetComponent<MoveToMagnet>()) return;
      if (object.childCount() > 0 && !object.GetChild(0)->activeSelf()) return;
      if (HighItemsController* effects = PickupEffects()) effects->PlayEffectEatCoins(at);
      item.ResetItem();
      object.SetActive(false);
      RunFunctionItem(TypeItems::coin, at.x, false);
      return;
    default:
      break;
  }
  if (HighItemsController* effects = PickupEffects()) effects->PlayEffectEatItems(at);
  item.ResetItem();
  // A trampoline and the bonus-road entry stay where they are: the hero launches from them.
  if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) object.SetActive(false);
  RunFunctionItem(kind, at.x, false);
}

// ---- ends of the flights ----

void HeroController::RemoveJumperItem(bool setAni) {
  Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveRocketItem(bool setAni) {
  Modules::useRocket = false;
  RemoveModel(gameObject(), "Rocket");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  Modules::useCable = false;
  RemoveModel(gameObject(), "Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveEffectItemFly() {
  Modules::speedAddMoreUse = 1.0f;
  if (Modules::parSpeedFly) Modules::parSpeedFly->SetActive(false);
  if (myCollider) {
    engine::Transform& t = myCollider->transform();
    Vector3 s = t.localScale();
    s.x = originScaleX;
    t.SetLocalScale(s);
  }
}

void HeroController::EndSkis() {
  // The hoverboard's timer bar closes at its next physics step and ends the board; a board
  // without its bar ends at once.
  bool closed = false;
  for (PanelShowUseItem* panel : PanelShowUseItem::Panels())
    if (panel->codeItemNow == TypeItems::hoverboard) {
      panel->RemovePanel(true);
      closed = true;
    }
  if (!closed) RemoveSkisItem(true);
}
