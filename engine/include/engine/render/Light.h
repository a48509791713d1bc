// A directional light: parallel rays along the object's forward axis. The strongest enabled one
// lights the scene; the ambient light of the render settings fills the shadowed sides.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/ListSlot.h"

namespace engine {

class Light : public Script<Light, render::Listed<Light>> {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  // The direction the light travels in, in world space.
  Vector3 direction() const;

 private:
  Color color_ = Color::White();
  float intensity_ = 1;
};

}  // namespace engine
