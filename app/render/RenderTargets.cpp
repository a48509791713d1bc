/*
 * Gives each texture id its own framebuffer with colour and depth renderbuffers, kept between
 * passes. A pass goes Bind, draw, ReadBack; ReadBack reads whichever framebuffer is bound, so no
 * other may be bound in between. Bind marks its target as used, and Sweep frees the unmarked ones
 * and clears the marks for the next round.
 */
#include "render/RenderTargets.h"

#include <vector>

#include "engine/Log.h"

namespace app {

RenderTargets::~RenderTargets() {
  for (auto& [id, t] : targets_) Free(t);
}

void RenderTargets::Free(Target& t) {
  glDeleteFramebuffers(1, &t.framebuffer);
  glDeleteRenderbuffers(1, &t.colour);
  glDeleteRenderbuffers(1, &t.depth);
  // The zeroed framebuffer name is what makes Bind build the target anew, as after a change of
  // size.
  t = {};
}

bool RenderTargets::Bind(const engine::Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) return false;
  Target& t = targets_[texture.id()];
  if (t.framebuffer && (t.width != texture.width() || t.height != texture.height())) Free(t);
  if (!t.framebuffer) {
    t.width = texture.width();
    t.height = texture.height();
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glGenRenderbuffers(1, &t.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, t.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      engine::Log::Warning("renderer: cannot draw into a texture of this size");
      // The emptied entry stays in the map unmarked, so the next Sweep removes it unless a later
      // Bind succeeds first.
      Free(t);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  t.used = true;
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glViewport(0, 0, t.width, t.height);
  return true;
}

// Textures of other formats keep their pixels as they were.
void RenderTargets::ReadBack(engine::Texture& texture) {
  if (texture.format() != engine::PixelFormat::RGBA8 &&
      texture.format() != engine::PixelFormat::RGB8)
    return;
  // Packs rows without padding: at GL's default alignment of 4, an RGB row of 5 pixels would take
  // 16 bytes instead of 15.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLenum format = texture.format() == engine::PixelFormat::RGBA8 ? GL_RGBA : GL_RGB;
  glReadPixels(0, 0, texture.width(), texture.height(), format, GL_UNSIGNED_BYTE,
               texture.MutablePixels().data());
}

void RenderTargets::Sweep() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.used) {
      Free(it->second);
      it = targets_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace app
