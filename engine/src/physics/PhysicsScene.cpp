#include "physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <typeinfo>

#include "engine/Blocks.h"
#include "engine/GameObject.h"
#include "physics/BulletMath.h"

namespace engine::physics {

namespace {

// Smallest half size of a box, so that a flattened object keeps a usable shape.
constexpr float kMinHalfExtent = 1e-4f;
constexpr float kMaxMargin = 0.04f;

// Bullet's allocations come from the engine's free lists by size, like game objects', so that
// allocation counts (the benchmarks') see them too and blocks go round between the two: Bullet's
// broadphase makes and frees a node or proxy for every collider that enters or moves, which
// track blocks do all the time, so steady running then allocates nothing. Bullet's free does not
// say the size: a header in front of the block keeps it (and the block behind it 16-byte
// aligned).
union alignas(16) BulletHeader {
  size_t bytes;
};

void* AllocateForBullet(size_t size) {
  const size_t bytes = sizeof(BulletHeader) + size;
  auto* h = static_cast<BulletHeader*>(TakeBlock(bytes));
  h->bytes = bytes;
  return h + 1;
}
void FreeForBullet(void* block) {
  if (!block) return;
  BulletHeader* h = static_cast<BulletHeader*>(block) - 1;
  GiveBlock(h, h->bytes);
}
void RouteBulletAllocations() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet); });
}

// Changes whenever an object or one of its ancestors gets another parent.
uintptr_t Ancestry(const GameObject& o) {
  uintptr_t sum = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) sum += reinterpret_cast<uintptr_t>(p);
  return sum;
}

bool Near(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

}  // namespace

int CategoryMask(int category) {
  constexpr int all = kStaticSolid | kStaticTrigger | kKinematicSolid | kKinematicTrigger |
                      kDynamicSolid | kDynamicTrigger;
  switch (category) {
    case kStaticSolid:
      return kKinematicTrigger | kDynamicSolid | kDynamicTrigger;
    case kStaticTrigger:
      return kKinematicSolid | kKinematicTrigger | kDynamicSolid | kDynamicTrigger;
    case kKinematicSolid:
      return kStaticTrigger | kKinematicTrigger | kDynamicSolid | kDynamicTrigger;
    default:
      return all;
  }
}

WorldBox ColliderBox(const Collider& c) {
  const Transform& t = c.transform();
  Vector3 scale = t.lossyScale();
  Vector3 size = c.localSize();
  Vector3 half{std::max(std::fabs(size.x * scale.x) * 0.5f, kMinHalfExtent),
               std::max(std::fabs(size.y * scale.y) * 0.5f, kMinHalfExtent),
               std::max(std::fabs(size.z * scale.z) * 0.5f, kMinHalfExtent)};
  return {t.TransformPoint(c.localCenter()), t.rotation(), half};
}

PhysicsScene::PhysicsScene(World& world) : world_(world) {
  RouteBulletAllocations();
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  // Static colliders never meet one another: the pair search leaves their overlaps alone.
  broadphase_ = std::make_unique<FilteredDbvtBroadphase>(kStaticSolid | kStaticTrigger);
  broadphase_->m_prediction = 1;
  // New pairs of a moved collider are looked for once, in the step, rather than at every move:
  // the track's colliders all move every frame, and a search per move cost more than the rest
  // of the sync.
  broadphase_->m_deferedcollide = true;
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                              configuration_.get());
  dynamics_->setGravity(ToBullet(gravity_));
  // Static colliders are moved by the sync, one by one; Bullet need not refresh them all.
  dynamics_->setForceUpdateAllAabbs(false);
  // Room for a level's worth, so that the lists do not grow while a run goes on.
  colliders_.reserve(4096);
  loose_.reserve(1024);
  bodies_.reserve(16);
  sphereScratch_.reserve(64);
  movedSlots_.Reserve(4096);
  touching_.reserve(256);
  previous_.reserve(256);
  events_.reserve(128);
  contacts_.reserve(256);
}

PhysicsScene::~PhysicsScene() {
  // Normally empty by now: the world destroys its objects before its modules.
  for (auto& r : colliders_) {
    if (r->object) dynamics_->removeCollisionObject(r->object.get());
    r->collider->transform().watcher_ = nullptr;
    r->collider->record_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body->isInWorld()) dynamics_->removeRigidBody(b->body.get());
    b->rigidbody->record_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  dynamics_.reset();
}

// ---------------------------------------------------------------- colliders

BodyRecord* PhysicsScene::FindBody(const Collider& c, const Rigidbody* ignore) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    for (const auto& comp : o->components()) {
      Component& component = *comp;
      if (typeid(component) != typeid(Rigidbody)) continue;
      auto* rb = static_cast<Rigidbody*>(&component);
      if (rb != ignore && rb->record_) return rb->record_;
    }
  }
  return nullptr;
}

bool PhysicsScene::RefreshWorldBox(ColliderRecord& r) {
  const Transform& t = r.collider->transform();
  const uint64_t turn = t.turnStamp();
  bool resized = false;
  if (turn == r.seenTurn && !r.shapeDirty) {
    // Only moved: the rotation and the lossy scale, and with them the box's rotation and size,
    // are what they were to the bit.
    r.box.center = t.TransformPoint(r.collider->localCenter());
  } else {
    WorldBox box = ColliderBox(*r.collider);
    resized = r.shapeDirty || !(box.halfExtents == r.box.halfExtents);
    r.box = box;
    r.seenTurn = turn;
  }
  r.seenVersion = t.version();
  r.shapeDirty = false;
  if (resized) {
    // The shape is a box of half size 0.5 scaled to the world size; its margin stays inside
    // the box and shrinks for thin boxes.
    r.shape->setLocalScaling(ToBullet(r.box.halfExtents * 2.0f));
    float smallest = std::min({r.box.halfExtents.x, r.box.halfExtents.y, r.box.halfExtents.z});
    r.shape->setMargin(std::min(kMaxMargin, smallest * 0.2f));
    r.aabbExtentKnown = false;
  }
  if (r.body) {
    const Transform& bt = r.body->rigidbody->transform();
    Quaternion toBody = Quaternion::Inverse(bt.rotation());
    r.inBody = ToBullet(toBody * (r.box.center - bt.position()), toBody * r.box.rotation);
  }
  r.worldCenter = r.box.center;
  r.box.center = ToSimulation(r.box.center);
  return resized;
}

int PhysicsScene::BodyCategory(const BodyRecord& b, bool trigger) const {
  if (b.rigidbody->isKinematic()) return trigger ? kKinematicTrigger : kKinematicSolid;
  return trigger ? kDynamicTrigger : kDynamicSolid;
}

void PhysicsScene::Attach(ColliderRecord& r) {
  Enlist(r);
  // The origin may have moved since the last sync, where the origin's place is taken: a carried
  // collider is placed there again (the others are whenever the origin moves).
  if (r.carried) {
    r.stale = true;
    NoteMoved(r);
  }
  r.ancestry = Ancestry(r.collider->gameObject());
  RefreshWorldBox(r);
  bool trigger = r.collider->isTrigger();
  if (r.body && !trigger) {
    r.category = BodyCategory(*r.body, false);
    AddChild(*r.body, r);
    return;
  }
  r.category = r.body ? BodyCategory(*r.body, true) : (trigger ? kStaticTrigger : kStaticSolid);
  std::unique_ptr<btCollisionObject> o =
      r.spareObject ? std::move(r.spareObject) : std::make_unique<btCollisionObject>();
  o->setCollisionShape(r.shape.get());
  o->setWorldTransform(ToBullet(r.box.center, r.box.rotation));
  r.aabbExtentKnown = false;
  int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  o->setCollisionFlags(o->getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                                  btCollisionObject::CF_KINEMATIC_OBJECT |
                                                  btCollisionObject::CF_STATIC_OBJECT));
  // A body's trigger is moved with the body by the sync, like a kinematic object.
  flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(o->getCollisionFlags() | flags);
  o->setUserPointer(&r);
  o->setUserIndex(kColliderTag);
  // A static object sleeps from here on (see DynamicsWorld): it is only looked at when something
  // awake comes near, and Bullet leaves its bounds alone; the sync refreshes those of the ones
  // that moved. A body's trigger stays awake, as the body's kinematic part.
  dynamics_->addCollisionObject(o.get(), r.category, CategoryMask(r.category));
  if (r.body) o->forceActivationState(DISABLE_DEACTIVATION);
  r.object = std::move(o);
  if (r.body) r.body->triggers.push_back(&r);
}

void PhysicsScene::Detach(ColliderRecord& r) {
  Unlist(r);
  if (r.object) {
    dynamics_->removeCollisionObject(r.object.get());
    r.spareObject = std::move(r.object);
    if (r.body) std::erase(r.body->triggers, &r);
  } else if (r.body && r.childIndex >= 0) {
    RemoveChild(*r.body, r);
  }
}

void PhysicsScene::AddCollider(Collider& c) {
  if (c.record_) {
    ColliderRecord& r = *c.record_;
    if (!r.parked) return;
    r.parked = false;
    --parkedCount_;
    r.serial = nextSerial_++;  // queries and events follow the order of entering the world
    r.shapeDirty = true;
    r.body = FindBody(c, nullptr);
    Attach(r);
    if (r.body && r.body->massDirty) UpdateMass(*r.body);
    return;
  }
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *record;
  r.scene = this;
  r.collider = &c;
  r.serial = nextSerial_++;
  r.slot = colliders_.size();
  r.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  c.record_ = &r;
  colliders_.push_back(std::move(record));
  Watch(r);
  r.body = FindBody(c, nullptr);
  Attach(r);
  if (r.body && r.body->massDirty) UpdateMass(*r.body);
}

void PhysicsScene::ParkCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r || r->parked) return;
  BodyRecord* body = r->body;
  Detach(*r);
  if (body && body->massDirty) UpdateMass(*body);
  std::erase_if(previous_, [r](const Pair& p) { return p.a == r || p.b == r; });
  r->body = nullptr;
  r->childIndex = -1;
  r->parked = true;
  ++parkedCount_;
}

void PhysicsScene::RemoveCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  ParkCollider(c);
  --parkedCount_;
  c.record_ = nullptr;
  Unwatch(*r);
  const size_t slot = r->slot;
  movedSlots_.Close(slot);
  colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(slot));
  for (size_t i = slot; i < colliders_.size(); ++i) colliders_[i]->slot = i;
}

void PhysicsScene::Watch(ColliderRecord& r) {
  Transform& t = r.collider->transform();
  r.nextOnObject = static_cast<ColliderRecord*>(t.watcher_);
  t.watcher_ = &r;
}

void PhysicsScene::Unwatch(ColliderRecord& r) {
  Transform& t = r.collider->transform();
  auto* head = static_cast<ColliderRecord*>(t.watcher_);
  if (head == &r) {
    t.watcher_ = r.nextOnObject;
  } else {
    for (ColliderRecord* p = head; p; p = p->nextOnObject)
      if (p->nextOnObject == &r) {
        p->nextOnObject = r.nextOnObject;
        break;
      }
  }
  r.nextOnObject = nullptr;
}

void ColliderRecord::TransformMoved(Transform&, bool withinCarrier) {
  // The moves of a collider the moving origin carries are mostly the origin's, which leave it
  // where it is in the simulation.
  for (ColliderRecord* r = this; r; r = r->nextOnObject) {
    if (!r->carried) {
      r->scene->NoteMoved(*r);
    } else if (withinCarrier) {
      r->stale = true;
      r->scene->NoteMoved(*r);
    }
  }
}

void PhysicsScene::NoteMoved(ColliderRecord& r) {
  if (r.parked) return;
  movedSlots_.Insert(r.slot);
}

void PhysicsScene::ColliderChanged(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  if (r->parked) return;  // it joins the world as what it has become when switched on
  Detach(*r);
  Attach(*r);
  if (r->body && r->body->massDirty) UpdateMass(*r->body);
}

void PhysicsScene::ColliderShapeChanged(Collider& c) {
  if (!c.record_) return;
  c.record_->shapeDirty = true;
  NoteMoved(*c.record_);
}

// ---------------------------------------------------------------- sync and step

void PhysicsScene::SyncCollider(ColliderRecord& r) {
  const Transform& t = r.collider->transform();
  if (t.version() == r.seenVersion && !r.shapeDirty) {
    if (!r.stale) return;
    if (!r.carried) {
      // Only the origin moved. What the origin does not carry keeps its world placement while its
      // version stays (coming out from under a carrier counts as a move), and with it its box and
      // its pose in its body, to the bit: its place in the simulation's space is all that changed.
      r.stale = false;
      r.box.center = ToSimulation(r.worldCenter);
      PlaceCollider(r, r.inBody, r.box.rotation, false);
      return;
    }
  }
  r.stale = false;
  // A collider moved under another object may belong to another body now. Getting another
  // parent, here or further up, gives the transform a new turn stamp: one that only moved kept
  // its ancestors.
  if (t.turnStamp() != r.seenTurn) {
    uintptr_t ancestry = Ancestry(r.collider->gameObject());
    if (ancestry != r.ancestry) {
      r.ancestry = ancestry;
      if (UnderOrigin(r) != r.carried) {  // into or out from under the moving origin
        Unlist(r);
        Enlist(r);
      }
      BodyRecord* nearest = FindBody(*r.collider, nullptr);
      if (nearest != r.body) {
        BodyRecord* old = r.body;
        Detach(r);
        if (old) old->massDirty = true;
        r.body = nearest;
        Attach(r);
        return;
      }
    }
  }
  const btTransform oldInBody = r.inBody;
  const Quaternion oldRotation = r.box.rotation;
  const bool resized = RefreshWorldBox(r);
  PlaceCollider(r, oldInBody, oldRotation, resized);
}

void PhysicsScene::PlaceCollider(ColliderRecord& r, const btTransform& oldInBody,
                                 const Quaternion& oldRotation, bool resized) {
  if (r.object) {
    // A collider that only moved keeps its basis: the same rotation gives the same bits, without
    // turning the quaternion into a matrix again.
    const bool turned = !SameBits(oldRotation, r.box.rotation);
    if (!turned)
      r.object->setWorldTransform(
          btTransform(r.object->getWorldTransform().getBasis(), ToBullet(r.box.center)));
    else
      r.object->setWorldTransform(ToBullet(r.box.center, r.box.rotation));
    UpdateObjectBounds(r, turned);
  } else if (r.body && r.childIndex >= 0 && (resized || !Near(oldInBody, r.inBody))) {
    BodyRecord& b = *r.body;
    if (b.compound) {
      b.compound->updateChildTransform(r.childIndex, r.inBody, true);
    } else {
      b.offset = r.inBody;
      PlaceBody(b, false);
    }
    b.massDirty = true;
    b.aabbStale = true;
  }
}

void PhysicsScene::UpdateObjectBounds(ColliderRecord& r, bool turned) {
  btCollisionObject& o = *r.object;
  if (!o.isStaticObject()) {
    dynamics_->updateSingleAabb(&o);
    return;
  }
  // What Bullet's single update does for a static object, with the box shape's turned extent
  // kept while the basis and the shape stay: the same operations on the same values.
  const btTransform& pose = o.getWorldTransform();
  if (turned || !r.aabbExtentKnown) {
    btVector3 min, max;
    r.shape->getAabb(btTransform(pose.getBasis()), min,
                     max);  // about the origin: max is the extent
    r.aabbExtent = max;
    r.aabbExtentKnown = true;
  }
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  btVector3 min = pose.getOrigin() - r.aabbExtent;
  btVector3 max = pose.getOrigin() + r.aabbExtent;
  min -= threshold;
  max += threshold;
  broadphase_->setAabb(o.getBroadphaseHandle(), min, max, dispatcher_.get());
}

void PhysicsScene::SyncMoved() {
  FollowOrigin();
  for (auto& b : bodies_) SyncBody(*b);
  // In the order of the scene's list, as a visit of every collider would meet them: Bullet's
  // broadphase, and with it the order of contacts, depends on the order of the updates.
  movedSlots_.Drain([this](size_t slot) {
    ColliderRecord& r = *colliders_[slot];
    if (!r.parked) SyncCollider(r);
  });
  for (auto& b : bodies_)
    if (b->massDirty) UpdateMass(*b);
}

// ---------------------------------------------------------------- moving origin

void PhysicsScene::SetMovingOrigin(GameObject* origin) {
  if (GameObject* old = origin_.get(); old && old != origin) old->transform().SetCarrier(false);
  // Colliders that join before the next sync are sorted by the new origin: however often it
  // changes before then, that sync sorts them all again.
  if (origin_.get() != origin) resortForOrigin_ = true;
  origin_ = origin;
  if (origin) origin->transform().SetCarrier(true);
}

bool PhysicsScene::UnderOrigin(const ColliderRecord& r) const {
  const GameObject* origin = origin_.get();
  if (!origin) return false;
  const Transform& t = r.collider->transform();
  return &t == &origin->transform() || t.CarrierAbove() == &origin->transform();
}

void PhysicsScene::Enlist(ColliderRecord& r) {
  if (r.listed) return;
  r.listed = true;
  r.carried = UnderOrigin(r);
  if (r.carried) return;
  r.listIndex = loose_.size();
  loose_.push_back(&r);
}

void PhysicsScene::Unlist(ColliderRecord& r) {
  if (!r.listed) return;
  if (!r.carried) {
    loose_[r.listIndex] = loose_.back();
    loose_[r.listIndex]->listIndex = r.listIndex;
    loose_.pop_back();
  }
  r.listed = false;
  r.carried = false;
}

void PhysicsScene::FollowOrigin() {
  GameObject* origin = origin_.get();
  if (resortForOrigin_ || origin != originSeen_) {
    // Another origin (or none any more): every collider is sorted and placed afresh.
    resortForOrigin_ = false;
    originSeen_ = origin;
    for (auto& r : colliders_) {
      if (!r->listed) continue;
      Unlist(*r);
      Enlist(*r);
      r->stale = true;
      NoteMoved(*r);
    }
  }
  // (A root's place is its local one: read so, the origin's transform stays as dirty as it was,
  // and moving it again need not go down to the children that were made clean.)
  const Vector3 at = !origin            ? Vector3{}
                     : origin->parent() ? origin->transform().position()
                                        : origin->transform().localPosition();
  if (!(at == originAt_)) {
    // What the origin does not carry moves the other way in the simulation's space. Bodies go
    // over without travelling, keeping their velocities (as the colliders around them would
    // have moved without any).
    const btVector3 shift = ToBullet(at - originAt_);
    originAt_ = at;
    shifted_ = !(at == Vector3{});
    for (ColliderRecord* r : loose_) {
      r->stale = true;
      NoteMoved(*r);
    }
    for (auto& b : bodies_) {
      if (origin && b->rigidbody->gameObject().IsChildOf(*origin)) continue;
      btTransform pose = b->body->getWorldTransform();
      pose.getOrigin() -= shift;
      b->body->setWorldTransform(pose);
      btTransform before = b->body->getInterpolationWorldTransform();
      before.getOrigin() -= shift;
      b->body->setInterpolationWorldTransform(before);
      b->aabbStale = true;
    }
  }
}

void PhysicsScene::Sync() {
  SyncMoved();
  for (auto& b : bodies_) RefreshBounds(*b);
}

void PhysicsScene::RefreshBounds(BodyRecord& b) {
  if (!b.aabbStale) return;
  if (b.body->isInWorld()) dynamics_->updateSingleAabb(b.body.get());
  b.aabbStale = false;
}

void PhysicsScene::Step(float seconds) {
  SyncMoved();
  // Bullet refreshes the bounds of awake bodies itself at the start of the step.
  for (auto& b : bodies_)
    if (!b->body->isActive()) RefreshBounds(*b);
  // One step of exactly `seconds`: the world's frame loop already cuts time into fixed steps.
  dynamics_->stepSimulation(seconds, 0);
  for (auto& b : bodies_) b->aabbStale = false;
  WriteBack();
  lastStepTime_ = world_.time().fixedTime();
  GatherPairs();
  QueueEvents();
}

float PhysicsScene::StepFraction() const {
  const Time& t = world_.time();
  if (t.inFixedStep() || t.fixedDeltaTime() <= 0) return 1.0f;
  return Mathf::Clamp01(static_cast<float>((t.time() - lastStepTime_) / t.fixedDeltaTime()));
}

}  // namespace engine::physics
