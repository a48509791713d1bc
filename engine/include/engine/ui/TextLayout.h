// Text measuring and layout behind the text label: the one seam between the widgets and the text
// service that shapes scripts (joining, right-to-left order, wide characters).
//
// The label hands a request (font handle, size, box width, wrapping, horizontal alignment and the
// text as coloured runs) to the installed TextShaper and gets back positioned glyphs, their lines
// and the preferred size of the whole text. The front-end installs a real shaper with
// SetTextShaper(); until then (and in headless tests) a built-in measurer gives every code point
// the same advance, so sizes are predictable.
//
// Coordinates of a layout are pixels relative to the top-left corner of the text box, x to the
// right and y DOWN (as text is read); the label turns them into its rectangle's space.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Math.h"

namespace engine::ui {

// Fonts are named handles the text service resolves ("NotoSans", "NotoSansArabic",
// "NotoSansCJK", ...); the game picks one per language. Empty means the service's default.
using FontHandle = std::string;

enum class HorizontalAlign { Left, Center, Right };

// A piece of text with one colour, after rich colour tags were resolved. UTF-8.
struct TextRun {
  std::string text;
  Color color = Color::White();
  bool operator==(const TextRun&) const = default;
};

struct TextLayoutRequest {
  FontHandle font;
  float fontSize = 14;  // pixels per em
  // Width of the box: lines are aligned inside it and, with wrap, broken to fit it.
  float boxWidth = 0;
  bool wrap = true;
  // Multiplies the font's natural line height.
  float lineSpacing = 1;
  HorizontalAlign align = HorizontalAlign::Left;
  std::span<const TextRun> runs;
};

struct PositionedGlyph {
  // Glyph index within the font for a real shaper; the code point for the built-in measurer.
  uint32_t glyph = 0;
  // Byte offset, in the runs' texts joined end to end, of the first code point it comes from.
  uint32_t cluster = 0;
  // Which run it belongs to (its colour).
  uint32_t run = 0;
  // Pen position on the baseline, from the box's top-left (y down).
  Vector2 origin;
  float advance = 0;
  // Ink box relative to the pen position (x right, y down; top is usually negative). An empty
  // box (a space) draws nothing.
  Vector2 boxMin, boxMax;
};

struct TextLine {
  uint32_t firstGlyph = 0;
  uint32_t glyphCount = 0;
  float width = 0;     // advance width of the line's visible glyphs
  float baseline = 0;  // y of the baseline from the box top
  bool rightToLeft = false;
};

struct TextLayout {
  BlockVector<PositionedGlyph> glyphs;  // in visual order, line by line
  BlockVector<TextLine> lines;
  // Widest line and total height of all lines: what the label would need to show it unwrapped
  // at boxWidth (wrapped at boxWidth when wrap is on).
  Vector2 preferredSize;
  float lineHeight = 0;
};

class TextShaper {
 public:
  virtual ~TextShaper() = default;
  // Lays the text out into `out`, replacing what it held; its vectors keep their capacity, so a
  // label that changes every frame (a score) allocates nothing once it has grown.
  virtual void LayoutInto(const TextLayoutRequest& request, TextLayout& out) = 0;
  TextLayout Layout(const TextLayoutRequest& request) {
    TextLayout layout;
    LayoutInto(request, layout);
    return layout;
  }
  // Only the preferred size; a shaper may answer it faster than a full layout.
  virtual Vector2 Measure(const TextLayoutRequest& request) {
    return Layout(request).preferredSize;
  }
};

// Installs the shaper every label uses from then on (null restores the built-in measurer).
// Labels lay themselves out again after a change.
void SetTextShaper(std::shared_ptr<TextShaper> shaper);
TextShaper& CurrentTextShaper();
// Goes up with every SetTextShaper, so cached layouts know they are stale.
uint64_t TextShaperVersion();

// The built-in measurer: each code point advances 0.5 em, a line is 1.2 em high with its
// baseline 0.9 em below the line top; wrapping breaks at spaces (a word longer than the box is
// split between code points); "\n" always breaks. Left to right only.
class FixedAdvanceShaper : public TextShaper {
 public:
  static constexpr float kAdvanceEm = 0.5f;
  static constexpr float kLineHeightEm = 1.2f;
  static constexpr float kAscentEm = 0.9f;
  void LayoutInto(const TextLayoutRequest& request, TextLayout& out) override;
};

}  // namespace engine::ui
