// Contact and trigger events: which collider pairs touch after a step, how that differs from
// the step before, and the callbacks that follow.
#include <algorithm>

#include "engine/GameObject.h"
#include "physics/BulletMath.h"
#include "physics/PhysicsScene.h"

namespace engine::physics {

namespace {
// Bullet keeps contact points a little past the touch; closer than this counts as touching.
constexpr float kContactOffset = 0.01f;
}  // namespace

// A body with one solid has no compound, so the child index is ignored. In a compound the index is
// the position in solids, because RebuildShape adds children in that order. Callers skip a point
// that yields null.
ColliderRecord* PhysicsScene::RecordOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (!b->compound) return b->solids.empty() ? nullptr : b->solids[0];
  if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
  return b->solids[static_cast<size_t>(childIndex)];
}

Vector3 PhysicsScene::VelocityOf(const ColliderRecord& r) const {
  return r.body ? FromBullet(r.body->body->getLinearVelocity()) : Vector3{};
}

// Runs after the simulation step and leaves touching_ sorted by serials with one entry per pair,
// which the merge in QueueEvents relies on.
void PhysicsScene::GatherPairs() {
  touching_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& point = m->getContactPoint(k);
      if (point.getDistance() > kContactOffset) continue;
      ColliderRecord* r0 = RecordOf(m->getBody0(), point.m_index0);
      ColliderRecord* r1 = RecordOf(m->getBody1(), point.m_index1);
      if (!r0 || !r1) continue;
      // The lower serial comes first, so a pair has one key whichever way round Bullet stores it:
      // serials 7 and 3 give lo 3, hi 7.
      if (r1->serial < r0->serial) std::swap(r0, r1);
      // The manifold's other points mostly repeat the pair just taken (which passed the tests
      // below).
      if (!touching_.empty() && touching_.back().a == r0 && touching_.back().b == r1) continue;
      // Parts of one body never report touching each other.
      if (r0 == r1 || (r0->body && r0->body == r1->body)) continue;
      // Pairs Bullet kept from before a body changed kind may no longer count.
      if (!Interacts(r0->category, r1->category)) continue;
      bool trigger = r0->collider->isTrigger() || r1->collider->isTrigger();
      touching_.push_back({r0, r1, r0->serial, r1->serial, i, trigger});
    }
  }
  // The manifold index breaks ties, so the erase below keeps the lowest one: (3,7,m5), (1,9,m4),
  // (3,7,m2) end as (1,9,m4), (3,7,m2).
  std::sort(touching_.begin(), touching_.end(), [](const Pair& x, const Pair& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    return x.manifold < y.manifold;
  });
  touching_.erase(
      std::unique(touching_.begin(), touching_.end(),
                  [](const Pair& x, const Pair& y) { return x.lo == y.lo && x.hi == y.hi; }),
      touching_.end());
}

void PhysicsScene::AddContactEvent(Event::Kind kind, const Pair& p, bool sideA) {
  const ColliderRecord& self = sideA ? *p.a : *p.b;
  const ColliderRecord& other = sideA ? *p.b : *p.a;
  Event e{};
  e.kind = kind;
  e.self = self.collider->handle();
  e.other = other.collider->handle();
  if (self.body) {
    const GameObject& bodyObject = self.body->rigidbody->gameObject();
    // Left empty when the body sits on the collider's own object, which would otherwise be told
    // twice.
    if (&bodyObject != &self.collider->gameObject()) e.bodyObject = bodyObject.handle();
  }
  // An index, since contacts_ may reallocate as it grows. If the first pair has four points, side
  // A gets first 0 and count 4, side B first 4 and count 4.
  e.firstContact = static_cast<uint32_t>(contacts_.size());
  // Velocities are read after the solver ran. The sides get opposite signs: a body moving at 10
  // past a static collider gets -10, the other side 10.
  e.relativeVelocity = VelocityOf(other) - VelocityOf(self);
  // Only a collision enter reads the manifold; an exit's index dates from the step before and may
  // now name another manifold or none.
  if (kind == Event::CollisionEnter) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(p.manifold);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& point = m->getContactPoint(k);
      if (point.getDistance() > kContactOffset) continue;
      const ColliderRecord* r0 = RecordOf(m->getBody0(), point.m_index0);
      const ColliderRecord* r1 = RecordOf(m->getBody1(), point.m_index1);
      // One manifold of a compound can hold points of several child pairs, so each point is
      // matched to this pair, in either order.
      bool selfFirst = r0 == &self && r1 == &other;
      if (!selfFirst && !(r0 == &other && r1 == &self)) continue;
      // Bullet's normal points from the manifold's second object towards its first.
      Vector3 normal = FromBullet(point.m_normalWorldOnB);
      ContactPoint c;
      c.point = ToWorld(
          (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) *
          0.5f);
      // Flipped when self is the second object, so the normal points towards self on both sides.
      c.normal = selfFirst ? normal : -normal;
      c.separation = point.getDistance();
      c.thisCollider = self.collider;
      c.otherCollider = other.collider;
      contacts_.push_back(c);
    }
  }
  e.contactCount = static_cast<uint32_t>(contacts_.size()) - e.firstContact;
  events_.push_back(e);
}

// Merges two lists sorted by (lo, hi). With previous (1,2), (3,7) and touching (3,7), (4,5), the
// pair (1,2) exits, (3,7) gives no event and (4,5) enters.
void PhysicsScene::QueueEvents() {
  events_.clear();
  contacts_.clear();
  auto before = [](const Pair& x, const Pair& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
  };
  auto both = [this](Event::Kind kind, const Pair& p) {
    AddContactEvent(kind, p, true);
    AddContactEvent(kind, p, false);
  };
  size_t i = 0, j = 0;
  while (i < touching_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < touching_.size() && before(touching_[i], previous_[j]))) {
      const Pair& p = touching_[i++];
      both(p.trigger ? Event::TriggerEnter : Event::CollisionEnter, p);
    } else if (i == touching_.size() || before(previous_[j], touching_[i])) {
      // The flag and record pointers are those of the earlier step; the pointers still hold
      // because parking a collider erases its pairs from previous_.
      const Pair& p = previous_[j++];
      both(p.trigger ? Event::TriggerExit : Event::CollisionExit, p);
    } else {
      ++i;
      ++j;
    }
  }
  // From here on removals keep the remembered pairs right, also during the callbacks.
  previous_.swap(touching_);
}

void PhysicsScene::DeliverEvents() {
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    // The collider's object first, then its body's object when that is another one.
    for (int receiver = 0; receiver < (e.bodyObject ? 2 : 1); ++receiver) {
      // Resolved afresh for each receiver, as a callback of an earlier event or receiver may have
      // destroyed either collider.
      auto* self = static_cast<Collider*>(Object::Resolve(e.self));
      auto* other = static_cast<Collider*>(Object::Resolve(e.other));
      if (!self || !other) break;
      GameObject* object = receiver == 0 ? &self->gameObject()
                                         : static_cast<GameObject*>(Object::Resolve(e.bodyObject));
      // An inactive collider object is passed over, yet the body's object may still be told.
      if (!object || !object->activeInHierarchy()) continue;
      Collision collision{other,
                          &other->gameObject(),
                          other->attachedRigidbody(),
                          self,
                          {contacts_.data() + e.firstContact, e.contactCount},
                          e.relativeVelocity};
      // Taken before the calls, since the object may be gone afterwards and its pointer unusable.
      const Handle objectHandle = object->handle();
      // By index, re-checking everything after each call: a callback may change the object,
      // destroy either collider or add components.
      for (size_t k = 0; k < object->components().size(); ++k) {
        Component& c = *object->components()[k];
        switch (e.kind) {
          case Event::CollisionEnter:
            c.OnCollisionEnter(collision);
            break;
          case Event::CollisionExit:
            c.OnCollisionExit(collision);
            break;
          case Event::TriggerEnter:
            c.OnTriggerEnter(*other);
            break;
          case Event::TriggerExit:
            c.OnTriggerExit(*other);
            break;
        }
        if (!Object::Resolve(objectHandle) || !Object::Resolve(e.self) ||
            !Object::Resolve(e.other) || !object->activeInHierarchy())
          break;
      }
    }
  }
}

}  // namespace engine::physics
