#include "PlacedPosition.h"

namespace {
// One row of the translation column of parent * local: the local matrix's last column is the
// local position and a 1.
float Row(const engine::Matrix4x4& parent, engine::Vector3 local, int row) {
  float sum = 0;
  sum += parent.m[0][row] * local.x;
  sum += parent.m[1][row] * local.y;
  sum += parent.m[2][row] * local.z;
  sum += parent.m[3][row] * 1.0f;
  return sum;
}
}  // namespace

engine::Vector3 PlacedPosition(const engine::Transform& t) {
  const engine::Vector3 local = t.localPosition();
  const engine::Transform* parent = t.parent();
  // A root's world matrix is its local one.
  if (!parent) return local;
  const engine::Matrix4x4& m = parent->localToWorldMatrix();
  return {Row(m, local, 0), Row(m, local, 1), Row(m, local, 2)};
}

float PlacedZ(const engine::Transform& t) {
  const engine::Vector3 local = t.localPosition();
  const engine::Transform* parent = t.parent();
  if (!parent) return local.z;
  return Row(parent->localToWorldMatrix(), local, 2);
}

engine::Quaternion PlacedRotation(const engine::Transform& t) {
  const engine::Transform* parent = t.parent();
  return parent ? (parent->rotation() * t.localRotation()).Normalized()
                : t.localRotation().Normalized();
}
