/*
 * Turns glyphs into white pictures with their coverage in alpha and packs them into one shared
 * texture. Get answers from a sorted cache and calls Rasterise on a miss, which renders through
 * FreeType, asks Allocate for a place and copies the pixels in. Allocate fills shelves and calls
 * Grow when the height runs out, which replaces the texture object, so a pointer taken earlier
 * keeps showing the old picture.
 */
#include "text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace engine::text {

namespace {
Texture WhiteTransparent(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
  return Texture(width, height, PixelFormat::RGBA8, std::move(pixels));
}
}  // namespace

GlyphAtlas::GlyphAtlas()
    : texture_(std::make_shared<Texture>(WhiteTransparent(kWidth, kInitialHeight))) {
  cache_.reserve(kReservedGlyphs);
}

GlyphImage GlyphAtlas::Get(FontFace& face, int faceNumber, uint32_t glyphId, int pixelSize) {
  // Face number in the top 16 bits, pixel size in the next 16 and glyph id in the low 32, so
  // different glyphs never share a key within those ranges.
  uint64_t key = (static_cast<uint64_t>(faceNumber) << 48) |
                 (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | glyphId;
  auto it = std::lower_bound(cache_.begin(), cache_.end(), key,
                             [](const auto& entry, uint64_t k) { return entry.first < k; });
  if (it != cache_.end() && it->first == key) return it->second;
  GlyphImage image = Rasterise(face, glyphId, pixelSize);
  // Rasterise leaves cache_ alone, so `it` is still the sorted place. Empty results are stored
  // too, so a glyph that failed is not tried again.
  cache_.insert(it, {key, image});
  return image;
}

GlyphImage GlyphAtlas::Rasterise(FontFace& face, uint32_t glyphId, int pixelSize) {
  GlyphImage image;
  if (FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return image;
  // Light hinting keeps shapes close to the outlines HarfBuzz measured while still snapping
  // stems to the pixel grid vertically.
  if (FT_Load_Glyph(face.ft, glyphId, FT_LOAD_TARGET_LIGHT) != 0) return image;
  if (FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return image;
  const FT_Bitmap& bm = face.ft->glyph->bitmap;
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // The box is relative to the pen with y pointing down: bitmap_top 10 and 12 rows span -10 to 2.
  image.boxMin = {static_cast<float>(face.ft->glyph->bitmap_left),
                  -static_cast<float>(face.ft->glyph->bitmap_top)};
  image.boxMax = image.boxMin + Vector2(static_cast<float>(w), static_cast<float>(h));
  // Glyphs without ink, such as spaces, take no room in the atlas.
  if (w == 0 || h == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return image;
  PixelRect rect;
  if (!Allocate(w, h, rect)) return image;
  // Taken after Allocate, because growing swaps the texture and would leave an earlier span
  // pointing at the old one.
  std::span<uint8_t> px = texture_->MutablePixels();
  for (int row = 0; row < h; ++row) {
    // FreeType's rows go top down, the texture's bottom up.
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    int ty = rect.y + (h - 1 - row);
    uint8_t* dst = px.data() + (static_cast<size_t>(ty) * kWidth + rect.x) * 4;
    for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
  }
  image.rect = rect;
  return image;
}

bool GlyphAtlas::Allocate(int w, int h, PixelRect& out) {
  if (w + kPadding > kWidth) return false;
  // A shelf may be only moderately taller than the glyph, to limit wasted rows: a glyph 12 high
  // accepts shelves from 12 to 18.
  for (Shelf& s : shelves_)
    if (h <= s.height && s.height <= h + h / 3 + 2 && s.used + w + kPadding <= kWidth) {
      out = {s.used, s.y, w, h};
      s.used += w + kPadding;
      return true;
    }
  // A tall glyph can need several doublings before it fits.
  while (nextShelfY_ + h + kPadding > texture_->height()) {
    if (texture_->height() >= kMaxHeight) {
      if (!full_) Log::Warning("text: the glyph atlas is full; new glyphs are left out");
      full_ = true;
      return false;
    }
    Grow();
  }
  shelves_.push_back({nextShelfY_, h, w + kPadding});
  out = {0, nextShelfY_, w, h};
  nextShelfY_ += h + kPadding;
  return true;
}

void GlyphAtlas::Grow() {
  int oldHeight = texture_->height();
  auto grown = std::make_shared<Texture>(WhiteTransparent(kWidth, oldHeight * 2));
  // Rows count from the bottom, so the old picture keeps its place at the bottom of the new one.
  std::span<const uint8_t> from = texture_->pixels();
  // Both textures have the same width, so one copy keeps every row in place and the rects already
  // handed out stay valid.
  std::memcpy(grown->MutablePixels().data(), from.data(), from.size());
  texture_ = std::move(grown);
}

}  // namespace engine::text
