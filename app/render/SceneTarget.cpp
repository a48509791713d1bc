#include "render/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "render/Shaders.h"

namespace app {

namespace {
constexpr double kFullResolutionPixels = 540.0 * 960.0;
// Below this the picture turns to mush; a window that large is better served by fewer pixels
// than by fewer frames, though.
constexpr float kSmallestScale = 0.25f;
}  // namespace

float DefaultRenderScale(int screenWidth, int screenHeight) {
  const double pixels = static_cast<double>(screenWidth) * static_cast<double>(screenHeight);
  if (pixels <= kFullResolutionPixels) return 1.0f;
  return std::max(kSmallestScale, static_cast<float>(std::sqrt(kFullResolutionPixels / pixels)));
}

int ScaledSide(int side, float scale) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

float ChosenRenderScale(int screenWidth, int screenHeight, float asked) {
  const float scale =
      asked > 0 ? std::min(asked, 1.0f) : DefaultRenderScale(screenWidth, screenHeight);
  if (ScaledSide(screenWidth, scale) == screenWidth &&
      ScaledSide(screenHeight, scale) == screenHeight)
    return 1;
  return scale;
}

bool ScreenNeedsDepth(int screenWidth, int screenHeight, float asked) {
  return ChosenRenderScale(screenWidth, screenHeight, asked) >= 1;
}

SceneTarget::~SceneTarget() {
  Free();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneTarget::Prepare(std::string& error) {
  if (!stretch_.Build(shaders::kStretchVertex, shaders::kStretchFragment, "", error)) return false;
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

void SceneTarget::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

bool SceneTarget::Bind(int width, int height) {
  if (framebuffer_ && (width != width_ || height != height_)) Free();
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
#ifdef LANERUSH_GL_ES
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
    // Stored in the window's own byte order, which Mesa's software renderer reads through its
    // fast path only. The internal format is left unsized so that Mesa takes the byte order
    // from the upload's: a sized GL_RGBA8 is stored red first whatever the upload says, and the
    // stretch then runs the general shader for every window pixel instead of the linear path's
    // filtered row copies (half of a 1080x1920 frame's work).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
    filter_ = 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      engine::Log::Warning("renderer: cannot draw the scene below the window's resolution");
      Free();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  return true;
}

void SceneTarget::StretchToScreen(int screenWidth, int screenHeight, bool smooth) {
  // A drawn rectangle rather than a framebuffer blit: the software renderer blits through a
  // slow general path, while this joins the interface's drawing that follows.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  stretch_.Use();
  stretch_.Set("uScene", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // Pixel for pixel there is nothing to filter.
  const bool oneToOne = width_ == screenWidth && height_ == screenHeight;
  const GLint filter = smooth && !oneToOne ? GL_LINEAR : GL_NEAREST;
  if (filter != filter_) {
    filter_ = filter;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace app
