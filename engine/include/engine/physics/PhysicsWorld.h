// The physics of one World, on Bullet behind this small interface: a world module made the
// first time a collider or body is enabled (or by PhysicsWorld::Of).
//
// Each physics step (World.h, step 2) it
//   1. puts the transforms that moved since the last step into the simulation (static and
//      kinematic colliders go where their objects are; a moved dynamic body is teleported);
//   2. advances the simulation by the fixed step;
//   3. writes the poses of the dynamic bodies that moved back into their transforms;
//   4. calls back the components of the objects involved: OnCollisionEnter / OnCollisionExit
//      for solid colliders that began or stopped touching, OnTriggerEnter / OnTriggerExit for
//      colliders that began or stopped overlapping a trigger.
// A callback goes to every component of the collider's object and, when the collider belongs
// to a body on another object (a child collider), of the body's object too; both sides of a
// pair are told, each with the other side. Events come in a fixed order (by the order in which
// the colliders entered the physics world), so the same scene always plays out the same way.
// Contacts need a dynamic body on one side; triggers need a kinematic or dynamic body on one
// side. A collider leaving the physics world (disabled, deactivated, destroyed) ends its contacts
// without callbacks.
//
// Queries see the scene as it is at the time of the call (moved transforms are synced first):
//   auto hit = engine::PhysicsWorld::Of(world()).Raycast(origin, engine::Vector3::Down());
//   if (hit && hit->distance < 5.5f) ...
//   for (engine::Collider* c : physics.OverlapSphere(p, 15,
//   engine::Layers::GetMask({"PXR-Barrier"})))
// Rays pass through triggers unless asked not to (ground and ceiling probes want solid things);
// sphere queries include triggers unless asked not to (they gather pickups too).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Layers.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
namespace physics {
class PhysicsScene;
}

enum class TriggerQuery { Ignore, Collide };

struct RaycastHit {
  Vector3 point;       // where the ray meets the collider's surface
  Vector3 normal;      // the surface's outward normal there
  float distance = 0;  // from the ray's origin, in units
  Collider* collider = nullptr;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;  // null for a static collider
};

class PhysicsWorld : public WorldModule {
 public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  // The module of `world`, made when missing.
  static PhysicsWorld& Of(World& world);

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  Vector3 gravity() const;
  void SetGravity(Vector3 unitsPerSecondSquared);

  // The first collider a ray meets (from its origin, along the normalized direction, up to
  // maxDistance units; unlimited by default), among colliders on layers in `layerMask`.
  // A ray starting inside a box hits it at its origin.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                    float maxDistance = kUnlimited,
                                    uint32_t layerMask = Layers::kAll,
                                    TriggerQuery triggers = TriggerQuery::Ignore);
  // Every collider that reaches into the sphere, on layers in `layerMask`, in the order in which
  // the colliders entered the physics world.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                       uint32_t layerMask = Layers::kAll,
                                       TriggerQuery triggers = TriggerQuery::Collide);
  // The same into `out` (replacing what it held), for queries made every step: a vector kept by
  // the caller allocates nothing once it has grown.
  void OverlapSphereInto(std::vector<Collider*>& out, Vector3 center, float radius,
                         uint32_t layerMask = Layers::kAll,
                         TriggerQuery triggers = TriggerQuery::Collide);

  // Puts moved transforms into the simulation now; steps and queries do it by themselves.
  void SyncTransforms();

  // A moving origin: an object that carries many colliders along (a track that slides under a
  // hero who stays put) and moves but never turns or scales. The simulation then works in a
  // space that moves with it: moving the origin moves none of the colliders under it, only the
  // few others (and bodies arrive at their new places in that space without travelling, as if
  // the colliders around them had moved). Colliders under it are placed again only when
  // something between them and the origin moves. Positions in and out (queries, contacts,
  // bodies' poses) stay in world space; they come back rounded to the floats of the shifted
  // space, so a game keeps its origin near the world's: moving what it carries back by the
  // origin's offset now and then, and the origin to zero, costs one placing of everything.
  // Null: no origin (the simulation's space is the world's).
  void SetMovingOrigin(GameObject* origin);

  void FixedStep(World& world) override;

  // For tests and statistics.
  size_t colliderCount() const;
  size_t bodyCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<physics::PhysicsScene> scene_;
};

}  // namespace engine
