/*
 * Converts a world placement into the parent's space, then stores it only if the local value
 * differs.
 */
#include "SetIfChanged.h"

void SetPositionIfChanged(engine::Transform& t, engine::Vector3 p) {
  const engine::Transform* parent = t.parent();
  SetLocalPositionIfChanged(t, parent ? parent->InverseTransformPoint(p) : p);
}

void SetRotationIfChanged(engine::Transform& t, engine::Quaternion q) {
  const engine::Transform* parent = t.parent();
  // World is parent * local, so the parent's inverse goes on the left.
  const engine::Quaternion local = parent ? engine::Quaternion::Inverse(parent->rotation()) * q : q;
  // The transform keeps its local rotation normalized.
  if (!SameBits(local.Normalized(), t.localRotation())) t.SetLocalRotation(local);
}
