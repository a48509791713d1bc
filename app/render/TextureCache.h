// Engine textures on the GPU, uploaded on first use and again whenever their version changes;
// those not drawn for a while are freed.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/Blocks.h"
#include "engine/image/Texture.h"

namespace app {

class TextureCache {
 public:
  TextureCache() { entries_.reserve(64); }
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture of `texture`, or a white one for null.
  GLuint Get(const engine::Texture* texture);
  // Called once a frame: frees textures that have not been used for a few seconds of frames.
  void EndFrame();
  // Uploads since the last EndFrame, and their bytes.
  int uploads() const { return uploads_; }
  int64_t uploadedBytes() const { return uploadedBytes_; }

 private:
  struct Entry {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    bool rgba = false;
    int64_t lastUsed = 0;
  };
  GLuint white_ = 0;
  int64_t frame_ = 0;
  int uploads_ = 0;
  int64_t uploadedBytes_ = 0;
  // Entries come from the free lists: a texture first drawn in a run takes no heap allocation.
  std::unordered_map<uint64_t, Entry, std::hash<uint64_t>, std::equal_to<uint64_t>,
                     engine::BlockAllocator<std::pair<const uint64_t, Entry>>>
      entries_;
};

}  // namespace app
