// Bullet's discrete dynamics world, with the walks it makes over every collision object at each
// step going over the objects that can move only.
//
// Bullet visits every object of its world four times a step: for kinematic velocities, for
// bounds, and twice for the simulation islands. A track holds a hundred static colliders
// and the scene a few bodies, so those walks were mostly over objects that never change. Here a
// static collision object (not a body) sleeps from the moment it joins the world, which is what
// Bullet's own walks would leave it as: asleep, Bullet never refreshes its bounds, nothing wakes
// it (a static object ignores activation), and the islands give it the same tag, companion and
// hit fraction at every step. The walks then go over the others only, in the world's order, and
// do to them what Bullet's would, so the simulation stays the same to the bit.
//
// A static object keeps its flags while in the world: one that is to become something else
// leaves the world and joins it again.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* configuration);

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void removeRigidBody(btRigidBody* body) override;
  void updateAabbs() override;

  // The objects that are not static colliders, in the order of Bullet's list of objects.
  const std::vector<btCollisionObject*>& Moving();

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  class Islands;
  static bool Fixed(const btCollisionObject& o);
  void Forget(btCollisionObject* o);

  std::vector<btCollisionObject*> moving_;
  // A removal moves the last of Bullet's objects into the gap, which may reorder moving_.
  bool sorted_ = true;
};

}  // namespace engine::physics
