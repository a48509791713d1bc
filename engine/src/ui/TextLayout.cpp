/*
 * Holds the text shaper the whole UI uses, and supplies a simple fallback that gives all
 * characters the same advance. The fallback flattens the coloured runs into one list of code
 * points, breaks that into lines and then places a glyph for each code point in a line. A version
 * number rises when a shaper is installed, so cached layouts can tell they are out of date.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

struct ShaperSlot {
  std::shared_ptr<TextShaper> installed;
  FixedAdvanceShaper fallback;
  uint64_t version = 1;
};

ShaperSlot& Slot() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static ShaperSlot slot;
  return slot;
}

struct CodePoint {
  char32_t value;
  uint32_t cluster;
  uint32_t run;
};

// `cluster` is the byte offset in all runs joined together, not in its own run: for runs "é" and
// "a" the offsets are 0 and 2, as "é" takes two bytes.
void Flatten(std::span<const TextRun> runs, std::vector<CodePoint>& out) {
  out.clear();
  uint32_t base = 0;
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const std::string& text = runs[r].text;
    for (size_t pos = 0; pos < text.size();) {
      uint32_t at = base + static_cast<uint32_t>(pos);
      out.push_back({DecodeUtf8(text, pos), at, r});
    }
    base += static_cast<uint32_t>(text.size());
  }
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

}  // namespace

// A null shaper brings back the fallback. The version goes up even if the same shaper is installed
// again.
void SetTextShaper(std::shared_ptr<TextShaper> shaper) {
  Slot().installed = std::move(shaper);
  ++Slot().version;
}

// The reference may dangle after the next SetTextShaper, which drops the slot's hold on the old
// shaper; fetch it anew for each use.
TextShaper& CurrentTextShaper() {
  ShaperSlot& slot = Slot();
  return slot.installed ? *slot.installed : static_cast<TextShaper&>(slot.fallback);
}

uint64_t TextShaperVersion() {
  return Slot().version;
}

void FixedAdvanceShaper::LayoutInto(const TextLayoutRequest& request, TextLayout& layout) {
  const float em = request.fontSize;
  const float advance = kAdvanceEm * em;
  const float lineHeight = kLineHeightEm * em * request.lineSpacing;
  const float ascent = kAscentEm * em;
  const bool wrap = request.wrap && request.boxWidth > 0;

  layout.glyphs.clear();
  layout.lines.clear();
  layout.preferredSize = {};
  layout.lineHeight = lineHeight;
  // Working lists kept from call to call (layouts never nest).
  static thread_local std::vector<CodePoint> text;
  Flatten(request.runs, text);
  // Empty text has no lines and no size; only lineHeight is filled in.
  if (text.empty()) return;

  // Breaks the text into lines of code point ranges first, then places them.
  struct Range {
    size_t begin, end;
  };
  static thread_local std::vector<Range> lines;
  lines.clear();
  size_t lineStart = 0;
  size_t lastBreak = 0;  // index just after the last space of the current line; 0 = none
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i].value;
    // The newline belongs to no line and gets no glyph. A newline at the end still adds an empty
    // last line, through the push after the loop.
    if (c == '\n') {
      lines.push_back({lineStart, i});
      lineStart = i + 1, lastBreak = 0;
      continue;
    }
    if (IsSpace(c)) {
      lastBreak = i + 1;
      continue;  // spaces hang past the edge, they never force a break
    }
    size_t used = i - lineStart;
    // used > 0 puts at least one character on a line even if the box is narrower than that, so
    // breaking always moves on. The small tolerance keeps text that fits exactly from wrapping
    // through rounding.
    if (wrap && used > 0 && (used + 1) * advance > request.boxWidth + 1e-3f) {
      // Breaks after the last space, or inside the word if the line has none. With an advance of
      // 10 and a box of 50, "hello world" is cut at index 6, giving "hello " and "world".
      size_t cut = lastBreak > lineStart ? lastBreak : i;
      lines.push_back({lineStart, cut});
      lineStart = cut, lastBreak = 0;
    }
  }
  lines.push_back({lineStart, text.size()});

  for (size_t l = 0; l < lines.size(); ++l) {
    Range r = lines[l];
    // Trailing spaces keep their glyphs but don't count in the width, so they don't shift centred
    // or right-aligned lines.
    size_t visible = r.end;
    while (visible > r.begin && IsSpace(text[visible - 1].value)) --visible;
    TextLine line;
    line.firstGlyph = static_cast<uint32_t>(layout.glyphs.size());
    line.width = static_cast<float>(visible - r.begin) * advance;
    line.baseline = static_cast<float>(l) * lineHeight + ascent;
    float x = 0;
    if (request.align == HorizontalAlign::Center) x = (request.boxWidth - line.width) * 0.5f;
    if (request.align == HorizontalAlign::Right) x = request.boxWidth - line.width;
    for (size_t i = r.begin; i < r.end; ++i) {
      PositionedGlyph g;
      g.glyph = static_cast<uint32_t>(text[i].value);
      g.cluster = text[i].cluster;
      g.run = text[i].run;
      g.origin = {x, line.baseline};
      g.advance = advance;
      // Spaces are given no box here, only an advance. Box coordinates are relative to the
      // baseline with y downwards, so the top is at -ascent.
      if (!IsSpace(text[i].value)) {
        g.boxMin = {0, -ascent};
        g.boxMax = {advance, kLineHeightEm * em - ascent};
      }
      layout.glyphs.push_back(g);
      x += advance;
    }
    line.glyphCount = static_cast<uint32_t>(layout.glyphs.size()) - line.firstGlyph;
    layout.preferredSize.x = std::max(layout.preferredSize.x, line.width);
    layout.lines.push_back(line);
  }
  layout.preferredSize.y = static_cast<float>(layout.lines.size()) * lineHeight;
}

}  // namespace engine::ui
