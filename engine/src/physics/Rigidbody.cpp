/*
 * Holds a body's settings and mirrors them into Bullet. While `record_` is null, velocities and
 * the sleep flag live in the fields; once it is set, they are read from and written to the Bullet
 * body instead. Settings such as mass, drag and constraints are stored in the fields in both
 * states, and their setters then tell the record's scene that they changed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/BulletMath.h"
#include "physics/PhysicsScene.h"

namespace engine {

using physics::FromBullet;
using physics::ToBullet;

// Velocities and sleep go through the accessors, because the source's own fields can be stale
// while it has a record. The record itself is not copied.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Script<Rigidbody>(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      constraints_(o.constraints_),
      isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_),
      interpolation_(o.interpolation_),
      sleeping_(o.IsSleeping()),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(world()).scene_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (record_) PhysicsWorld::Of(world()).scene_->RemoveBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // This must happen here: SetVelocity and SetAngularVelocity return early for a kinematic body.
  if (kinematic) velocity_ = angularVelocity_ = {};
  if (record_) record_->scene->BodyKindChanged(*record_);
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (record_) record_->scene->BodySettingsChanged(*record_);
}

void Rigidbody::SetMass(float mass) {
  // Zero or a negative mass keeps the old one, so a call with -1 on a mass of 4 leaves 4.
  mass_ = mass > 0 ? mass : mass_;
  if (record_) record_->scene->BodySettingsChanged(*record_);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag < 0 ? 0 : drag;
  if (record_) record_->scene->BodySettingsChanged(*record_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag < 0 ? 0 : drag;
  if (record_) record_->scene->BodySettingsChanged(*record_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (record_) {
    // The scene hears of the new constraints first, since the two setters below mask by the body's
    // factors.
    record_->scene->BodySettingsChanged(*record_);
    // Velocities along frozen axes go at once, not after the next step.
    SetVelocity(velocity());
    SetAngularVelocity(angularVelocity());
  }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  uint32_t bits = static_cast<uint32_t>(constraints_);
  uint32_t rotation = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  // Only the rotation bits change; frozen position axes stay as they were.
  SetConstraints(static_cast<RigidbodyConstraints>(freeze ? bits | rotation : bits & ~rotation));
}

Vector3 Rigidbody::velocity() const {
  return record_ ? FromBullet(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (isKinematic_) return;
  if (!record_) {
    velocity_ = v;
    return;
  }
  btRigidBody& body = *record_->body;
  // The factor works per axis: (3, 2, 1) with a factor of (1, 0, 1) becomes (3, 0, 1).
  body.setLinearVelocity(ToBullet(v) * body.getLinearFactor());
  // A zero velocity wakes nothing, so SetConstraints can rewrite the velocities of a resting body
  // without rousing it.
  if (v.SqrMagnitude() > 0) body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return record_ ? FromBullet(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (isKinematic_) return;
  if (!record_) {
    angularVelocity_ = w;
    return;
  }
  btRigidBody& body = *record_->body;
  body.setAngularVelocity(ToBullet(w) * body.getAngularFactor());
  if (w.SqrMagnitude() > 0) body.activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // Without a record the force is dropped, not kept for later.
  if (isKinematic_ || !record_) return;
  btRigidBody& body = *record_->body;
  btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides force by mass, so multiplying first cancels it: 3 on a mass of 4 is a force
      // of 12, which accelerates by 3.
      body.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Mass plays no part here. Setting a velocity skips Bullet's own masking, hence the explicit
      // factor.
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  if (!record_) {
    sleeping_ = true;
    velocity_ = angularVelocity_ = {};
    return;
  }
  btRigidBody& body = *record_->body;
  // The velocities are cleared first, or the body would carry on with its old motion when woken.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  if (record_ && !isKinematic_) record_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (!record_) return sleeping_;
  // A kinematic body with a record never counts as sleeping, whatever state Bullet reports.
  return !isKinematic_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

Vector3 Rigidbody::interpolatedPosition() const {
  // Without interpolation or a record the transform is used as it is. Otherwise a fraction of 0.25
  // between x = 2 and x = 6 gives 3.
  if (!interpolation_ || !record_) return transform().position();
  return Vector3::Lerp(record_->previousPosition, record_->currentPosition,
                       record_->scene->StepFraction());
}

Quaternion Rigidbody::interpolatedRotation() const {
  if (!interpolation_ || !record_) return transform().rotation();
  return Quaternion::Slerp(record_->previousRotation, record_->currentRotation,
                           record_->scene->StepFraction());
}

}  // namespace engine
