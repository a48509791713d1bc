// Exact tests against oriented boxes, for ray casts and sphere queries: Bullet's broadphase
// picks the candidates, these decide (so a ray's distance is exact, not a convex-cast estimate).
#pragma once

#include <optional>

#include "engine/Math.h"

namespace engine::physics {

// A box in world space: centre, orientation and half its size along its own axes.
struct WorldBox {
  Vector3 center;
  Quaternion rotation;
  Vector3 halfExtents;
};

struct RayBoxHit {
  float distance;
  Vector3 normal;  // world space, outward
};

// Where a ray (unit direction) enters the box. A ray that starts inside the box does not hit it,
// so that a probe cast from inside an object's own collider sees what lies beyond.
std::optional<RayBoxHit> IntersectRayBox(Vector3 origin, Vector3 direction, const WorldBox& box);

// Whether the sphere reaches into the box (touching counts).
bool SphereTouchesBox(Vector3 center, float radius, const WorldBox& box);

// The world-axis box around an oriented box.
void BoxAabb(const WorldBox& box, Vector3& min, Vector3& max);

}  // namespace engine::physics
