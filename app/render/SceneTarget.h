// Where the scene's screen cameras draw when the scene renders below the window's resolution
// (or when the window has no depth buffer): a colour texture and a depth buffer at a share of
// the window's size, stretched over the window with linear filtering before the interface is
// drawn at full resolution on top.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "render/GlProgram.h"

namespace app {

// The render scale the window starts with when none is asked for: full resolution up to the
// pixel count of a 540x960 window, which llvmpipe fills at 60 frames a second on two cores, and
// the share of the window's sides that keeps that many pixels beyond it.
float DefaultRenderScale(int screenWidth, int screenHeight);

// Sizes of the scaled target for a window, at least a pixel on each side.
int ScaledSide(int side, float scale);

// The scale a window draws its scene at: the one asked for (at most 1), or with 0 the default.
// 1 when the scaled target would have the window's own size.
float ChosenRenderScale(int screenWidth, int screenHeight, float asked);

// Whether the window's own framebuffer needs a depth buffer: only when the scene is drawn
// straight into it, at full resolution.
bool ScreenNeedsDepth(int screenWidth, int screenHeight, float asked);

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Compiles the stretching shader; false, with the reason, when the context cannot.
  bool Prepare(std::string& error);

  // Makes (or resizes) the target and binds it; false when the driver cannot.
  bool Bind(int width, int height);
  GLuint framebuffer() const { return framebuffer_; }
  // Stretches what was drawn over the default framebuffer of `screenWidth` x `screenHeight`,
  // filtered (bilinear) when `smooth`, else each scene pixel as a block. Mesa's software renderer
  // fills both through its linear path, at about the same cost, as long as the bins the stretch
  // shares with the interface hold rectangles only (the interface's upright quads are).
  void StretchToScreen(int screenWidth, int screenHeight, bool smooth);

 private:
  void Free();
  GlProgram stretch_;
  GLuint emptyVao_ = 0;  // the rectangle comes from gl_VertexID alone
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  GLint filter_ = 0;  // of the colour texture, as last set
};

}  // namespace app
