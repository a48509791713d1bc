// A placeholder (a spinner, a blank avatar) that goes away once the image it waits for has its
// picture.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Image.h"

class AutoDisableMe : public engine::Script<AutoDisableMe> {
 public:
  engine::Ref<engine::ui::Image> imageCheck;

  void FixedUpdate() override;
};
