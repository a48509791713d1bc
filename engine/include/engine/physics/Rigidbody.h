// Rigidbody: makes an object (with the colliders on it and below it) a moving body.
//
// Dynamic bodies fall with gravity (when useGravity), are pushed by contacts and have their
// transform written by physics after every step. Kinematic bodies are moved by the game through
// their transform and push dynamic bodies without being pushed back. Objects without a body are
// static. Moving a body's transform from game code teleports it there before the next step,
// keeping its velocity.
//
//   auto* body = hero->AddComponent<engine::Rigidbody>();
//   body->SetFreezeRotation(true);
//   body->SetVelocity({});
//   body->AddForce({0, -14, 0}, engine::ForceMode::VelocityChange);  // the same for any mass
//
// Velocities are in units per second (angular: radians per second, world axes). A body with one
// solid collider turns about that box's centre, one with several about its object's origin.
// Contacts of bodies with several solid colliders cost a heap allocation per new pair; those of
// single-collider bodies, the usual case, none. A body sleeps when it has been nearly still for
// two seconds (its transform is then left alone); forces, velocity changes, moves of its transform
// and WakeUp wake it.
//
// Interpolation: physics moves bodies in fixed steps only; with the flag on,
// interpolatedPosition() / interpolatedRotation() blend the last two steps by the share of a
// step that has passed since, for a front-end that wants smooth drawing. The transform itself
// always holds the pose of the last step.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

namespace physics {
struct BodyRecord;
class PhysicsScene;
}  // namespace physics

enum class ForceMode {
  Force,           // mass * units / s^2, over the next step
  Acceleration,    // units / s^2 over the next step, whatever the mass
  Impulse,         // mass * units / s, at once
  VelocityChange,  // units / s, at once, whatever the mass
};

// Axes a body may not move along or turn about.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = 7u << 0,
  FreezeRotation = 7u << 3,
  FreezeAll = 63u,
};
inline constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

class Rigidbody final : public Script<Rigidbody> {
 public:
  Rigidbody() = default;
  // A copy has the original's settings and velocities and joins physics when enabled.
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool interpolation() const { return interpolation_; }
  void SetInterpolation(bool on) { interpolation_ = on; }
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Velocity damping per second (linear and angular).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool freezeRotation() const {
    return HasConstraint(constraints_, RigidbodyConstraints::FreezeRotation);
  }
  void SetFreezeRotation(bool freeze);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);
  // Ignored by kinematic bodies, as is anything that would move them.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  Vector3 interpolatedPosition() const;
  Quaternion interpolatedRotation() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics::PhysicsScene;
  physics::BodyRecord* record_ = nullptr;  // set while in the physics world
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool interpolation_ = false;
  bool sleeping_ = false;  // kept while out of the physics world
  Vector3 velocity_{};     // kept while out of the physics world
  Vector3 angularVelocity_{};
};

}  // namespace engine
