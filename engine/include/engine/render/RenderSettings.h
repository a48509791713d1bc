// The look of the scene as a whole: ambient light, linear fog and the sky. One record per world,
// made on first use.
#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings : public WorldModule {
 public:
  static RenderSettings& Of(World& world);

  Color ambientLight{0.45f, 0.45f, 0.50f, 1};
  // Linear fog by distance from the camera: none before the start, full fog colour from the end.
  bool fog = false;
  Color fogColor{0.75f, 0.80f, 0.85f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  // A material with ShaderKind::Sky, drawn behind everything by cameras that clear to the sky.
  std::shared_ptr<Material> skybox;
};

}  // namespace engine
