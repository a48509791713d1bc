#include "physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <new>

namespace engine::physics {

// Bullet's island bookkeeping over the moving objects. A static object's share of it, the same
// at every step (no island, no solver body, the whole step ahead), is given once when it joins.
class DynamicsWorld::Islands final : public btSimulationIslandManager {
 public:
  explicit Islands(DynamicsWorld& world) : world_(world) {}

  void updateActivationState(btCollisionWorld* collisionWorld, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* o : world_.Moving()) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, collisionWorld);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btCollisionObject* o : world_.Moving()) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        // Where the island's objects are found in the world's list.
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  DynamicsWorld& world_;
};

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // Made and freed as Bullet makes and frees its own (the base destructor frees it).
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(Islands), 16)) Islands(*this);
  moving_.reserve(16);
}

bool DynamicsWorld::Fixed(const btCollisionObject& o) {
  return o.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o.isStaticObject();
}

void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  if (!Fixed(*o)) {
    moving_.push_back(o);  // the last in Bullet's list too
    return;
  }
  o->forceActivationState(ISLAND_SLEEPING);
  o->setIslandTag(-1);
  o->setCompanionId(-2);
  o->setHitFraction(1);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
  btDiscreteDynamicsWorld::removeCollisionObject(o);
  Forget(o);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  Forget(body);
}

void DynamicsWorld::Forget(btCollisionObject* o) {
  std::erase(moving_, o);
  sorted_ = false;
}

const std::vector<btCollisionObject*>& DynamicsWorld::Moving() {
  if (!sorted_) {
    // A handful of objects, nearly in order.
    for (size_t i = 1; i < moving_.size(); ++i)
      for (size_t j = i;
           j > 0 && moving_[j - 1]->getWorldArrayIndex() > moving_[j]->getWorldArrayIndex(); --j)
        std::swap(moving_[j - 1], moving_[j]);
    sorted_ = true;
  }
  return moving_;
}

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (btCollisionObject* o : Moving())
    if (o->isActive()) updateSingleAabb(o);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (btCollisionObject* o : Moving()) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

}  // namespace engine::physics
