// Shared helpers of the physics tests: boxes made in one line and a component that writes down
// the contact and trigger callbacks its object receives.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace physics_test {

class ContactLog : public engine::Script<ContactLog> {
 public:
  void OnCollisionEnter(const engine::Collision& c) override {
    ++collisionEnters;
    if (firstContacts.empty()) firstContacts.assign(c.contacts.begin(), c.contacts.end());
    touched.push_back(c.gameObject->name());
  }
  void OnCollisionExit(const engine::Collision& c) override {
    ++collisionExits;
    left.push_back(c.gameObject->name());
  }
  void OnTriggerEnter(engine::Collider& other) override {
    ++triggerEnters;
    touched.push_back(other.gameObject().name());
  }
  void OnTriggerExit(engine::Collider& other) override {
    ++triggerExits;
    left.push_back(other.gameObject().name());
  }

  int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerExits = 0;
  std::vector<engine::ContactPoint> firstContacts;
  std::vector<std::string> touched, left;
};

// A box collider of `size` at `position`; static unless a body is added.
inline engine::BoxCollider* MakeBox(engine::World& world, const std::string& name,
                                    engine::Vector3 position, engine::Vector3 size,
                                    engine::GameObject* parent = nullptr) {
  engine::GameObject* o = world.CreateObject(name, parent);
  o->transform().SetPosition(position);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  return box;
}

inline engine::Rigidbody* MakeBody(engine::World& world, const std::string& name,
                                   engine::Vector3 position, engine::Vector3 size,
                                   bool kinematic = false) {
  engine::BoxCollider* box = MakeBox(world, name, position, size);
  auto* body = box->gameObject().AddComponent<engine::Rigidbody>();
  body->SetKinematic(kinematic);
  return body;
}

}  // namespace physics_test
