// A rigid body for an interface panel, in canvas units: a force moves it within its parent, and
// it comes to rest on the bottom of the parent (local y = 0 with a bottom pivot) or on the top of
// a sibling body below it. Enough physics for panels that drop into a freed place; bodies that
// are disabled are not in the way.
#pragma once

#include "engine/Engine.h"

class PanelBody2D : public engine::Script<PanelBody2D> {
 public:
  float mass = 1;
  engine::Vector2 velocity{};  // canvas units per second

  // A force for one physics step, as a continuous force acts over a step.
  void AddForce(engine::Vector2 force);
  void FixedUpdate() override;
  bool moving() const { return velocity.x != 0 || velocity.y != 0; }

 private:
  // The local y this body can fall to: the parent's bottom or the top of a body below.
  float Floor() const;
  float Height() const;
};
