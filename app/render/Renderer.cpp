#include "render/Renderer.h"

#include <algorithm>

namespace app {

bool Renderer::Prepare(std::string& error) {
  if (!scene_.Prepare(error) || !ui_.Prepare(error) || !sceneTarget_.Prepare(error)) return false;
#ifndef LANERUSH_GL_ES  // the page's canvas always asks for one
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depthBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  screenDepth_ = depthBits > 0;
#endif
  scene_.WarmUp();
  return true;
}

FrameStats Renderer::Draw(engine::World& world, int screenWidth, int screenHeight) {
  FrameStats stats;
  engine::render::ExtractDrawList(world, list_);
  float scale = ChosenRenderScale(screenWidth, screenHeight, renderScale_);
  const int sceneWidth = ScaledSide(screenWidth, scale),
            sceneHeight = ScaledSide(screenHeight, scale);
  // Without a depth buffer of the window's own, a full-resolution scene goes through the target
  // too and is copied over pixel for pixel.
  const bool viaTarget = scale < 1 || !screenDepth_;
  if (!screenWarm_ && screenDepth_) {
    scene_.WarmUpInto(0, screenWidth, screenHeight);
    screenWarm_ = true;
  }
  if (viaTarget && !targetWarm_ && sceneTarget_.Bind(sceneWidth, sceneHeight)) {
    scene_.WarmUpInto(sceneTarget_.framebuffer(), sceneWidth, sceneHeight);
    targetWarm_ = true;
  }
  if (viaTarget && !list_.views.empty() && sceneTarget_.Bind(sceneWidth, sceneHeight)) {
    stats.sceneDrawCalls =
        scene_.Draw(list_, sceneTarget_.framebuffer(), sceneWidth, sceneHeight) + 1;
    sceneTarget_.StretchToScreen(screenWidth, screenHeight, smoothStretch_);
    // The stretch goes to the driver before the interface is put together, so that a software
    // renderer fills the window meanwhile.
    glFlush();
  } else {
    scale = 1;
    stats.sceneDrawCalls = scene_.Draw(list_, 0, screenWidth, screenHeight);
  }
  lastScale_ = scale;
  if (list_.views.empty()) {
    // No camera: an empty screen rather than last frame's leftovers.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  stats.uiDrawCalls = ui_.Draw(world, screenWidth, screenHeight);
  stats.textureUploads = ui_.textures().uploads();
  stats.uploadedBytes = ui_.textures().uploadedBytes();
  return stats;
}

}  // namespace app
