// The hero's lifecycle, per-frame order, body modes, probes, tutorial steps and the lookups of
// the objects it talks to. Movement is in HeroMovement.cpp, clips in HeroAnimation.cpp, contacts
// in HeroContacts.cpp.
#include "HeroController.h"

#include "CameraController.h"
#include "EnemyController.h"
#include "MagnetController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"
#include "track/BonusRoadDown.h"
#include "track/ChangeHeightFog.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// The power-up models the hero wears, by the names they take when put on.
constexpr const char* kItemModels[] = {"Skis",   "ShoeLeft", "ShoeRight", "Magnet",
                                       "Rocket", "Parasol",  "Cable"};
}  // namespace

// Keeps the collider's starting scale and local height before play alters them;
// RemoveEffectItemFly later puts originScaleX back when a flight ends. Without myCollider the
// three values stay as they were.
void HeroController::Start() {
  ReserveNearBarriers();
  MagnetController::ReserveSearch();
  // Kept now: the models are named in play.
  for (const char* name : kItemModels) engine::SharedName{name};
  if (myCollider) {
    const engine::Transform& t = myCollider->transform();
    originScaleY = t.localScale().y;
    originScaleX = t.localScale().x;
    originPointY = t.localPosition().y;
  }
}

// The movement steps run in every status but stop, so they also go on after a crash has set the
// status to over. The playfield limits below them are tested only in play.
void HeroController::Update() {
  if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  RunFlyBalloon();
  // A sleeping body is left out of the simulation and would hang where it is, so it is woken
  // before the next physics step.
  if (engine::Rigidbody* body = Body(); body && body->IsSleeping()) body->WakeUp();
  if (Modules::statusGame != StatusGame::play) return;
  const Vector3 p = transform().position();
  // Tested before the general limits: a fall from the bonus road, say to y = -6, leaves that road
  // instead of ending the run.
  if (Modules::useBonus && p.y < -5.0f) {
    SetDownBonusRoad(0);
    return;
  }
  if (p.y < -50.0f || p.x > 10.0f || p.x < -10.0f) {
    // Off the playfield: the run ends without a revive offer, and a race with it. Leaving the
    // room tells the rival, who would otherwise race on alone.
    Modules::startViewOnline = false;
    Roof().ResetRoom();
    Roof().CancelRoom();
    // With the status no longer play, the next Update returns before these limits, so the run is
    // ended once.
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
  }
}

void HeroController::ReStart() {
  if (onlyShowMenu >= 1) return;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  ResetStatus();
  ResetDown(false, false);
  numberLaneOld = numberLaneNew = 0;
  handleJumpSkisWall = 0;
  addMoreMove = 0;
  Vector3 p = transform().position();
  p = {0, p.y, 0};
  transform().SetPosition(p);
  // OnCollisionEnter compares an obstacle's x with this point to tell whether it stands in the old
  // lane, so it has to move together with the hero.
  oldPointBefore = p;
  overBonusRoad = false;
  checkFalling = false;
  AddForceHero(7);
  statusHero = StatusHero::run;
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1.0f, Modules::moreSpeedAni,
             Modules::maxSpeedAni);
  // Pending calls of the last run, such as ShowBoxSaveMe, go first. Placed after the two calls
  // below, this would drop them as well.
  CancelInvoke();
  Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

// At rest the start flags are false and the done flags true. ReactToSideHit reads a false
// doneBackHero as a bounce still under way.
void HeroController::ResetStatus() {
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

void HeroController::ResetItemUse() {
  // The power-up models come off; the flags themselves are cleared by the revive.
  for (const char* name : kItemModels)
    if (GameObject* model = Modules::GetChildGameObject(&gameObject(), name))
      world().Destroy(model);
  // The bonus is taken off again and the label follows: 7 with a numberXpoint of 5 shows "x2".
  // useXPoint stays set here, so a second call before it is cleared subtracts again.
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    if (Modules::textXPointPlay)
      Modules::textXPointPlay->SetText("x" + std::to_string(Modules::xPointPlayer));
  }
}

// ---- body ----

engine::Rigidbody* HeroController::Body() const {
  const engine::Rigidbody* body = body_.get();
  // The kept body is looked up afresh once it is gone, sits on another object or is being
  // destroyed. The result can still be null, which callers test.
  if (!body || &body->gameObject() != &gameObject() || body->isDestroying())
    body_ = gameObject().GetComponent<engine::Rigidbody>();
  return body_.get();
}

// A positive value pushes down. The old velocity is cleared first, so pushes don't add up: value 7
// with speedGame 2 and numSpeedAct 1 gives a y velocity of -14, whatever it was before.
void HeroController::AddForceHero(float value) {
  RemoveForceHero(false);
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->AddForce({0, -value * Modules::speedGame * numSpeedAct, 0},
                 engine::ForceMode::VelocityChange);
  body->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->SetVelocity({});
  body->SetAngularVelocity({});
  if (sleep) body->Sleep();
}

void HeroController::SetRigibodyNormal() {
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->SetKinematic(false);
  body->SetUseGravity(true);
  body->SetInterpolation(true);
}

// Gravity and interpolation go off whichever way kinematic is set; SetRigibodyNormal undoes all
// three.
void HeroController::SetJumpMode(bool kinematic) {
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->SetKinematic(kinematic);
  body->SetUseGravity(false);
  body->SetInterpolation(false);
}

// ---- probes ----

std::optional<engine::RaycastHit> HeroController::ProbeRay(Vector3 direction, Vector3 origin) {
  // The rays start inside the hero's own box. A ray sees neither the hero nor a collider it
  // starts in: it goes on from that collider's far side.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
  // The limit keeps a stack of overlapping colliders from looping on; when it runs out, callers
  // get the same empty result as for a miss.
  for (int skipped = 0; skipped < 16; ++skipped) {
    auto hit = physics.Raycast(origin, direction);
    if (!hit) return hit;
    GameObject* o = hit->gameObject();
    const bool own = o && (o == &gameObject() || o->IsChildOf(gameObject()));
    if (!own && hit->distance > 1e-4f) return hit;
    const engine::Bounds b = hit->collider->bounds();
    // Only y moves, so the direction must be vertical. A downward ray starting in a box from y 0
    // to 2 goes on from -0.001. The hit's distance then counts from the moved origin, so callers
    // should compare points instead.
    origin.y = direction.y < 0 ? b.min().y - 1e-3f : b.max().y + 1e-3f;
  }
  return std::nullopt;
}

std::optional<engine::RaycastHit> HeroController::ProbeRay(Vector3 direction) {
  return ProbeRay(direction, RayOrigin());
}

Vector3 HeroController::RayOrigin() const {
  return pointCheckRay ? pointCheckRay->transform().position() : transform().position();
}

bool HeroController::CheckNearGround(float heightCheck) {
  const Vector3 from = RayOrigin();
  auto hit = ProbeRay(Vector3::Down(), from);
  // Nothing below counts as near, so OnCollisionExit starts no fall over a gap without ground.
  if (!hit) return true;
  // Over a bonus road trap its status decides and the height is ignored.
  if (auto* trap = hit->gameObject()->GetComponent<BonusRoadDown>()) return !trap->GetStatusTrap();
  return std::fabs(hit->point.y - from.y) <= heightCheck;
}

// Looks down the centre line, x and z 0, whatever lane the hero is in. Up to six surfaces are
// tried, passing through barriers that may be destroyed; a roof hit at 3.0 makes the next ray
// start at 2.9. Finding no ground gives 0.
float HeroController::GetGroundNear() {
  Vector3 from{0, RayOrigin().y, 0};
  const int terrain = engine::Layers::NameToLayer("PXR-Terrain");
  for (int i = 0; i < 6; ++i) {
    auto hit = ProbeRay(Vector3::Down(), from);
    if (!hit) return 0;
    GameObject* o = hit->gameObject();
    auto* barrier = o->GetComponent<BarrierInformation>();
    if ((o->layer() == terrain && !barrier) || (barrier && barrier->neverDestroy))
      return hit->point.y;
    from.y = hit->point.y - 0.1f;
  }
  return 0;
}

// Repeated every half second from ReStart: open sky allows the hoverbike, a roof forbids it, and a
// "Default" hit leaves the setting as it was.
void HeroController::CheckCeintBlock() {
  if (Modules::statusGame != StatusGame::play || InTutorial() || Modules::useBonus) return;
  auto hit = ProbeRay(Vector3::Up());
  if (!hit)
    Modules::SetAllowHoverbike(true);
  else if (hit->gameObject()->layer() != 0)  // "Default" things (signs, wires) are no roof
    Modules::SetAllowHoverbike(false);
}

void HeroController::UpdateFarEnemy() {
  // Each stumble takes 1 off, so from 2 the first leaves 1 and this call restores 2. A second
  // stumble before it reaches 0, which ends the hoverboard or the run.
  Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2);
}

// ---- tutorial ----

bool HeroController::InTutorial() const {
  return Modules::gameGuide == "YES";
}

void HeroController::SetGuide(const std::vector<std::string>& texts, bool arrowShown,
                              Vector3 arrow) {
  GameObject* panel = Modules::panelGameGuide.get();
  if (!panel) return;
  if (GameObject* t = Modules::GetChildGameObject(panel, "TextGuide"))
    if (auto* label = t->GetComponent<engine::ui::Text>())
      label->SetText(AllLanguages::Text(texts));
  if (GameObject* a = Modules::GetChildGameObject(panel, "ArrowGuide")) {
    a->SetActive(arrowShown);
    if (arrowShown) a->transform().SetLocalEulerAngles(arrow);
  }
}

void HeroController::GuideStep(int step) {
  // Only the step now due is accepted, so a repeated or early action changes nothing.
  if (!InTutorial() || Modules::stepGuide != step) return;
  switch (step) {
    case 0:
      SetGuide(AllLanguages::playSwipeRight, true, {0, 0, 180});
      break;
    case 1:
      SetGuide(AllLanguages::playSwipeUp, true, {0, 0, 270});
      break;
    case 2:
      SetGuide(AllLanguages::playSwipeDown, true, {0, 0, 90});
      break;
    case 3:
      SetGuide(AllLanguages::playUseHoverboard, false, {});
      break;
    case 4:
      if (Modules::totalHeadStart < 1) {
        SetGuide(AllLanguages::playBeginMove, false, {});
        // From here InTutorial is false: stumbles count again and later GuideStep calls return at
        // once.
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        Invoke("RemoveGuide", 1.0f);
      } else {
        Modules::SetAllowHoverbike(true);
        SetGuide(AllLanguages::playUseHoverbike, false, {});
        if (Modules::panelGameGuide)
          if (GameObject* icon =
                  Modules::GetChildGameObject(Modules::panelGameGuide.get(), "IconItemBuy"))
            if (auto* image = icon->GetComponent<engine::ui::Image>()) image->SetEnabled(true);
      }
      break;
    default:
      return;
  }
  Modules::stepGuide = step + 1;
}

// Invoked by its name as a string, so renaming it means changing the Invoke in GuideStep too.
void HeroController::RemoveGuide() {
  if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
  Roof().ShowMissionsChallenge();
}

// ---- objects talked to ----

HeroController* HeroController::Main() {
  GameObject* hero = Modules::mainCharacter.get();
  if (!hero) return nullptr;
  // Asked several times a frame. Components are only ever added at the end or removed, so the
  // first one found stays the first while it lives on the hero and is not being destroyed.
  thread_local engine::Ref<HeroController> found;
  if (HeroController* c = found.get(); c && &c->gameObject() == hero && !c->isDestroying())
    return c;
  found = hero->GetComponent<HeroController>();
  return found.get();
}

CameraController* HeroController::Camera() {
  // The camera is searched for only while none is held; a failed search stores null and is
  // repeated on the next call.
  if (CameraController* c = camera_.get()) return c;
  CameraController* found = nullptr;
  if (Modules::containMainGame)
    if (GameObject* cam = Modules::GetChildGameObject(Modules::containMainGame.get(), "MainCamera"))
      found = cam->GetComponent<CameraController>();
  if (!found) found = world().FindObjectOfType<CameraController>(true);
  camera_ = found;
  return found;
}

ChangeHeightFog* HeroController::HeightFog() {
  CameraController* cam = Camera();
  return cam ? cam->gameObject().GetComponent<ChangeHeightFog>() : nullptr;
}

EnemyController* HeroController::Enemy() const {
  // The chaser that Roof() gives comes first, and the world search is the fallback. Nothing is
  // kept between calls, and the result may be null.
  if (GameObject* chaser = Roof().Chaser())
    if (auto* enemy = chaser->GetComponent<EnemyController>()) return enemy;
  return world().FindObjectOfType<EnemyController>();
}

Vector3 HeroController::LanePoint() const {
  // Lanes count from the centre: with moveLeftRight 3, lane -1 lies at x = -3 and lane 0 at 0. The
  // height is the hero's current one.
  return {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0};
}
