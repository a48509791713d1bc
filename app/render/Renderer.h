// The whole picture of a frame: the scene's cameras, then the widgets on top.
#pragma once

#include <cstdint>
#include <string>

#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "render/SceneRenderer.h"
#include "render/SceneTarget.h"
#include "render/UiRenderer.h"

namespace app {

struct FrameStats {
  int sceneDrawCalls = 0;
  int uiDrawCalls = 0;
  // Textures the interface sent to the driver this frame (new, changed or grown), and their size.
  int textureUploads = 0;
  int64_t uploadedBytes = 0;
  int drawCalls() const { return sceneDrawCalls + uiDrawCalls; }
};

class Renderer {
 public:
  // Room for a busy frame's draw list, so that it does not grow during a run.
  Renderer() {
    list_.views.reserve(8);
    list_.batches.reserve(256);
    list_.instances.reserve(2048);
  }
  // Compiles the shaders, uploads the meshes and runs every pipeline once; done while the
  // loading screen shows, so a run's first frames do not stall. False, with the reason, when the
  // context cannot do it.
  bool Prepare(std::string& error);
  FrameStats Draw(engine::World& world, int screenWidth, int screenHeight);

  // The share of the window's sides the scene is drawn at (the interface always gets the full
  // resolution); 0 chooses it from the window's size (see DefaultRenderScale).
  void SetRenderScale(float scale) { renderScale_ = scale; }
  // Whether the scaled scene is filtered as it is stretched (on by default) or shown in blocks of
  // pixels.
  void SetSmoothStretch(bool smooth) { smoothStretch_ = smooth; }
  // The scale the last frame was drawn at.
  float renderScale() const { return lastScale_; }

 private:
  SceneRenderer scene_;
  SceneTarget sceneTarget_;
  float renderScale_ = 0, lastScale_ = 1;
  bool smoothStretch_ = true;
  // The window's framebuffer has a depth buffer, so the scene may be drawn straight into it.
  bool screenDepth_ = true;
  // The screen and the scaled target have had their pipelines built (see SceneRenderer::WarmUp).
  bool screenWarm_ = false, targetWarm_ = false;
  UiRenderer ui_;
  engine::render::DrawList list_;
};

}  // namespace app
