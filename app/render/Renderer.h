// The whole picture of a frame: the scene's cameras, then the widgets on top.
#pragma once

#include <string>

#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "render/SceneRenderer.h"
#include "render/UiRenderer.h"

namespace app {

struct FrameStats {
  int sceneDrawCalls = 0;
  int uiDrawCalls = 0;
  int drawCalls() const { return sceneDrawCalls + uiDrawCalls; }
};

class Renderer {
 public:
  // Compiles the shaders, uploads the meshes and runs every pipeline once; done while the
  // loading screen shows, so a run's first frames do not stall. False, with the reason, when the
  // context cannot do it.
  bool Prepare(std::string& error);
  FrameStats Draw(engine::World& world, int screenWidth, int screenHeight);

 private:
  SceneRenderer scene_;
  UiRenderer ui_;
  engine::render::DrawList list_;
};

}  // namespace app
