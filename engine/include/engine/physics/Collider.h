// Colliders: the shapes physics sees. A BoxCollider is a box given by its centre and size in
// its object's frame; it follows the object's world position, rotation and scale, so a rotated
// box is a ramp. A trigger collider is a volume that reports OnTriggerEnter / OnTriggerExit
// instead of stopping anything.
//
//   auto* box = barrier->AddComponent<engine::BoxCollider>();
//   box->SetSize({2, 3, 1});
//   box->SetCenter({0, 1.5f, 0});
//   coin->AddComponent<engine::BoxCollider>()->SetTrigger(true);
//
// A collider belongs to the nearest Rigidbody on its object or above it (see Rigidbody.h);
// without one it is static: it does not fall, but it may still be moved through its transform
// (a scrolling track). A collider takes part in physics while it is enabled on an active
// object; deactivating the object takes it out of the physics world (no exit callbacks are
// sent for that), activating it puts it back. Its layer is its object's layer.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;
namespace physics {
struct ColliderRecord;
class PhysicsScene;
}  // namespace physics

class Collider : public Component {
 public:
  Collider() = default;
  // A copy has the original's settings and is not in the physics world until enabled.
  Collider(const Collider& o);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // The world-axis box around the collider as its transform is now.
  Bounds bounds() const;

  // The box in the object's frame, before the object's scale is applied.
  virtual Vector3 localCenter() const = 0;
  virtual Vector3 localSize() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Subclasses call it when their shape changes, so that physics picks the change up.
  void ShapeChanged();

 private:
  friend class physics::PhysicsScene;
  physics::ColliderRecord* record_ = nullptr;  // set while in the physics world
  bool isTrigger_ = false;
};

class BoxCollider : public Script<BoxCollider, Collider> {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s);

  Vector3 localCenter() const override { return center_; }
  Vector3 localSize() const override { return size_; }

 private:
  Vector3 center_{};
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
