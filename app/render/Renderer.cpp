#include "render/Renderer.h"

namespace app {

bool Renderer::Prepare(std::string& error) {
  if (!scene_.Prepare(error) || !ui_.Prepare(error)) return false;
  scene_.WarmUp();
  return true;
}

FrameStats Renderer::Draw(engine::World& world, int screenWidth, int screenHeight) {
  FrameStats stats;
  engine::render::ExtractDrawList(world, list_);
  stats.sceneDrawCalls = scene_.Draw(list_, screenWidth, screenHeight);
  if (list_.views.empty()) {
    // No camera: an empty screen rather than last frame's leftovers.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  stats.uiDrawCalls = ui_.Draw(world, screenWidth, screenHeight);
  return stats;
}

}  // namespace app
