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

  // Each collider the ray meets is weighed on its own, and the nearest wins (ties to the one that
  // entered first), so the order in which candidates come does not matter, only that every
  // collider the ray meets is among them.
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
  const Vector3 start = origin + dir * enter, end = origin + dir * exit;
  if ((dir.x == 0) + (dir.y == 0) + (dir.z == 0) == 2) {
    // A ray along an axis (the probes down to the ground, the looks ahead along the track) is a
    // line segment whose bounding box is the segment itself: a box overlap test per tree node
    // finds the same candidates as the ray's slab test, for less. The pad only adds candidates.
    const Vector3 pad{0.01f, 0.01f, 0.01f};
    broadphase_->BoxWalk(btDbvtVolume::FromMM(ToBullet(Vector3::Min(start, end) - pad),
                                              ToBullet(Vector3::Max(start, end) + pad)),
                         visit);
  } else {
    btVector3 from = ToBullet(start), to = ToBullet(end);
    btVector3 rayDir = ToBullet(dir);
    btVector3 directionInverse;
    unsigned int signs[3];
    for (int axis = 0; axis < 3; ++axis) {
      directionInverse[axis] =
          rayDir[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[axis];
      signs[axis] = directionInverse[axis] < 0;
    }
    broadphase_->RayWalk(from, directionInverse, signs, rayDir.dot(to - from), visit);
  }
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
  sphereScratch_.clear();
  const Vector3 extent{radius, radius, radius};
  broadphase_->BoxWalk(
      btDbvtVolume::FromMM(ToBullet(center - extent), ToBullet(center + extent)),
      [&](const btBroadphaseProxy* proxy) {
        ForEachRecord(proxy, [&](const ColliderRecord& r) {
          if (Accepts(r, layerMask, triggers) && SphereTouchesBox(center, radius, r.box))
            sphereScratch_.push_back(&r);
        });
      });
  std::sort(sphereScratch_.begin(), sphereScratch_.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
  for (const ColliderRecord* r : sphereScratch_) out.push_back(r->collider);
}

}  // namespace engine::physics
