// Framebuffers for cameras that draw into a texture: one per texture, made on first use, and the
// copy of the picture back into the engine's texture after the camera has drawn.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/image/Texture.h"

namespace app {

class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // Binds the framebuffer of `texture` (made or resized as needed); false when it cannot be.
  bool Bind(const engine::Texture& texture);
  // Copies what was drawn into the bound target back into `texture` (rows bottom up, as both
  // OpenGL and the engine's textures count them).
  void ReadBack(engine::Texture& texture);
  // Frees the framebuffers of textures that were not drawn into since the last call.
  void Sweep();

 private:
  struct Target {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    bool used = false;
  };
  static void Free(Target& t);
  std::unordered_map<uint64_t, Target> targets_;
};

}  // namespace app
