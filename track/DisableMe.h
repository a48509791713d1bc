// Lets an animation event or a control switch its own object off by name.
#pragma once

#include "engine/Engine.h"

class DisableMe : public engine::Script<DisableMe> {
 public:
  static void RegisterMethods(engine::MethodRegistry<DisableMe>& r) {
    r.Add("DisableObjects", &DisableMe::DisableObjects);
  }
  void DisableObjects() { gameObject().SetActive(false); }
};
