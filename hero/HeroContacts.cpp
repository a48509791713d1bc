// What the hero's body touches: the classification of a contact by side, the landings, leaving
// the ground, the barriers gathered for a bounce-back, and the ends of the flights. Side and
// head-on hits (stumble, crash, the hoverboard shield) are decided in ColliderObjectSlowSpeed,
// ColliderWithBarrier and RebornSkis.
#include "CameraController.h"
#include "HeroController.h"
#include "core/Modules.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

using engine::GameObject;
using engine::Vector3;

namespace {
bool Flight() {
  return Modules::useJumper || Modules::useRocket || Modules::useCable;
}

void RemoveModel(GameObject& hero, const char* name) {
  if (GameObject* model = Modules::GetChildGameObject(&hero, name)) hero.world().Destroy(model);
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
      // More than 1.5 below the barrier's top is its face, not its roof.
      if (barrier && barrier->typeBarrier != TypeBarrier::neverFall &&
          p.y < o.y + 0.5f * other.transform().localScale().y - 1.5f)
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
  if (Flight()) return;

  if (typeCollider != TypeCollider::bottom || !checkFalling) return;
  if (status == StatusGame::flyScene) {
    if (mesAniRunNow != TypeAniRun::balloonDriver) return;
    HandleOnTerrain();
    CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1.0f, 0, -1);
    return;
  }
  HandleOnTerrain();
  if (!isDown) SetReturnRunBasic(false);
  AutoControlLast();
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

void HeroController::GetCollWhenBack() {
  listCollCheck.clear();
  const uint32_t mask = engine::Layers::GetMask({"PXR-Barrier"});
  if (mask == 0) return;
  for (engine::Collider* c :
       engine::PhysicsWorld::Of(world()).OverlapSphere(transform().position(), 15.0f, mask))
    listCollCheck.emplace_back(c);
}

void HeroController::RebornSkis() {}

void HeroController::ColliderWithBarrier(TypeFalling /*typeDie*/) {}

void HeroController::ShowPanelCrack() {}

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
