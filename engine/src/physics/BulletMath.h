// Conversions between the engine's math types and Bullet's.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/Math.h"

namespace engine::physics {

inline btVector3 ToBullet(Vector3 v) {
  return {v.x, v.y, v.z};
}
// Both sides list x, y, z and then w, the scalar part, so nothing is reordered in either
// direction.
inline btQuaternion ToBullet(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
// btTransform takes the rotation before the origin, so the arguments swap places here.
inline btTransform ToBullet(Vector3 p, Quaternion q) {
  return btTransform(ToBullet(q), ToBullet(p));
}
inline Vector3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace engine::physics
