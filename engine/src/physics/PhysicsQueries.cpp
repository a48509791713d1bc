// Ray casts and sphere queries: Bullet's broadphase finds the candidates, the exact box tests
// of BoxMath decide, and ties go to the collider that entered the physics world first.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "physics/BulletMath.h"
#include "physics/PhysicsScene.h"

namespace engine::physics {

namespace {

// Calls `f` with every collider record behind a broadphase proxy.
template <class F>
void ForEachRecord(const btBroadphaseProxy* proxy, F&& f) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getUserIndex() == kColliderTag) {
    f(*static_cast<ColliderRecord*>(o->getUserPointer()));
  } else if (o->getUserIndex() == kBodyTag) {
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    for (ColliderRecord* r : b->solids) f(*r);
  }
}

// The part [enter, exit] of a ray inside a box; false when the ray misses it.
bool ClipRay(Vector3 origin, Vector3 direction, Vector3 min, Vector3 max, float& enter,
             float& exit) {
  enter = 0;
  exit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(direction[axis]) < 1e-12f) {
      if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
      continue;
    }
    float t0 = (min[axis] - origin[axis]) / direction[axis];
    float t1 = (max[axis] - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  return true;
}

}  // namespace

bool PhysicsScene::Accepts(const ColliderRecord& r, uint32_t layerMask,
                           TriggerQuery triggers) const {
  if (triggers == TriggerQuery::Ignore && r.collider->isTrigger()) return false;
  int layer = r.collider->gameObject().layer();
  return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
}

std::optional<RaycastHit> PhysicsScene::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                TriggerQuery triggers) {
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || !(maxDistance >= 0)) return std::nullopt;
  Sync();
  const Vector3 worldOrigin = origin;
  origin = ToSimulation(origin);
  // An unlimited ray is cut to the space the colliders occupy, so that Bullet's ray walk gets a
  // finite segment (a huge one would lose precision).
  btVector3 worldMin, worldMax;
  broadphase_->getBroadphaseAabb(worldMin, worldMax);
  float enter, exit;
  Vector3 pad{1, 1, 1};
  if (!ClipRay(origin, dir, FromBullet(worldMin) - pad, FromBullet(worldMax) + pad, enter, exit))
    return std::nullopt;
  exit = std::min(exit, maxDistance);
  if (enter > exit) return std::nullopt;

  const ColliderRecord* best = nullptr;
  RayBoxHit bestHit{};
  auto visit = [&](const btBroadphaseProxy* proxy) {
    ForEachRecord(proxy, [&](const ColliderRecord& r) {
      if (!Accepts(r, layerMask, triggers)) return;
      std::optional<RayBoxHit> hit = IntersectRayBox(origin, dir, r.box);
      if (!hit || hit->distance > maxDistance) return;
      if (best && (hit->distance > bestHit.distance ||
                   (hit->distance == bestHit.distance && r.serial > best->serial)))
        return;
      best = &r;
      bestHit = *hit;
    });
  };
  btVector3 from = ToBullet(origin + dir * enter), to = ToBullet(origin + dir * exit);
  btVector3 rayDir = ToBullet(dir);
  btVector3 directionInverse;
  unsigned int signs[3];
  for (int axis = 0; axis < 3; ++axis) {
    directionInverse[axis] =
        rayDir[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[axis];
    signs[axis] = directionInverse[axis] < 0;
  }
  broadphase_->RayWalk(from, directionInverse, signs, rayDir.dot(to - from), visit);
  if (!best) return std::nullopt;
  RaycastHit hit;
  hit.distance = bestHit.distance;
  hit.point = worldOrigin + dir * hit.distance;
  hit.normal = bestHit.normal;
  hit.collider = best->collider;
  return hit;
}

void PhysicsScene::OverlapSphere(std::vector<Collider*>& out, Vector3 center, float radius,
                                 uint32_t layerMask, TriggerQuery triggers) {
  out.clear();
  if (!(radius >= 0)) return;
  Sync();
  center = ToSimulation(center);
  struct Gather : btBroadphaseAabbCallback {
    const PhysicsScene* scene;
    Vector3 center;
    float radius;
    uint32_t mask;
    TriggerQuery triggers;
    std::vector<const ColliderRecord*>* found;
    bool process(const btBroadphaseProxy* proxy) override {
      ForEachRecord(proxy, [this](const ColliderRecord& r) {
        if (scene->Accepts(r, mask, triggers) && SphereTouchesBox(center, radius, r.box))
          found->push_back(&r);
      });
      return true;
    }
  } gather;
  gather.scene = this;
  gather.center = center;
  gather.radius = radius;
  gather.mask = layerMask;
  gather.triggers = triggers;
  sphereScratch_.clear();
  gather.found = &sphereScratch_;
  Vector3 extent{radius, radius, radius};
  broadphase_->aabbTest(ToBullet(center - extent), ToBullet(center + extent), gather);
  std::sort(sphereScratch_.begin(), sphereScratch_.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
  for (const ColliderRecord* r : sphereScratch_) out.push_back(r->collider);
}

}  // namespace engine::physics
