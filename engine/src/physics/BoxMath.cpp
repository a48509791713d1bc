/*
 * Tests rays and spheres against rotated boxes by moving the query into the box's own frame, where
 * the box is axis-aligned and centred on the origin. Results that leave are turned back into world
 * space.
 */
#include "physics/BoxMath.h"

#include <cmath>
#include <limits>

namespace engine::physics {

std::optional<RayBoxHit> IntersectRayBox(Vector3 origin, Vector3 direction, const WorldBox& box) {
  Quaternion toLocal = Quaternion::Inverse(box.rotation);
  Vector3 o = toLocal * (origin - box.center);
  Vector3 d = toLocal * direction;
  // The ray's stretch inside the box starts unbounded and each axis narrows it. With half extent
  // 1, origin -3 and direction 1, an axis gives 2 to 4: distance 2, normal -1.
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    float h = box.halfExtents[axis];
    // A ray parallel to these faces never crosses them, so it either misses outright or the axis
    // sets no limit; this also avoids dividing by zero.
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < -h || o[axis] > h) return std::nullopt;
      continue;
    }
    float inv = 1.0f / d[axis];
    float t0 = (-h - o[axis]) * inv;
    float t1 = (h - o[axis]) * inv;
    // The face met first is the one the ray travels towards: -h for a positive direction.
    float sign = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  // A negative entry means the box is behind or around the origin; no axis means the direction was
  // close to zero.
  if (enterAxis < 0 || enter < 0 || exit < 0) return std::nullopt;
  Vector3 n{};
  n[enterAxis] = enterSign;
  return RayBoxHit{enter, box.rotation * n};
}

bool SphereTouchesBox(Vector3 center, float radius, const WorldBox& box) {
  Vector3 p = Quaternion::Inverse(box.rotation) * (center - box.center);
  // Clamping gives the point of the box nearest to the centre, which is the centre itself when it
  // lies inside.
  Vector3 q{Mathf::Clamp(p.x, -box.halfExtents.x, box.halfExtents.x),
            Mathf::Clamp(p.y, -box.halfExtents.y, box.halfExtents.y),
            Mathf::Clamp(p.z, -box.halfExtents.z, box.halfExtents.z)};
  return (p - q).SqrMagnitude() <= radius * radius;
}

void BoxAabb(const WorldBox& box, Vector3& min, Vector3& max) {
  Vector3 ax = box.rotation * Vector3::Right();
  Vector3 ay = box.rotation * Vector3::Up();
  Vector3 az = box.rotation * Vector3::Forward();
  const Vector3& h = box.halfExtents;
  // Each world axis sums the reach of the three box axes along it: half extents of 1 turned 45
  // degrees about Y give about 1.414 in x and z.
  Vector3 e{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
            std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
            std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
  min = box.center - e;
  max = box.center + e;
}

}  // namespace engine::physics
