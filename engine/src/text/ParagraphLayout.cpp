#include "text/ParagraphLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace engine::text {

namespace {

struct CodePoint {
  char32_t value;
  uint32_t byteOffset;  // in the runs' texts joined end to end
  uint32_t run;
};

// One shaped glyph, kept in logical order (the order of the characters) until a line is placed.
struct Shaped {
  int face;
  uint32_t glyphId;
  uint32_t cp;  // index of its first character in the paragraph
  float advance, xOffset, yOffset;
  FriBidiLevel level;
  bool hanging = false;  // a space at the end of its line: drawn nowhere, measured as nothing
};

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0;
}

// Scripts written without spaces between words: a line may break between any two of their
// characters.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing marks and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kList[] =
      U"、。，．：；？！）」』】〕〉》ー・…ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.!?;:)]}";
  return std::find(std::begin(kList), std::end(kList) - 1, c) != std::end(kList) - 1;
}
bool NoBreakAfter(char32_t c) {
  static constexpr char32_t kList[] = U"（「『【〔〈《([{";
  return std::find(std::begin(kList), std::end(kList) - 1, c) != std::end(kList) - 1;
}

// A line may end after character i (and start at i + 1).
bool CanBreakAfter(const std::vector<char32_t>& text, size_t i) {
  if (i + 1 >= text.size()) return true;
  char32_t a = text[i], b = text[i + 1];
  if (IsSpace(b)) return false;  // the spaces stay with the line they end
  if (IsSpace(a)) return true;
  if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
  return BreaksAnywhere(a) || BreaksAnywhere(b);
}

bool IsMarkOrJoiner(hb_unicode_funcs_t* uf, char32_t c) {
  if (c == 0x200C || c == 0x200D) return true;
  auto cat = hb_unicode_general_category(uf, c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Characters of these types need the bidirectional algorithm; text without any is laid out left
// to right at level 0, as the algorithm would lay it in a left-to-right paragraph.
bool NeedsBidi(FriBidiCharType t) {
  return FRIBIDI_IS_RTL(t) || FRIBIDI_IS_ARABIC(t) ||
         FRIBIDI_IS_EXPLICIT_OR_ISOLATE_OR_BN_OR_NSM(t);
}

}  // namespace

struct ParagraphLayout::Scratch {
  std::vector<CodePoint> all;
  std::vector<char32_t> text;
  std::vector<Shaped> line;
  std::vector<float> pens;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<FontFace*> faces;
  std::vector<hb_script_t> scripts;
  std::vector<Shaped> glyphs;
  hb_buffer_t* buffer = hb_buffer_create();
  ~Scratch() { hb_buffer_destroy(buffer); }
};

namespace {

class Paragraph {
 public:
  Paragraph(FontLibrary& fonts, FontFace* primary, int pixelSize, ParagraphLayout::Scratch& s)
      : fonts_(fonts), primary_(primary), em_(pixelSize), s_(s) {}

  // Shapes the scratch's text into glyphs in logical order, with their bidi levels.
  void Shape(bool& rightToLeft) {
    const std::vector<char32_t>& text = s_.text;
    std::vector<FriBidiLevel>& levels = s_.levels;
    size_t n = text.size();
    s_.glyphs.clear();
    levels.assign(n, 0);
    rightToLeft = false;
    baseLevel_ = 0;
    if (n == 0) return;
    s_.types.resize(n);
    const auto* str = reinterpret_cast<const FriBidiChar*>(text.data());
    fribidi_get_bidi_types(str, static_cast<FriBidiStrIndex>(n), s_.types.data());
    if (std::any_of(s_.types.begin(), s_.types.end(), NeedsBidi)) {
      s_.brackets.resize(n);
      fribidi_get_bracket_types(str, static_cast<FriBidiStrIndex>(n), s_.types.data(),
                                s_.brackets.data());
      FriBidiParType base = FRIBIDI_PAR_ON;
      if (fribidi_get_par_embedding_levels_ex(s_.types.data(), s_.brackets.data(),
                                              static_cast<FriBidiStrIndex>(n), &base,
                                              levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);
      rightToLeft = FRIBIDI_IS_RTL(base);
      baseLevel_ = rightToLeft ? 1 : 0;
    }
    // Trailing spaces take the paragraph's level (they hang at the end of the line).
    for (size_t i = n; i > 0 && IsSpace(text[i - 1]); --i) levels[i - 1] = baseLevel_;

    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    std::vector<FontFace*>& faces = s_.faces;
    std::vector<hb_script_t>& scripts = s_.scripts;
    faces.resize(n);
    scripts.resize(n);
    for (size_t i = 0; i < n; ++i) {
      char32_t c = text[i];
      FontFace* prev = i > 0 ? faces[i - 1] : nullptr;
      bool sticky = IsSpace(c) || IsMarkOrJoiner(uf, c);
      faces[i] = sticky && prev && FT_Get_Char_Index(prev->ft, c)
                     ? prev
                     : fonts_.ForCharacter(primary_, c);
      hb_script_t sc = hb_unicode_script(uf, c);
      scripts[i] =
          (sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_INHERITED) && i > 0 ? scripts[i - 1] : sc;
    }
    // Characters of no script at the start take the first real script after them.
    for (size_t i = n; i-- > 1;)
      if (scripts[i - 1] == HB_SCRIPT_COMMON || scripts[i - 1] == HB_SCRIPT_INHERITED)
        scripts[i - 1] = scripts[i];

    for (size_t start = 0; start < n;) {
      size_t end = start + 1;
      while (end < n && levels[end] == levels[start] && faces[end] == faces[start] &&
             scripts[end] == scripts[start])
        ++end;
      ShapeItem(start, end, faces[start], scripts[start], levels[start]);
      start = end;
    }
  }

  const std::vector<Shaped>& glyphs() const { return s_.glyphs; }
  FriBidiLevel baseLevel() const { return baseLevel_; }

 private:
  void ShapeItem(size_t start, size_t end, FontFace* face, hb_script_t script, FriBidiLevel level) {
    hb_buffer_t* buf = s_.buffer;
    const std::vector<char32_t>& text = s_.text;
    hb_buffer_clear_contents(buf);
    // The whole paragraph goes in as context, so letters join across item boundaries.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start),
                        static_cast<int>(end - start));
    bool rtl = level & 1;
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, script);
    hb_buffer_set_language(buf, hb_language_get_default());
    hb_font_set_scale(face->hb, em_ * 64, em_ * 64);
    hb_shape(face->hb, buf, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    int faceNumber = fonts_.IndexOf(face);
    std::vector<Shaped>& glyphs = s_.glyphs;
    size_t first = glyphs.size();
    for (unsigned i = 0; i < count; ++i)
      glyphs.push_back({faceNumber, info[i].codepoint, info[i].cluster,
                        static_cast<float>(pos[i].x_advance) / 64.0f,
                        static_cast<float>(pos[i].x_offset) / 64.0f,
                        static_cast<float>(pos[i].y_offset) / 64.0f, level});
    // HarfBuzz gives right-to-left runs in visual order; line breaking wants logical order.
    if (rtl) std::reverse(glyphs.begin() + static_cast<ptrdiff_t>(first), glyphs.end());
  }

  FontLibrary& fonts_;
  FontFace* primary_;
  int em_;
  ParagraphLayout::Scratch& s_;
  FriBidiLevel baseLevel_ = 0;
};

// Reorders a line's glyphs from logical to visual order (rule L2 of the bidi algorithm).
void ReorderLine(std::vector<Shaped>& line) {
  if (line.empty()) return;
  // Levels are small signed bytes; count in int so that "no odd level yet" is above them all.
  int highest = 0, lowestOdd = 255;
  for (const Shaped& g : line) {
    highest = std::max(highest, static_cast<int>(g.level));
    if (g.level & 1) lowestOdd = std::min(lowestOdd, static_cast<int>(g.level));
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level)
    for (size_t i = 0; i < line.size();) {
      if (line[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < line.size() && line[j].level >= level) ++j;
      std::reverse(line.begin() + static_cast<ptrdiff_t>(i),
                   line.begin() + static_cast<ptrdiff_t>(j));
      i = j;
    }
}

}  // namespace

int PixelSizeOf(float fontSize) {
  return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
}

ParagraphLayout::ParagraphLayout() : scratch_(std::make_unique<Scratch>()) {}
ParagraphLayout::~ParagraphLayout() = default;

void ParagraphLayout::Lay(FontLibrary& fonts, GlyphAtlas& atlas,
                          const ui::TextLayoutRequest& request, ui::TextLayout& layout) {
  Scratch& s = *scratch_;
  layout.glyphs.clear();
  layout.lines.clear();
  layout.preferredSize = {};
  layout.lineHeight = 0;
  FontFace* primary = fonts.Resolve(request.font);
  if (!primary) return;
  const int px = PixelSizeOf(request.fontSize);
  const float em = static_cast<float>(px);
  const float lineHeight =
      (primary->ascent + primary->descent + primary->lineGap) * em * request.lineSpacing;
  const float ascent = primary->ascent * em;
  const bool wrap = request.wrap && request.boxWidth > 0;
  layout.lineHeight = lineHeight;

  std::vector<CodePoint>& all = s.all;
  all.clear();
  uint32_t base = 0;
  for (uint32_t r = 0; r < request.runs.size(); ++r) {
    const std::string& s = request.runs[r].text;
    for (size_t pos = 0; pos < s.size();) {
      uint32_t at = base + static_cast<uint32_t>(pos);
      all.push_back({ui::DecodeUtf8(s, pos), at, r});
    }
    base += static_cast<uint32_t>(s.size());
  }
  if (all.empty()) return;

  Paragraph paragraph(fonts, primary, px, s);
  std::vector<char32_t>& text = s.text;
  std::vector<Shaped>& line = s.line;
  std::vector<float>& pens = s.pens;
  int lineIndex = 0;

  auto placeLine = [&](std::vector<Shaped>& glyphs, size_t cpBase, bool rtl) {
    ReorderLine(glyphs);
    ui::TextLine tl;
    tl.firstGlyph = static_cast<uint32_t>(layout.glyphs.size());
    tl.baseline = static_cast<float>(lineIndex) * lineHeight + ascent;
    tl.rightToLeft = rtl;
    // Pen positions first; the visible part (without hanging spaces) decides width and alignment.
    float x = 0, visibleMin = 0, visibleMax = 0;
    bool anyVisible = false;
    pens.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
      pens[i] = x;
      if (!glyphs[i].hanging) {
        visibleMin = anyVisible ? std::min(visibleMin, x) : x;
        visibleMax = std::max(visibleMax, x + glyphs[i].advance);
        anyVisible = true;
      }
      x += glyphs[i].advance;
    }
    tl.width = anyVisible ? visibleMax - visibleMin : 0;
    float shift = -visibleMin;
    if (request.align == ui::HorizontalAlign::Center) shift += (request.boxWidth - tl.width) * 0.5f;
    if (request.align == ui::HorizontalAlign::Right) shift += request.boxWidth - tl.width;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const Shaped& g = glyphs[i];
      const CodePoint& cp = all[cpBase + g.cp];
      ui::PositionedGlyph pg;
      pg.glyph = PackGlyph(g.face, g.glyphId);
      pg.cluster = cp.byteOffset;
      pg.run = cp.run;
      pg.origin = {std::round(pens[i] + shift + g.xOffset), tl.baseline - g.yOffset};
      pg.advance = g.advance;
      if (FontFace* face = fonts.Face(g.face)) {
        GlyphImage img = atlas.Get(*face, g.face, g.glyphId, px);
        pg.boxMin = img.boxMin;
        pg.boxMax = img.boxMax;
      }
      layout.glyphs.push_back(pg);
    }
    tl.glyphCount = static_cast<uint32_t>(layout.glyphs.size()) - tl.firstGlyph;
    layout.preferredSize.x = std::max(layout.preferredSize.x, tl.width);
    layout.lines.push_back(tl);
    ++lineIndex;
  };

  for (size_t start = 0; start <= all.size();) {
    size_t end = start;
    while (end < all.size() && all[end].value != '\n') ++end;
    text.clear();
    for (size_t i = start; i < end; ++i) text.push_back(all[i].value == '\t' ? U' ' : all[i].value);
    bool rtl = false;
    paragraph.Shape(rtl);
    const std::vector<Shaped>& glyphs = paragraph.glyphs();

    // Greedy breaking over the logical glyph order; a line ends at the last break opportunity
    // that fits, or mid-word when a single word is wider than the box.
    size_t lineStart = 0;
    while (lineStart < glyphs.size() || (lineStart == 0 && glyphs.empty())) {
      size_t i = lineStart, lastBreak = lineStart;
      float width = 0;
      for (; i < glyphs.size(); ++i) {
        char32_t c = text[glyphs[i].cp];
        bool space = IsSpace(c);
        if (wrap && !space && i > lineStart && width + glyphs[i].advance > request.boxWidth + 1e-3f)
          break;
        width += glyphs[i].advance;
        bool clusterEnds = i + 1 >= glyphs.size() || glyphs[i + 1].cp != glyphs[i].cp;
        if (clusterEnds && CanBreakAfter(text, glyphs[i].cp)) lastBreak = i + 1;
      }
      size_t cut = i;
      if (i < glyphs.size() && lastBreak > lineStart) cut = lastBreak;
      // Never split a cluster (a ligature, a base and its marks).
      while (cut < glyphs.size() && cut > lineStart + 1 && glyphs[cut].cp == glyphs[cut - 1].cp)
        --cut;
      line.assign(glyphs.begin() + static_cast<ptrdiff_t>(lineStart),
                  glyphs.begin() + static_cast<ptrdiff_t>(cut));
      // Trailing spaces hang at the end of the line in the paragraph's direction.
      for (size_t k = line.size(); k > 0 && IsSpace(text[line[k - 1].cp]); --k) {
        line[k - 1].level = paragraph.baseLevel();
        line[k - 1].hanging = true;
      }
      placeLine(line, start, rtl);
      if (glyphs.empty()) break;
      lineStart = cut;
    }
    start = end + 1;
    if (end == all.size()) break;
  }
  layout.preferredSize.y = static_cast<float>(layout.lines.size()) * lineHeight;
}

}  // namespace engine::text
