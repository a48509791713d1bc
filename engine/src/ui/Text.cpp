/*
 * Draws a label by turning its text into coloured runs, the runs into placed glyphs and the glyphs
 * into quads. Each stage is cached and brought up to date on request, with the runs first because
 * the layout depends on them. Setters drop the caches when a value changes; colour, width and a
 * new text shaper are noticed by comparing them with what the cache was built from.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace engine::ui {
namespace {

// Anchors count in rows of three, left to right and top to bottom: value 5 gives 5 % 3 = 2, right,
// and 5 / 3 = 1, the middle row.
HorizontalAlign Horizontal(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 1:
      return HorizontalAlign::Center;
    case 2:
      return HorizontalAlign::Right;
    default:
      return HorizontalAlign::Left;
  }
}

// 0 top, 0.5 middle, 1 bottom: the share of the free height above the text.
float VerticalShare(TextAnchor a) {
  // The integer division must come first; it turns the anchor into row 0, 1 or 2 before halving.
  return static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace

void Text::Touch() {
  runsValid_ = layoutValid_ = preferredWidthValid_ = false;
  SetVerticesDirty();
}

void Text::SetText(std::string text) {
  if (Change(text_, std::move(text))) Touch();
}

void Text::SetFont(FontHandle font) {
  if (Change(font_, std::move(font))) Touch();
}

void Text::SetFontSize(int size) {
  if (Change(fontSize_, size)) Touch();
}

void Text::SetAlignment(TextAnchor a) {
  if (Change(alignment_, a)) Touch();
}

void Text::SetLineSpacing(float s) {
  if (Change(lineSpacing_, s)) Touch();
}

void Text::SetRichText(bool on) {
  if (Change(richText_, on)) Touch();
}

void Text::SetWrap(bool on) {
  if (Change(wrap_, on)) Touch();
}

// The base colour is part of the cache key because it is written into the runs. A new one also
// drops the layout: equal neighbours merge, so the number of runs, which glyphs refer to by index,
// can change.
const BlockVector<TextRun>& Text::runs() {
  Color base = color();
  if (!runsValid_ || !(runsColor_ == base)) {
    if (richText_)
      ParseRichTextInto(text_, base, runs_);
    else
      PlainRunsInto(text_, base, runs_);
    // Tagged colours keep their own alpha times the label's, so a fading label fades whole.
    for (TextRun& r : runs_)
      if (!(r.color == base)) r.color.a *= base.a;
    runsColor_ = base;
    runsValid_ = true;
    layoutValid_ = false;
  }
  return runs_;
}

TextLayoutRequest Text::Request(float width, bool wrap) {
  TextLayoutRequest r;
  r.font = font_;
  r.fontSize = static_cast<float>(fontSize_);
  r.boxWidth = width;
  r.wrap = wrap;
  r.lineSpacing = lineSpacing_;
  r.align = Horizontal(alignment_);
  r.runs = runs();
  return r;
}

const TextLayout& Text::layout() {
  return LayoutFor(rectTransform().rect().width);
}

const TextLayout& Text::LayoutFor(float width) {
  runs();  // brings the runs up to date first; a change there invalidates the layout
  // A new shaper version invalidates the layout even if text and width are the same, as its glyphs
  // came from the earlier shaper.
  if (!layoutValid_ || width != layoutWidth_ || layoutShaper_ != TextShaperVersion()) {
    CurrentTextShaper().LayoutInto(Request(width, wrap_), layout_);
    layoutWidth_ = width;
    layoutShaper_ = TextShaperVersion();
    layoutValid_ = true;
    SetVerticesDirty();
  }
  return layout_;
}

float Text::preferredWidth() {
  runs();
  if (!preferredWidthValid_ || preferredShaper_ != TextShaperVersion()) {
    // Measured without wrapping, so the result doesn't depend on the current width and needs no
    // width in its cache check.
    preferredWidth_ = CurrentTextShaper().Measure(Request(0, false)).x;
    preferredShaper_ = TextShaperVersion();
    preferredWidthValid_ = true;
  }
  return preferredWidth_;
}

// Depends on the current width when wrapping is on, since that sets the number of lines; the width
// must be settled first.
float Text::preferredHeight() {
  return layout().preferredSize.y;
}

// Checks the same conditions as runs() and LayoutFor but rebuilds nothing.
bool Text::NeedsRebuild(const Rect& rect) {
  float width = rect.width;
  return !runsValid_ || !(runsColor_ == color()) || !layoutValid_ || width != layoutWidth_ ||
         layoutShaper_ != TextShaperVersion();
}

void Text::BuildMesh(UiMesh& mesh, const Rect& rect) {
  const TextLayout& l = LayoutFor(rect.width);
  glyphQuads_.clear();
  // In a height of 100, text 40 high and set to the middle starts 30 below the top. If the text is
  // taller than the rectangle the free height is negative, and middle text spills out equally at
  // both ends.
  float top = rect.yMax() - (rect.height - l.preferredSize.y) * VerticalShare(alignment_);
  for (uint32_t i = 0; i < l.glyphs.size(); ++i) {
    const PositionedGlyph& g = l.glyphs[i];
    // Glyphs without an area, such as spaces, get no quad; glyphQuads_ below keeps the glyph index
    // for each quad, since the two counts differ.
    if (g.boxMax.x <= g.boxMin.x || g.boxMax.y <= g.boxMin.y) continue;
    Color c = g.run < runs_.size() ? runs_[g.run].color : color();
    float x0 = rect.xMin() + g.origin.x + g.boxMin.x, x1 = rect.xMin() + g.origin.x + g.boxMax.x;
    // Layout y grows downwards from the top of the text and the mesh's y grows upwards, hence the
    // subtraction and the swap of boxMax and boxMin.
    float y0 = top - (g.origin.y + g.boxMax.y), y1 = top - (g.origin.y + g.boxMin.y);
    mesh.AddQuad({{x0, y0}, {0, 0}, c}, {{x0, y1}, {0, 1}, c}, {{x1, y1}, {1, 1}, c},
                 {{x1, y0}, {1, 0}, c});
    glyphQuads_.push_back(i);
  }
}

}  // namespace engine::ui
