/*
 * Copies the window's pixels back from OpenGL, either into a texture, which can then be written
 * out as a PNG, or into a caller's buffer. Both ways read the default framebuffer and leave it
 * bound for reading, so the frame has to be drawn before they are called.
 */
#include "render/Screenshot.h"

#include <epoxy/gl.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/image/ImageCodec.h"

namespace app {

engine::Texture ReadScreen(int width, int height) {
  engine::Texture picture(width, height, engine::PixelFormat::RGBA8);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.MutablePixels().data());
  // The screen has no use for alpha; a picture of it should not be see-through.
  auto px = picture.MutablePixels();
  // Pixels are four bytes each, so the alphas are bytes 3, 7, 11 and so on.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return picture;
}

// Unlike ReadScreen, this leaves the alpha as the framebuffer had it.
void ReadScreenInto(std::vector<uint8_t>& rgba, int width, int height) {
  // The cast comes first so that the product is worked out in size_t and not in int.
  rgba.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool SaveScreenshot(const std::string& path, int width, int height) {
  std::vector<uint8_t> png = engine::EncodePng(ReadScreen(width, height));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // An empty encoding counts as a failure, just like a failed write.
  if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()),
                                static_cast<std::streamsize>(png.size()))) {
    engine::Log::Error("screenshot: cannot write " + path);
    return false;
  }
  engine::Log::Info("screenshot: " + path + " (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
  return true;
}

}  // namespace app
