// Lays out a label's text with real fonts: bidirectional order, shaping, line breaking and the
// placement of every glyph (see TextService.h for the whole story).
#pragma once

#include <memory>

#include "engine/ui/TextLayout.h"
#include "text/FontLibrary.h"
#include "text/GlyphAtlas.h"

namespace engine::text {

// Glyph values in a layout pack the face number (high 8 bits) with the glyph index in the face.
inline constexpr uint32_t PackGlyph(int face, uint32_t glyphId) {
  return (static_cast<uint32_t>(face) << 24) | (glyphId & 0xFFFFFF);
}
inline constexpr int GlyphFace(uint32_t packed) {
  return static_cast<int>(packed >> 24);
}
inline constexpr uint32_t GlyphId(uint32_t packed) {
  return packed & 0xFFFFFF;
}

// Whole pixels per em: glyphs are rasterised at this size and positioned with it.
int PixelSizeOf(float fontSize);

// Lays text out into `out`, replacing what it held. Its working lists (and HarfBuzz's buffer) are
// kept from one layout to the next, and `out` keeps the capacity of its vectors, so a label that
// changes every frame (a score) allocates nothing once they have grown; text without
// right-to-left characters also skips the bidirectional algorithm, which allocates inside FriBidi.
class ParagraphLayout {
 public:
  ParagraphLayout();
  ~ParagraphLayout();
  ParagraphLayout(const ParagraphLayout&) = delete;
  ParagraphLayout& operator=(const ParagraphLayout&) = delete;

  void Lay(FontLibrary& fonts, GlyphAtlas& atlas, const ui::TextLayoutRequest& request,
           ui::TextLayout& out);

  struct Scratch;

 private:
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine::text
