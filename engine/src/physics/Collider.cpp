/*
 * Passes a collider's life and edits on to the scene that simulates it. Enabling adds or unparks a
 * record there, disabling parks it and destroying removes it. Edits made without a record stay in
 * the fields and are read when one is made.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/PhysicsScene.h"

namespace engine {

Collider::Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (record_) PhysicsWorld::Of(world()).scene_->ColliderChanged(*this);
}

// Null for a static collider and for a parked one, whose body is cleared.
Rigidbody* Collider::attachedRigidbody() const {
  return record_ && record_->body ? record_->body->rigidbody : nullptr;
}

Bounds Collider::bounds() const {
  Vector3 min, max;
  physics::BoxAabb(physics::ColliderBox(*this), min, max);
  return Bounds::FromMinMax(min, max);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(world()).scene_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (record_) PhysicsWorld::Of(world()).scene_->ParkCollider(*this);
}

void Collider::OnDestroy() {
  if (record_) PhysicsWorld::Of(world()).scene_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (record_) PhysicsWorld::Of(world()).scene_->ColliderShapeChanged(*this);
}

void BoxCollider::SetCenter(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
  size_ = s;
  ShapeChanged();
}

}  // namespace engine
