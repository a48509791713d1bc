// Bodies: the Bullet rigid body behind a Rigidbody, its shape made of the solid colliders that
// belong to it, its settings, and the poses that go between it and its object.
#include <algorithm>

#include "engine/GameObject.h"
#include "physics/BulletMath.h"
#include "physics/PhysicsScene.h"

namespace engine::physics {

namespace {
// Below these speeds (units and radians per second) for two seconds a body falls asleep.
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.05f;
}  // namespace

btTransform PhysicsScene::ObjectPose(const BodyRecord& b) const {
  const Transform& t = b.rigidbody->transform();
  return ToBullet(ToSimulation(t.position()), t.rotation());
}

void PhysicsScene::PlaceBody(BodyRecord& b, bool jump) {
  btTransform pose = ObjectPose(b) * b.offset;
  b.body->setWorldTransform(pose);
  // A kinematic body moved by the game keeps its previous pose, from which Bullet derives its
  // velocity; anything else arrives without having travelled.
  if (jump || !b.rigidbody->isKinematic()) b.body->setInterpolationWorldTransform(pose);
  if (!b.rigidbody->isKinematic()) b.body->activate(true);
  b.aabbStale = true;
}

void PhysicsScene::RebuildShape(BodyRecord& b) {
  // A new shape needs new collision algorithms: the body leaves Bullet's world and joins again.
  bool inWorld = b.body->isInWorld();
  if (inWorld) RemoveFromWorld(b);
  b.compound.reset();
  btCollisionShape* shape = &placeholderShape_;
  b.offset = btTransform::getIdentity();
  if (b.solids.size() == 1) {
    // One box is the body's own shape, its centre the body's frame: no compound shape, whose
    // collision algorithms would allocate for every new pair.
    ColliderRecord& only = *b.solids[0];
    only.childIndex = 0;
    shape = only.shape.get();
    b.offset = only.inBody;
  } else if (b.solids.size() > 1) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      b.solids[i]->childIndex = static_cast<int>(i);
      b.compound->addChildShape(b.solids[i]->inBody, b.solids[i]->shape.get());
    }
    shape = b.compound.get();
  }
  b.body->setCollisionShape(shape);
  PlaceBody(b, true);
  UpdateMass(b);
  if (inWorld) AddToWorld(b);
}

void PhysicsScene::AddChild(BodyRecord& b, ColliderRecord& r) {
  b.solids.push_back(&r);
  RebuildShape(b);
}

void PhysicsScene::RemoveChild(BodyRecord& b, ColliderRecord& r) {
  std::erase(b.solids, &r);
  r.childIndex = -1;
  RebuildShape(b);
}

void PhysicsScene::AddToWorld(BodyRecord& b) {
  // Without a solid collider the body meets nothing (it still falls).
  int group = b.solids.empty() ? 0 : BodyCategory(b, false);
  int mask = b.solids.empty() ? 0 : CategoryMask(group);
  dynamics_->addRigidBody(b.body.get(), group, mask);
}

void PhysicsScene::RemoveFromWorld(BodyRecord& b) {
  dynamics_->removeRigidBody(b.body.get());
}

void PhysicsScene::ApplyBodySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  if (rb.isKinematic()) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  body.setGravity(rb.useGravity() && !rb.isKinematic() ? ToBullet(gravity_) : btVector3(0, 0, 0));
  body.setDamping(Mathf::Clamp01(rb.drag()), Mathf::Clamp01(rb.angularDrag()));
  RigidbodyConstraints c = rb.constraints();
  auto free = [c](RigidbodyConstraints axis) { return HasConstraint(c, axis) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
  body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  b.massDirty = true;
}

void PhysicsScene::UpdateMass(BodyRecord& b) {
  btRigidBody& body = *b.body;
  if (b.rigidbody->isKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    float mass = std::max(b.rigidbody->mass(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
  b.massDirty = false;
}

void PhysicsScene::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& b = *record;
  b.scene = this;
  b.rigidbody = &rb;
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), 1e-6f), nullptr,
                                                &placeholderShape_);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  const Transform& t = rb.transform();
  b.seenVersion = t.version();
  b.previousPosition = b.currentPosition = t.position();
  b.previousRotation = b.currentRotation = t.rotation();
  rb.record_ = &b;
  bodies_.push_back(std::move(record));
  ApplyBodySettings(b);
  PlaceBody(b, true);
  if (!rb.isKinematic()) {
    b.body->setLinearVelocity(ToBullet(rb.velocity_));
    b.body->setAngularVelocity(ToBullet(rb.angularVelocity_));
  }
  UpdateMass(b);
  AddToWorld(b);
  if (rb.sleeping_ && !rb.isKinematic()) b.body->setActivationState(ISLAND_SLEEPING);
  // Colliders below the body that now move with it.
  const GameObject& owner = rb.gameObject();
  for (auto& r : colliders_) {
    if (r->parked || !r->collider->gameObject().IsChildOf(owner)) continue;
    BodyRecord* nearest = FindBody(*r->collider, nullptr);
    if (nearest == r->body) continue;
    Detach(*r);
    r->body = nearest;
    Attach(*r);
  }
}

void PhysicsScene::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  rb.velocity_ = FromBullet(b->body->getLinearVelocity());
  rb.angularVelocity_ = FromBullet(b->body->getAngularVelocity());
  rb.sleeping_ = !rb.isKinematic() && b->body->getActivationState() == ISLAND_SLEEPING;
  rb.record_ = nullptr;
  RemoveFromWorld(*b);
  std::vector<ColliderRecord*> members(b->solids.begin(), b->solids.end());
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderRecord* r : members) {
    Detach(*r);
    r->body = FindBody(*r->collider, &rb);
    Attach(*r);
  }
  std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
}

void PhysicsScene::BodyKindChanged(BodyRecord& b) {
  // The body and its triggers change filter groups: they leave and join again so that Bullet
  // finds the pairs the new kind meets.
  RemoveFromWorld(b);
  ApplyBodySettings(b);
  UpdateMass(b);
  // The velocity Bullet derived from the game's moves of a kinematic body is not carried over.
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  for (ColliderRecord* r : b.solids) r->category = BodyCategory(b, false);
  for (ColliderRecord* r : b.triggers) {
    r->category = BodyCategory(b, true);
    dynamics_->removeCollisionObject(r->object.get());
    dynamics_->addCollisionObject(r->object.get(), r->category, CategoryMask(r->category));
  }
  AddToWorld(b);
}

void PhysicsScene::BodySettingsChanged(BodyRecord& b) {
  ApplyBodySettings(b);
  UpdateMass(b);
}

void PhysicsScene::SetGravity(Vector3 g) {
  gravity_ = g;
  dynamics_->setGravity(ToBullet(g));
  for (auto& b : bodies_) BodySettingsChanged(*b);
}

void PhysicsScene::SyncBody(BodyRecord& b) {
  uint64_t version = b.rigidbody->transform().version();
  if (version == b.seenVersion) return;
  b.seenVersion = version;
  PlaceBody(b, false);
  const Transform& t = b.rigidbody->transform();
  b.previousPosition = b.currentPosition = t.position();
  b.previousRotation = b.currentRotation = t.rotation();
}

void PhysicsScene::WriteBack() {
  for (auto& record : bodies_) {
    BodyRecord& b = *record;
    b.previousPosition = b.currentPosition;
    b.previousRotation = b.currentRotation;
    if (b.rigidbody->isKinematic() || !b.body->isActive()) continue;
    btTransform pose = b.body->getWorldTransform() * b.offset.inverse();
    Vector3 p = ToWorld(FromBullet(pose.getOrigin()));
    Quaternion q = FromBullet(pose.getRotation());
    Transform& t = b.rigidbody->transform();
    if (!(t.position() == p)) t.SetPosition(p);
    if (!(t.rotation() == q)) t.SetRotation(q);
    b.seenVersion = t.version();
    b.currentPosition = p;
    b.currentRotation = q;
    dynamics_->updateSingleAabb(b.body.get());
  }
}

}  // namespace engine::physics
