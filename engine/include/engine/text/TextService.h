// The text service: real shaping for labels, headless or in a window. Text is split into
// paragraphs at line feeds, ordered with the Unicode bidirectional algorithm (Arabic reads right
// to left inside a left-to-right line and the other way round), shaped run by run so that Arabic
// letters join and marks sit on their bases, broken into lines at spaces and between CJK
// characters, and rasterised glyph by glyph into one atlas texture that the front-end draws from.
//
// Fonts are the Noto families, found by file name under the system's font folders:
//   "NotoSans"        Latin, Cyrillic, Greek, Vietnamese (the default for an empty handle)
//   "NotoSansArabic"  Arabic
//   "NotoSansCJK"     Japanese; "NotoSansCJKkr", "NotoSansCJKsc", "NotoSansCJKtc" pick the
//                     Korean, simplified and traditional Chinese forms of the same family
// each also as "...-Bold". A character the requested font lacks is taken from the first of the
// others that has it, so a Japanese label can still show a Latin name and the other way round.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/ui/TextLayout.h"

namespace engine::text {

// Where a glyph of a layout is in the atlas and where its picture goes relative to its pen
// position (pixels, x right, y down), the same box the layout reports.
struct GlyphImage {
  PixelRect rect;  // in the atlas; empty for a glyph without ink
  Vector2 boxMin, boxMax;
};

class TextService : public ui::TextShaper {
 public:
  // Folders searched for the font files; empty: $LANERUSH_FONT_DIR, then /usr/share/fonts and
  // /usr/local/share/fonts. Null (with a log line) when not even the default font is there.
  static std::shared_ptr<TextService> Create(std::vector<std::filesystem::path> fontFolders = {});
  // Creates the service and makes every label use it; false when there are no fonts (labels then
  // keep the built-in measurer).
  static bool InstallDefault();

  ~TextService() override;

  void LayoutInto(const ui::TextLayoutRequest& request, ui::TextLayout& out) override;
  Vector2 Measure(const ui::TextLayoutRequest& request) override;

  // The picture of a glyph of a layout made at `fontSize`, rasterised on first use.
  GlyphImage Glyph(uint32_t glyph, float fontSize);
  // The atlas: white, with the glyphs' coverage in alpha; it grows (upwards, so that rectangles
  // handed out before stay valid) when it fills up.
  const std::shared_ptr<Texture>& atlas() const;

  // Whether a font handle names a font that was found.
  bool HasFont(std::string_view handle) const;
  // The characters of a UTF-8 text that the font of `handle` itself cannot draw (the fallback
  // search is not asked), in order, once each; line feeds and other controls are not counted.
  // Every character when the handle names no font that was found.
  std::u32string MissingCharacters(std::string_view handle, std::string_view utf8) const;

  struct Impl;

 private:
  explicit TextService(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
