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

// Calls `f` with every proxy whose box in the broadphase's trees overlaps `box`. `stack` is the
// caller's, kept between calls so that the walk takes nothing from the heap.
template <class F>
void ForEachProxyIn(const btDbvtBroadphase& broadphase, const btDbvtVolume& box,
                    std::vector<const btDbvtNode*>& stack, F&& f) {
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!tree.m_root) continue;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      if (!Intersect(n->volume, box)) continue;
      if (n->isinternal()) {
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
      } else {
        f(static_cast<const btDbvtProxy*>(n->data));
      }
    }
  }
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
  struct Nearest {
    const PhysicsScene* scene;
    Vector3 origin, dir;
    float maxDistance;
    uint32_t mask;
    TriggerQuery triggers;
    const ColliderRecord* best = nullptr;
    RayBoxHit bestHit{};
    void Weigh(const btBroadphaseProxy* proxy) {
      ForEachRecord(proxy, [this](const ColliderRecord& r) {
        if (!scene->Accepts(r, mask, triggers)) return;
        std::optional<RayBoxHit> hit = IntersectRayBox(origin, dir, r.box);
        if (!hit || hit->distance > maxDistance) return;
        if (best && (hit->distance > bestHit.distance ||
                     (hit->distance == bestHit.distance && r.serial > best->serial)))
          return;
        best = &r;
        bestHit = *hit;
      });
    }
  } nearest{this, origin, dir, maxDistance, layerMask, triggers};
  const Vector3 from = origin + dir * enter, to = origin + dir * exit;
  const int straightAxes = (dir.x == 0) + (dir.y == 0) + (dir.z == 0);
  if (straightAxes == 2) {
    // A ray along an axis (the probes down to the ground, the looks ahead along the track) is a
    // line segment whose bounding box is the segment itself: a box overlap test per tree node
    // finds the same candidates as the ray's slab test, for less. The pad only adds candidates.
    const Vector3 pad{0.01f, 0.01f, 0.01f};
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBullet(Vector3::Min(from, to) - pad),
                                                  ToBullet(Vector3::Max(from, to) + pad));
    ForEachProxyIn(*broadphase_, box, nodeStack_,
                   [&](const btBroadphaseProxy* proxy) { nearest.Weigh(proxy); });
  } else {
    struct Walk : btBroadphaseRayCallback {
      Nearest* nearest;
      bool process(const btBroadphaseProxy* proxy) override {
        nearest->Weigh(proxy);
        return true;
      }
    } walk;
    walk.nearest = &nearest;
    btVector3 rayDir = ToBullet(dir);
    for (int axis = 0; axis < 3; ++axis) {
      walk.m_rayDirectionInverse[axis] =
          rayDir[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[axis];
      walk.m_signs[axis] = walk.m_rayDirectionInverse[axis] < 0;
    }
    walk.m_lambda_max = rayDir.dot(ToBullet(to) - ToBullet(from));
    broadphase_->rayTest(ToBullet(from), ToBullet(to), walk);
  }
  if (!nearest.best) return std::nullopt;
  RaycastHit hit;
  hit.distance = nearest.bestHit.distance;
  hit.point = worldOrigin + dir * hit.distance;
  hit.normal = nearest.bestHit.normal;
  hit.collider = nearest.best->collider;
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
  const btDbvtVolume box =
      btDbvtVolume::FromMM(ToBullet(center - extent), ToBullet(center + extent));
  ForEachProxyIn(*broadphase_, box, nodeStack_, [&](const btBroadphaseProxy* proxy) {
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
