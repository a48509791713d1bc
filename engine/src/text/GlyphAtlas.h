// Glyph pictures packed into one texture, shelf by shelf from the bottom row up. Each glyph is
// rasterised once per face and pixel size.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/text/TextService.h"
#include "text/FontLibrary.h"

namespace engine::text {

class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kInitialHeight = 512;
  static constexpr int kMaxHeight = 4096;
  static constexpr int kPadding = 1;

  GlyphAtlas();

  // `pixelSize` is a whole number of pixels per em.
  GlyphImage Get(FontFace& face, int faceNumber, uint32_t glyphId, int pixelSize);
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  struct Shelf {
    int y, height, used;
  };
  bool Allocate(int w, int h, PixelRect& out);
  void Grow();
  GlyphImage Rasterise(FontFace& face, uint32_t glyphId, int pixelSize);

  std::shared_ptr<Texture> texture_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  bool full_ = false;
  // Sorted by key, with room for the glyphs of a session reserved at the start: a glyph seen
  // for the first time in play (a new digit of the score) is kept without an allocation.
  static constexpr size_t kReservedGlyphs = 1024;
  std::vector<std::pair<uint64_t, GlyphImage>> cache_;
};

}  // namespace engine::text
