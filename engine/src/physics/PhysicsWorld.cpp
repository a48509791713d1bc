/*
 * Forwards a world's physics calls to the one PhysicsScene it owns, which holds the Bullet objects
 * and the simulation state. Of is the way in: the first call for a world adds the module, whose
 * constructor builds the scene. A fixed step then advances that scene and delivers its events,
 * while queries, gravity and syncing pass straight through.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "physics/PhysicsScene.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* m = world.GetModule<PhysicsWorld>()) return *m;
  return world.AddModule<PhysicsWorld>(world);
}

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<physics::PhysicsScene>(world)) {}

// Defined here because destroying the unique_ptr needs PhysicsScene to be a complete type.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
  return scene_->gravity();
}

void PhysicsWorld::SetGravity(Vector3 g) {
  scene_->SetGravity(g);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                TriggerQuery triggers) {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   TriggerQuery triggers) {
  std::vector<Collider*> out;
  scene_->OverlapSphere(out, center, radius, layerMask, triggers);
  return out;
}

// Fills the caller's vector, so a repeated query can reuse its capacity instead of allocating a
// new one.
void PhysicsWorld::OverlapSphereInto(std::vector<Collider*>& out, Vector3 center, float radius,
                                     uint32_t layerMask, TriggerQuery triggers) {
  scene_->OverlapSphere(out, center, radius, layerMask, triggers);
}

void PhysicsWorld::SyncTransforms() {
  scene_->Sync();
}

void PhysicsWorld::SetMovingOrigin(GameObject* origin) {
  scene_->SetMovingOrigin(origin);
}

void PhysicsWorld::FixedStep(World& world) {
  // Stepping comes first and must return before delivery, so that listeners run outside it.
  scene_->Step(world.time().fixedDeltaTime());
  scene_->DeliverEvents();
}

size_t PhysicsWorld::colliderCount() const {
  return scene_->colliderCount();
}

size_t PhysicsWorld::bodyCount() const {
  return scene_->bodyCount();
}

}  // namespace engine
