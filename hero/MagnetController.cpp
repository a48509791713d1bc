/*
 * Each search gathers the colliders in reach, turns them into handles, filters them down to
 * visible coins that are not yet being pulled, and gives each chosen coin a MoveToMagnet. That
 * component then does the moving and the counting, so nothing here follows a coin after it is
 * handed over. The scratch lists belong to the file, not to one magnet.
 */
#include "MagnetController.h"

#include <cmath>

#include "ItemInformation.h"
#include "MoveToMagnet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "floor/Modules.h"

using engine::GameObject;

namespace {
constexpr float kSearchSeconds = 0.1f;
constexpr float kSweepSide = 0.5f;  // units: the coin is in the hero's lane
engine::ScratchVectors<engine::Handle> gFound;
engine::ScratchVectors<engine::Collider*> gColliders;
}  // namespace

bool MagnetController::StandsAside() const {
  switch (typeMagnet) {
    case TypeMagnet::sneaker:
      return Modules::useMagnet;
    case TypeMagnet::hoverboard:
      return Modules::useMagnet || Modules::usePower;
    default:
      return false;
  }
}

void MagnetController::ReserveSearch() {
  // Room for a sweep over a row of coin trails.
  constexpr size_t kCoinsInReach = 128;
  // Filling a list beyond this size still works, but then it has to grow during play.
  gFound.Take()->reserve(kCoinsInReach);
  gColliders.Take()->reserve(kCoinsInReach);
}

void MagnetController::FixedUpdate() {
  const float now = static_cast<float>(world().time().time());
  if (now - oldTime < kSearchSeconds) return;
  // Stamped before the StandsAside check, so a magnet that stands aside also waits a full interval
  // before it asks again.
  oldTime = now;
  if (StandsAside()) return;
  const engine::Vector3 centre = transform().position();
  // Handles first: pulling a coin changes its parent, which must not disturb the list.
  auto lease = gFound.Take();
  std::vector<engine::Handle>& found = *lease;
  auto collidersLease = gColliders.Take();
  std::vector<engine::Collider*>& colliders = *collidersLease;
  engine::PhysicsWorld::Of(world()).OverlapSphereInto(colliders, centre, radiusMagnet);
  for (engine::Collider* c : colliders) found.push_back(c->gameObject().handle());
  GameObject* hero = Modules::mainCharacter.get();
  for (engine::Handle h : found) {
    // A handle whose object has gone resolves to null and is skipped.
    auto* coin = static_cast<GameObject*>(engine::Object::Resolve(h));
    if (!coin) continue;
    auto* item = coin->GetComponent<ItemInformation>();
    // A coin under way keeps its MoveToMagnet until the pull ends, so this test stops a later
    // search from adding a second one.
    if (!item || item->typeItem != TypeItems::coin || coin->GetComponent<MoveToMagnet>()) continue;
    GameObject* face = coin->GetChild(0);
    if (!face || !face->activeSelf()) continue;
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(coin, &gameObject());
      continue;
    }
    if (!hero) continue;
    const engine::Vector3 h3 = hero->transform().position();
    const engine::Vector3 c3 = coin->transform().position();
    // With the hero at x 0, a coin at x 0.4 that is lower and further back is taken, while one at
    // x 0.6 is left.
    if (std::fabs(h3.x - c3.x) <= kSweepSide && h3.y > c3.y && h3.z > c3.z) SetupCoins(coin, hero);
  }
}

void MagnetController::SetupCoins(GameObject* coinSet, GameObject* objectFollow) {
  if (!coinSet) return;
  auto* pull = coinSet->AddComponent<MoveToMagnet>();
  // A pull that finds no myMagnet at its physics step ends without counting the coin.
  pull->myMagnet = objectFollow;
  pull->speedMove = speedMove;
  pull->radiusEnd = radiusEnd;
}
