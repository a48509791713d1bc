// The spare hoverboard a character carries on its back while it has boards in stock and is not
// riding one (the board ridden hangs under boneControllSkis).
#pragma once

#include "engine/Engine.h"

class CheckUseSkis : public engine::Script<CheckUseSkis> {
 public:
  engine::Ref<engine::GameObject> boneControllSkis;
  engine::Ref<engine::GameObject> meshShowSkis;

  void FixedUpdate() override;
};
