// Text labels: a text in a font at a size, aligned in the label's rectangle, wrapped at its
// width or not, with rich colour tags (RichText.h) when richText is on.
//
// Layout goes through the installed text shaper (TextLayout.h). The mesh has one quad (four
// vertices, two triangles) per visible glyph, in the layout's order; glyphQuads() says which
// glyph each quad shows, so the renderer can take its picture from the text service's glyph
// atlas for (font, fontSize, glyph). Quad texture coordinates run 0..1 over the glyph's box.
// Colours: untagged text takes the label's colour; tagged text its tag's colour, with the
// label's alpha multiplied in so fading a label fades all of it.
#pragma once

#include <string>
#include <vector>

#include "engine/Blocks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Script<Text, Graphic> {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const FontHandle& font() const { return font_; }
  void SetFont(FontHandle font);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  // On: lines break to fit the width. Off: only line feeds break; lines may run past the edges.
  bool wrap() const { return wrap_; }
  void SetWrap(bool on);

  // The coloured runs the text is drawn in (after rich colour tags).
  const BlockVector<TextRun>& runs();
  // The layout for the current rectangle width.
  const TextLayout& layout();
  // Width of the widest line without wrapping; height of the text wrapped at the current width.
  float preferredWidth();
  float preferredHeight();
  Vector2 preferredSize() { return {preferredWidth(), preferredHeight()}; }

  // Glyph shown by each quad of the mesh (index into layout().glyphs).
  const BlockVector<uint32_t>& glyphQuads() const { return glyphQuads_; }

 protected:
  void BuildMesh(UiMesh& mesh, const Rect& rect) override;
  bool NeedsRebuild(const Rect& rect) override;

 private:
  TextLayoutRequest Request(float width, bool wrap);
  const TextLayout& LayoutFor(float width);
  void Touch();

  std::string text_;
  FontHandle font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool richText_ = true;
  bool wrap_ = true;

  // Caches, keyed by what they depend on.
  BlockVector<TextRun> runs_;
  Color runsColor_{};
  bool runsValid_ = false;
  TextLayout layout_;
  float layoutWidth_ = -1;
  uint64_t layoutShaper_ = 0;
  bool layoutValid_ = false;
  float preferredWidth_ = 0;
  bool preferredWidthValid_ = false;
  uint64_t preferredShaper_ = 0;
  BlockVector<uint32_t> glyphQuads_;
};

}  // namespace engine::ui
