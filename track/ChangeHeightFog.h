// The balloon ride's thinning air: while the hero rises in the sky, the fog closes in and the
// city backdrop fades out with his height, both at their extreme from maxHeight up. It sits on
// the main camera, switched off except during the ride; ResetValue puts the fog and the
// backdrop back when he lands and when a run is reset.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "floor/Modules.h"

class ChangeHeightFog : public engine::Script<ChangeHeightFog> {
 public:
  float maxHeight = 50;
  FloatPair fogOrigin{70, 130};  // the normal fog start and end distances
  FloatPair fogMinValue{0, 30};  // the lowest start and lowest end
  std::shared_ptr<engine::Material> matBGFakeCity;
  engine::Color colorOrigin = engine::Color::White();

  void FixedUpdate() override;
  void ResetValue();
};
