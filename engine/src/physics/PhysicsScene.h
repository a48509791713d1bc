// The Bullet side of a PhysicsWorld: one Bullet world per engine world (so that stepping the
// same scene from the same start gives the same result), the records that tie colliders and
// bodies to Bullet objects, transform syncing, stepping, queries and contact events.
//
// Bullet objects: a static collider or any trigger has a collision object of its own; the solid
// colliders of a body are the children of the body's compound shape. Which pairs Bullet looks at
// is decided by the collision filter groups of Category below.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "physics/BoxMath.h"
#include "physics/Broadphase.h"
#include "physics/DynamicsWorld.h"
#include "physics/SlotSet.h"

namespace engine::physics {

// Bullet objects' user index: what their user pointer points to.
constexpr int kColliderTag = 1;  // a ColliderRecord
constexpr int kBodyTag = 2;      // a BodyRecord

// What a Bullet object stands for, as collision filter group bits.
enum Category : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kKinematicSolid = 1 << 2,
  kKinematicTrigger = 1 << 3,
  kDynamicSolid = 1 << 4,
  kDynamicTrigger = 1 << 5,
};
// The categories a category meets: contacts need a dynamic body on one side, trigger volumes a
// kinematic or dynamic one.
int CategoryMask(int category);
inline bool Interacts(int a, int b) {
  return (a & CategoryMask(b)) != 0 && (b & CategoryMask(a)) != 0;
}

// The collider's box in world space as its transform is now.
WorldBox ColliderBox(const Collider& c);

struct BodyRecord;
class PhysicsScene;

// Also the watcher of its object's transform: a move queues it for the next sync. Several
// colliders on one object are chained, the first one watching for all.
struct ColliderRecord final : TransformWatcher {
  void TransformMoved(Transform&, bool withinCarrier) override;
  // From the free lists, like the collider itself: a track block's colliders come and go with it.
  static void* operator new(std::size_t size) { return TakeBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { GiveBlock(block, size); }

  PhysicsScene* scene = nullptr;
  ColliderRecord* nextOnObject = nullptr;
  size_t slot = 0;  // index in the scene's list: syncs visit moved colliders in that order
  Collider* collider = nullptr;
  uint64_t serial = 0;  // order of entering the physics world: the order of queries and events
  BodyRecord* body = nullptr;
  int childIndex = -1;  // in the body's compound, for a solid collider of a body
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  // A switched-off collider leaves Bullet's world but keeps its record, shape and Bullet object
  // (here), so that track blocks, which switch on and off every frame, allocate little.
  std::unique_ptr<btCollisionObject> spareObject;
  bool parked = false;
  std::unique_ptr<btBoxShape> shape;
  int category = kStaticSolid;
  uint64_t seenVersion = 0;
  uint64_t seenTurn = 0;   // the transform's turn stamp when the box's rotation and size were made
  uintptr_t ancestry = 0;  // of the object, when its body was last looked for
  bool shapeDirty = true;
  // Placed afresh at the next sync even if its transform did not change: the origin moved.
  bool stale = false;
  // Under the moving origin: carried along by it, placed again only when something between it
  // and the origin changed.
  bool carried = false;
  bool listed = false;  // sorted (while in the physics world); in loose_ unless carried
  size_t listIndex = 0;
  WorldBox box{};       // in the simulation's space, as of the last sync
  Vector3 worldCenter;  // the box's centre in world space, as of the last sync
  btTransform inBody;   // the box's pose in its body's frame
  // Half the size of Bullet's bounds of a static object (the shape's, turned by the object's
  // basis), while that basis and the shape stay as they are.
  btVector3 aabbExtent{0, 0, 0};
  bool aabbExtentKnown = false;
};

struct BodyRecord {
  static void* operator new(std::size_t size) { return TakeBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { GiveBlock(block, size); }

  PhysicsScene* scene = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;  // for a body with several solid colliders
  std::unique_ptr<btRigidBody> body;
  BlockVector<ColliderRecord*> solids;  // in the compound's child order
  BlockVector<ColliderRecord*> triggers;
  // Bullet's body frame in the object's frame: the box of a body's only solid collider (so that
  // the body turns about its centre), else the object's own frame.
  btTransform offset = btTransform::getIdentity();
  uint64_t seenVersion = 0;
  bool massDirty = true;
  bool aabbStale = false;  // Bullet's bounds lag the pose (Bullet refreshes awake ones in a step)
  Vector3 previousPosition, currentPosition;
  Quaternion previousRotation, currentRotation;
};

class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // Registration, from the components' OnEnable / OnDisable and setters.
  void AddCollider(Collider& c);      // on enable: a new record, or the parked one again
  void ParkCollider(Collider& c);     // on disable: out of Bullet's world, record kept
  void RemoveCollider(Collider& c);   // on destroy
  void ColliderChanged(Collider& c);  // trigger flag: moves it to the right Bullet object
  void ColliderShapeChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyKindChanged(BodyRecord& b);  // kinematic flag
  void BodySettingsChanged(BodyRecord& b);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);

  void SetMovingOrigin(GameObject* origin);

  // Puts moved transforms into Bullet, with bounds fit for queries.
  void Sync();
  // Queues a collider whose transform changed for the next sync.
  void NoteMoved(ColliderRecord& r);
  void Step(float seconds);
  void DeliverEvents();

  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    uint32_t layerMask, TriggerQuery triggers);
  void OverlapSphere(std::vector<Collider*>& out, Vector3 center, float radius, uint32_t layerMask,
                     TriggerQuery triggers);

  // Colliders in Bullet's world (parked ones wait outside it).
  size_t colliderCount() const { return colliders_.size() - parkedCount_; }
  size_t bodyCount() const { return bodies_.size(); }
  World& world() const { return world_; }
  // Share of a fixed step that has passed since the last step, for interpolated poses.
  float StepFraction() const;

 private:
  struct Pair {
    ColliderRecord* a;  // the lower serial
    ColliderRecord* b;
    uint64_t lo, hi;
    int manifold;
    bool trigger;
  };
  struct Event {
    enum Kind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit } kind;
    Handle self, other;  // colliders: `self` is told about `other`
    Handle bodyObject;   // self's body object when it is not self's object
    uint32_t firstContact, contactCount;
    Vector3 relativeVelocity;
  };

  void Attach(ColliderRecord& r);
  void Detach(ColliderRecord& r);
  BodyRecord* FindBody(const Collider& c, const Rigidbody* ignore) const;
  // Recomputes the world box (and the pose in the body); true when its size changed.
  bool RefreshWorldBox(ColliderRecord& r);
  void SyncCollider(ColliderRecord& r);
  // Puts a collider whose box changed into Bullet: a static collider's or trigger's object, or
  // the body a solid collider belongs to.
  void PlaceCollider(ColliderRecord& r, const btTransform& oldInBody, const Quaternion& oldRotation,
                     bool resized);
  // Bullet's bounds of a static collider or trigger, after its object moved or turned.
  void UpdateObjectBounds(ColliderRecord& r, bool turned);
  void SyncBody(BodyRecord& b);
  void SyncMoved();
  void Watch(ColliderRecord& r);
  void Unwatch(ColliderRecord& r);
  // The moving origin: its place is where the simulation's space starts (see PhysicsWorld.h).
  void FollowOrigin();
  bool UnderOrigin(const ColliderRecord& r) const;
  void Enlist(ColliderRecord& r);  // sorted by whether the origin carries it
  void Unlist(ColliderRecord& r);
  btTransform ObjectPose(const BodyRecord& b) const;
  Vector3 ToSimulation(Vector3 world) const { return shifted_ ? world - originAt_ : world; }
  // (Without a shift nothing is added: -0 stays -0.)
  Vector3 ToWorld(Vector3 simulation) const {
    return shifted_ ? simulation + originAt_ : simulation;
  }
  void RefreshBounds(BodyRecord& b);
  void UpdateMass(BodyRecord& b);
  void AddToWorld(BodyRecord& b);
  void RemoveFromWorld(BodyRecord& b);
  void ApplyBodySettings(BodyRecord& b);
  int BodyCategory(const BodyRecord& b, bool trigger) const;
  void AddChild(BodyRecord& b, ColliderRecord& r);
  void RebuildShape(BodyRecord& b);
  // Puts the Bullet body where its object is; `jump`: without travelling there.
  void PlaceBody(BodyRecord& b, bool jump);
  void RemoveChild(BodyRecord& b, ColliderRecord& r);
  void WriteBack();
  void GatherPairs();
  void QueueEvents();
  void AddContactEvent(Event::Kind kind, const Pair& p, bool sideA);
  ColliderRecord* RecordOf(const btCollisionObject* o, int childIndex) const;
  Vector3 VelocityOf(const ColliderRecord& r) const;
  bool Accepts(const ColliderRecord& r, uint32_t layerMask, TriggerQuery triggers) const;

  World& world_;
  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<FilteredDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> dynamics_;
  btSphereShape placeholderShape_{0.05f};

  // In the order they entered the physics world.
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  // Colliders whose transforms changed since the last sync (queued for it), by slot, so that a
  // sync visits them in the list's order (parked ones are left out: they are placed afresh when
  // they come back).
  SlotSet movedSlots_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  // The simulation's space is the world's moved by -originAt_, the moving origin's place at the
  // last sync (zero without one). The colliders in Bullet's world that it does not carry, placed
  // again whenever it moves.
  Ref<GameObject> origin_;
  const GameObject* originSeen_ = nullptr;
  bool resortForOrigin_ = false;  // SetMovingOrigin changed it since the last sync
  Vector3 originAt_{};
  bool shifted_ = false;  // originAt_ is not zero
  std::vector<ColliderRecord*> loose_;
  uint64_t nextSerial_ = 1;
  size_t parkedCount_ = 0;
  std::vector<const ColliderRecord*> sphereScratch_;

  std::vector<Pair> touching_, previous_;
  std::vector<Event> events_;
  std::vector<ContactPoint> contacts_;
  double lastStepTime_ = 0;
};

}  // namespace engine::physics
