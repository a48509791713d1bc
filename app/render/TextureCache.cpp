/*
 * Keeps a driver copy of each engine texture asked for, found by the texture's id and refreshed
 * when its version changes. Get stamps an entry with the current frame, and EndFrame moves the
 * frame on and drops the entries left unused for too long.
 */
#include "render/TextureCache.h"

namespace app {

namespace {
// An entry last used in frame 10 goes when the count reaches 311.
constexpr int64_t kFramesKept = 300;

// Acts on the texture bound at the moment. The default minifying filter expects mipmaps, which are
// not made here.
void Configure() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

// Needs the GL context still current; deleting the name 0 is ignored, so an unmade white texture
// does no harm.
TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
  glDeleteTextures(1, &white_);
}

// An unchanged texture is returned without being bound, so the caller has to bind the result
// itself. A null or empty one gives a white pixel, which leaves a tint unchanged.
GLuint TextureCache::Get(const engine::Texture* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) {
    if (!white_) {
      const uint8_t px[4] = {255, 255, 255, 255};
      glGenTextures(1, &white_);
      glBindTexture(GL_TEXTURE_2D, white_);
      Configure();
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    return white_;
  }
  Entry& e = entries_[texture->id()];
  e.lastUsed = frame_;
  if (e.id && e.version == texture->version()) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // RGB rows need not be multiples of four bytes: 5 pixels take 15, and the default alignment
  // would read 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rgba = texture->format() == engine::PixelFormat::RGBA8;
  const GLenum format = rgba ? GL_RGBA : GL_RGB;
  // New storage is made only when size or format differs; otherwise the pixels are replaced in
  // place.
  if (e.width != texture->width() || e.height != texture->height() || e.rgba != rgba) {
    Configure();
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, texture->width(), texture->height(),
                 0, format, GL_UNSIGNED_BYTE, texture->pixels().data());
    e.width = texture->width();
    e.height = texture->height();
    e.rgba = rgba;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, format, GL_UNSIGNED_BYTE,
                    texture->pixels().data());
  }
  e.version = texture->version();
  ++uploads_;
  uploadedBytes_ += static_cast<int64_t>(texture->pixels().size());
  return e.id;
}

// The upload counters restart here, so a frame's figures have to be read before this call.
void TextureCache::EndFrame() {
  ++frame_;
  uploads_ = 0;
  uploadedBytes_ = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kFramesKept) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
