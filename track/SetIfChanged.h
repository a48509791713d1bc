// Transform setters that leave a transform alone when the value it would store is the one it
// holds, bit for bit: a set marks the object and all below it for their world values to be made
// again (and tells their watchers), even when nothing moved. For objects set every frame to
// values that often stay, and that no physics watches.
//
//   SetPositionIfChanged(camera.transform(), followed + offset);
#pragma once

#include "engine/Engine.h"

using engine::SameBits;

inline void SetLocalPositionIfChanged(engine::Transform& t, engine::Vector3 p) {
  if (!SameBits(p, t.localPosition())) t.SetLocalPosition(p);
}
inline void SetLocalScaleIfChanged(engine::Transform& t, engine::Vector3 s) {
  if (!SameBits(s, t.localScale())) t.SetLocalScale(s);
}
// World placements go to the parent's space as Transform::SetPosition and SetRotation take them
// there.
void SetPositionIfChanged(engine::Transform& t, engine::Vector3 p);
void SetRotationIfChanged(engine::Transform& t, engine::Quaternion q);
