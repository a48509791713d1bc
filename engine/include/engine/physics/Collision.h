// What a contact callback receives. OnCollisionEnter(const Collision&) and
// OnCollisionExit(const Collision&) are called on every component of the objects involved after
// the physics step in which two solid colliders started or stopped touching; see PhysicsWorld.h
// for who is told and in which order.
//
//   void OnCollisionEnter(const engine::Collision& c) override {
//     for (const engine::ContactPoint& p : c.contacts)
//       if (p.normal.y > 0.7f) landed = true;     // the other collider is below us
//   }
//
// The record and its contact points are valid during the call only; keep a Ref<Collider> to
// remember the other collider.
#pragma once

#include <span>

#include "engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point;         // world position, midway between the two touching surfaces
  Vector3 normal;        // unit world direction from the other collider towards this one
  float separation = 0;  // distance between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // the body it belongs to; null for a static collider
  Collider* thisCollider = nullptr;  // ours (a child's collider when the body is ours)
  // The points of the first touch; empty for OnCollisionExit.
  std::span<const ContactPoint> contacts;
  // The other side's velocity minus ours, in units per second, after the step.
  Vector3 relativeVelocity;
};

}  // namespace engine
