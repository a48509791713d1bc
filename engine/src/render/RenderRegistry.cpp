/*
 * Finds a world's render registry and render settings, adding either module on first request, so
 * callers always get a reference.
 */
#include "render/RenderRegistry.h"

#include "engine/render/RenderSettings.h"

namespace engine {

namespace render {
Registry& Registry::Of(World& world) {
  if (Registry* r = world.GetModule<Registry>()) return *r;
  return world.AddModule<Registry>();
}
}  // namespace render

RenderSettings& RenderSettings::Of(World& world) {
  if (RenderSettings* s = world.GetModule<RenderSettings>()) return *s;
  return world.AddModule<RenderSettings>();
}

}  // namespace engine
