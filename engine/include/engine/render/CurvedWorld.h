// The curved-world controller: while its object is active, everything drawn bends away with the
// distance ahead of the controller's position (along +z), sideways by the horizontal amounts and
// up or down by the vertical ones. A point d units ahead moves by
//     bend * 0.001 * max(0, d - bias)^2
// on each axis, so the bias pushes the start of the bend further out. Deactivating the object
// (the curved-world setting switched off) draws the world straight.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/ListSlot.h"

namespace engine {

class CurvedWorld : public Script<CurvedWorld, render::Listed<CurvedWorld>> {
 public:
  static constexpr float kScale = 0.001f;

  float horizontalBend() const { return horizontalBend_; }
  float verticalBend() const { return verticalBend_; }
  float horizontalBias() const { return horizontalBias_; }
  float verticalBias() const { return verticalBias_; }
  void SetHorizontalBend(float v) { horizontalBend_ = v; }
  void SetVerticalBend(float v) { verticalBend_ = v; }
  void SetHorizontalBias(float v) { horizontalBias_ = v; }
  void SetVerticalBias(float v) { verticalBias_ = v; }

  // Where a world point is drawn.
  Vector3 Bend(Vector3 world) const;

 private:
  float horizontalBend_ = 0, verticalBend_ = 0, horizontalBias_ = 0, verticalBias_ = 0;
};

}  // namespace engine
