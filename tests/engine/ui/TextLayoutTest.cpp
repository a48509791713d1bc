/*
 * Checks text handling without a world or a canvas: tagged text becomes coloured runs, UTF-8 is
 * counted and cut, and the built-in shaper breaks and places lines. That shaper gives a code point
 * a fixed advance, so the expected widths and baselines follow from the font size by hand. The
 * last test replaces the shared shaper and must put the built-in one back, or code run later would
 * measure with the replacement.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

TEST(RichText, ColourTagsBecomeRuns) {
  const Color base = Color::White();
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Closing a tag returns to the colour around it, so C is red again and D has the base colour. In
  // #0000FF80 the last pair is alpha: 0x80 is 128.
  const Case cases[] = {
      {"", {}},
      {"plain", {{"plain", base}}},
      {"Go <color=green>NOW</color>!", {{"Go ", base}, {"NOW", {0, 1, 0, 1}}, {"!", base}}},
      {"<color=#ff0000>A<color=#0000FF80>B</color>C</color>D",
       {{"A", {1, 0, 0, 1}},
        {"B", Color::Bytes(0, 0, 255, 128)},
        {"C", {1, 0, 0, 1}},
        {"D", base}}},
      {"<color=\"red\">x</color>", {{"x", {1, 0, 0, 1}}}},
      // Unclosed: the colour runs to the end.
      {"a<color=blue>b", {{"a", base}, {"b", {0, 0, 1, 1}}}},
      // Not tags: kept as typed, merged into one run.
      {"a</color>b", {{"a</color>b", base}}},
      {"<color=puce>x</color>", {{"<color=puce>x</color>", base}}},
      {"1 < 2 <color=#12345>", {{"1 < 2 <color=#12345>", base}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, base), c.runs) << c.text;
}

TEST(Utf8, CountsAndCutsAtCodePoints) {
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a, e-acute, CJK, emoji
  EXPECT_EQ(CodePointCount(text), 4u);
  // The emoji lies above U+FFFF and needs a surrogate pair: 1 + 1 + 1 + 2 = 5.
  EXPECT_EQ(Utf16Length(text), 5u);
  EXPECT_EQ(FirstCodePoints(text, 2), "a\xC3\xA9");
  // A byte offset, not a count: the characters before the emoji take 1 + 2 + 3 bytes.
  EXPECT_EQ(LastCodePointStart(text), 6u);
  // Truncated and stray bytes count one each and never read past the end.
  EXPECT_EQ(CodePointCount("\xE4\xB8"), 2u);
  EXPECT_EQ(CodePointCount("\x80x"), 2u);
  std::string round;
  for (size_t pos = 0; pos < text.size();) AppendUtf8(round, DecodeUtf8(text, pos));
  EXPECT_EQ(round, text);
}

TEST(FixedAdvanceShaper, WrapsAtSpacesAndAligns) {
  std::vector<TextRun> runs{{"ab cd", Color::White()}, {" efgh", Color::Black()}};
  TextLayoutRequest request;
  request.fontSize = 20;  // 10 px per code point, 24 px per line
  request.boxWidth = 40;
  request.align = HorizontalAlign::Right;
  request.runs = runs;
  TextLayout layout = FixedAdvanceShaper().Layout(request);
  ASSERT_EQ(layout.lines.size(), 3u);  // "ab " / "cd " / "efgh"
  // The space at the break adds no width: 20 for two letters, not 30.
  EXPECT_FLOAT_EQ(layout.lines[0].width, 20);
  EXPECT_FLOAT_EQ(layout.lines[2].width, 40);
  EXPECT_FLOAT_EQ(layout.lines[2].baseline, 2 * 24 + 18);
  EXPECT_EQ(layout.preferredSize, Vector2(40, 72));
  const PositionedGlyph& e = layout.glyphs[layout.lines[2].firstGlyph];
  EXPECT_EQ(e.glyph, static_cast<uint32_t>('e'));
  EXPECT_EQ(e.run, 1u);
  // Clusters are byte offsets into the joined runs: five bytes of the first run and one space
  // precede the e, which is at offset 1 in its own run.
  EXPECT_EQ(e.cluster, 6u);
  EXPECT_FLOAT_EQ(e.origin.x, 0);
  EXPECT_FLOAT_EQ(layout.glyphs[0].origin.x, 20);  // right-aligned: 40 - 20

  request.wrap = false;
  request.align = HorizontalAlign::Center;
  layout = FixedAdvanceShaper().Layout(request);
  ASSERT_EQ(layout.lines.size(), 1u);
  // Ten code points make 100 px, so the centred line starts at -30 and overhangs the box on both
  // sides.
  EXPECT_FLOAT_EQ(layout.glyphs[0].origin.x, (40 - 100) / 2.0f);
}

TEST(FixedAdvanceShaper, SplitsAWordLongerThanTheBoxAndHonoursNewlines) {
  std::vector<TextRun> runs{{"abcdefg\n\nxy", Color::White()}};
  TextLayoutRequest request;
  request.fontSize = 20;
  request.boxWidth = 30;
  request.runs = runs;
  TextLayout layout = FixedAdvanceShaper().Layout(request);
  ASSERT_EQ(layout.lines.size(), 5u);  // abc / def / g / (empty) / xy
  EXPECT_EQ(layout.lines[2].glyphCount, 1u);
  EXPECT_EQ(layout.lines[3].glyphCount, 0u);
  EXPECT_FLOAT_EQ(layout.preferredSize.x, 30);
}

TEST(TextShaperSlot, InstalledShaperIsUsedUntilRemoved) {
  struct Wide : TextShaper {
    void LayoutInto(const TextLayoutRequest&, TextLayout& l) override {
      l = {};
      l.preferredSize = {123, 45};
    }
  };
  // Installing a shaper has to raise the version, so that text laid out earlier can be told to be
  // stale.
  uint64_t before = TextShaperVersion();
  SetTextShaper(std::make_shared<Wide>());
  EXPECT_GT(TextShaperVersion(), before);
  EXPECT_EQ(CurrentTextShaper().Measure({}), Vector2(123, 45));
  SetTextShaper(nullptr);
  EXPECT_NE(dynamic_cast<FixedAdvanceShaper*>(&CurrentTextShaper()), nullptr);
}

}  // namespace
}  // namespace engine::ui
