// The font files of the text service: handles resolved to files, faces opened on first use (one
// FreeType face for pictures and one HarfBuzz font for shaping per file and face index), and
// the choice of a face for each character.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

struct FontFace {
  std::string handle;
  std::filesystem::path file;
  int faceIndex = 0;
  // Opened on first use.
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  bool failed = false;
  // Per em, from the font's horizontal header.
  float ascent = 0.9f, descent = 0.25f, lineGap = 0;
  int unitsPerEm = 1000;
};

class FontLibrary {
 public:
  // Faces are numbered in the order of the known handles; the packed glyph values of a layout
  // carry that number.
  static std::unique_ptr<FontLibrary> Create(const std::vector<std::filesystem::path>& folders);
  ~FontLibrary();

  // The face for a handle (empty or unknown: the default one), opened; null when none works.
  FontFace* Resolve(std::string_view handle);
  FontFace* Face(int index);
  int IndexOf(const FontFace* face) const;
  bool Has(std::string_view handle) const;
  // The face that draws `c`: `preferred` when it has the character, else the first opened face
  // that has it, else `preferred`.
  FontFace* ForCharacter(FontFace* preferred, char32_t c);
  FT_Library freetype() const { return ft_; }

 private:
  FontLibrary() = default;
  bool Open(FontFace& face);

  FT_Library ft_ = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces_;
};

}  // namespace engine::text
