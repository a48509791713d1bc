/*
 * Lays out short texts in several scripts with the installed Noto fonts and checks glyph order,
 * line breaks, sizes and atlas pixels. Lay turns a string into a request with one run and returns
 * the layout. Clusters are byte offsets into the UTF-8 text and tie glyphs back to characters, so
 * order can be tested without knowing glyph numbers. The colour test builds its own request
 * because it needs two runs.
 */
#include "engine/text/TextService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::text::TextService;
using engine::ui::TextLayout;
using engine::ui::TextLayoutRequest;
using engine::ui::TextRun;

class TextServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service_ = TextService::Create();
    // A skip in SetUp keeps the test body from running, so the tests can use service_ without a
    // check of their own.
    if (!service_) GTEST_SKIP() << "the Noto fonts are not installed";
  }

  TextLayout Lay(const std::string& text, std::string font = "", float boxWidth = 0,
                 engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Left) {
    runs_ = {TextRun{text}};
    TextLayoutRequest r;
    r.font = std::move(font);
    r.fontSize = 24;
    r.boxWidth = boxWidth;
    // A box width of 0, the default, means no wrapping, so the text breaks at line feeds alone.
    r.wrap = boxWidth > 0;
    r.align = align;
    r.runs = runs_;
    return service_->Layout(r);
  }

  static std::vector<uint32_t> Clusters(const TextLayout& l) {
    std::vector<uint32_t> c;
    for (const auto& g : l.glyphs) c.push_back(g.cluster);
    return c;
  }

  std::shared_ptr<TextService> service_;
  std::vector<TextRun> runs_;
};

TEST_F(TextServiceTest, ArabicReadsRightToLeftAndJoins) {
  // "salam": four letters that all join.
  TextLayout l = Lay("سلام", "NotoSansArabic");
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_TRUE(l.lines[0].rightToLeft);
  std::vector<uint32_t> c = Clusters(l);
  ASSERT_FALSE(c.empty());
  // Visual order left to right is the reverse of the reading order.
  EXPECT_TRUE(std::is_sorted(c.rbegin(), c.rend()));
  // The first letter, at byte 0, stands rightmost and so comes last. With two bytes a letter the
  // offsets fall from 6 to 0.
  EXPECT_EQ(c.back(), 0u);

  // A joined letter is drawn with another glyph than the same letter standing alone.
  TextLayout alone = Lay("س", "NotoSansArabic");
  ASSERT_EQ(alone.glyphs.size(), 1u);
  // The last glyph in visual order is the word's first letter, the same one that is laid out alone
  // above.
  EXPECT_NE(l.glyphs.back().glyph, alone.glyphs[0].glyph);
}

TEST_F(TextServiceTest, ArabicInsideLatinKeepsTheLineLeftToRight) {
  const std::string text = "go سلام now";
  TextLayout l = Lay(text);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_FALSE(l.lines[0].rightToLeft);
  std::vector<uint32_t> c = Clusters(l);
  // "go " first and " now" last in reading order; the Arabic word in between runs backwards.
  EXPECT_EQ(c.front(), 0u);
  EXPECT_EQ(c.back(), static_cast<uint32_t>(text.size() - 1));
  // "go " takes bytes 0 to 2 and the four Arabic letters take 3 to 10, so " now" starts at 11 and
  // the text ends with byte 14.
  size_t arabicStart = 3, arabicEnd = text.find(" now");
  std::vector<uint32_t> middle;
  for (uint32_t v : c)
    if (v >= arabicStart && v < arabicEnd) middle.push_back(v);
  // Letters may merge into one glyph, so four are not demanded; with fewer than two the order
  // check would prove nothing.
  ASSERT_GE(middle.size(), 2u);
  EXPECT_TRUE(std::is_sorted(middle.rbegin(), middle.rend()));
  // The slack of 12 is half the font size Lay uses and leaves room for glyphs drawn a little left
  // of their place.
  for (size_t i = 1; i < l.glyphs.size(); ++i)
    EXPECT_GE(l.glyphs[i].origin.x, l.glyphs[i - 1].origin.x - 12) << "visual order, left to right";
}

TEST_F(TextServiceTest, EveryScriptOfTheGameFindsItsGlyphs) {
  const char* samples[] = {"Coins", "Монеты", "Tiếng Việt", "العملات", "コイン", "동전", "金币"};
  for (const char* s : samples) {
    TextLayout l = Lay(s);
    ASSERT_FALSE(l.glyphs.empty()) << s;
    // Glyph index 0 is a font's picture for a character it lacks. The mask drops the bits above
    // the low 24, which could otherwise hide it.
    for (const auto& g : l.glyphs) EXPECT_NE(g.glyph & 0xFFFFFF, 0u) << "missing glyph in " << s;
    EXPECT_GT(l.preferredSize.x, 0) << s;
  }
}

TEST_F(TextServiceTest, MissingCharactersNamesWhatAFaceItselfCannotDraw) {
  EXPECT_EQ(service_->MissingCharacters("NotoSansArabic", "سلام 12"), U"");
  EXPECT_EQ(service_->MissingCharacters("NotoSansArabic", "سAلBA\n中"), U"AB中")
      << "each once, in order; the line feed is not a character to draw";
  EXPECT_EQ(service_->MissingCharacters("NotoSans", "Tiếng Việt Русский"), U"");
  EXPECT_EQ(service_->MissingCharacters("NotoSansCJKkr", "한국어"), U"");
  // A font that is not found can draw nothing, so the whole text comes back.
  EXPECT_EQ(service_->MissingCharacters("NoSuchFont", "ab"), U"ab");
}

TEST_F(TextServiceTest, JapaneseWrapsBetweenCharactersAndLatinAtSpaces) {
  TextLayout one = Lay("こんにちは世界", "NotoSansCJK");
  ASSERT_EQ(one.lines.size(), 1u);
  // The text has no spaces, so at 60 % of its natural width it can break only between characters.
  TextLayout wrapped = Lay("こんにちは世界", "NotoSansCJK", one.preferredSize.x * 0.6f);
  EXPECT_GE(wrapped.lines.size(), 2u);
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, one.preferredSize.x * 0.6f + 0.5f);

  // One unit less than the text needs forces the last word down. The inner call finishes first, so
  // the runs_ it leaves behind are replaced before the outer layout.
  TextLayout words = Lay("hello world", "", Lay("hello world").preferredSize.x - 1);
  ASSERT_EQ(words.lines.size(), 2u);
  // "hello " is six bytes long, which puts the w at offset 6.
  EXPECT_EQ(words.glyphs[words.lines[1].firstGlyph].cluster, 6u) << "the second line is 'world'";
  EXPECT_FLOAT_EQ(words.lines[0].width, Lay("hello").preferredSize.x) << "the space hangs";
}

TEST_F(TextServiceTest, AlignmentAndLineFeeds) {
  TextLayout right = Lay("abc", "", 200, engine::ui::HorizontalAlign::Right);
  ASSERT_EQ(right.lines.size(), 1u);
  const auto& last = right.glyphs.back();
  // The right edge of the text is the last glyph's origin plus its advance, and it should meet the
  // box width of 200.
  EXPECT_NEAR(last.origin.x + last.advance, 200, 1.0f);

  TextLayout two = Lay("a\nb");
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_NEAR(two.lines[1].baseline - two.lines[0].baseline, two.lineHeight, 1e-3f);
  EXPECT_NEAR(two.preferredSize.y, 2 * two.lineHeight, 1e-3f);
}

TEST_F(TextServiceTest, ColourRunsFollowTheCharacters) {
  runs_ = {TextRun{"ab", engine::Color(1, 0, 0)}, TextRun{"cd", engine::Color(0, 1, 0)}};
  TextLayoutRequest r;
  r.fontSize = 20;
  r.runs = runs_;
  TextLayout l = service_->Layout(r);
  ASSERT_EQ(l.glyphs.size(), 4u);
  EXPECT_EQ(l.glyphs[1].run, 0u);
  EXPECT_EQ(l.glyphs[2].run, 1u);
  // Offsets run on across the runs: the c is the first character of its own run but byte 2 of the
  // whole text.
  EXPECT_EQ(l.glyphs[2].cluster, 2u);
}

TEST_F(TextServiceTest, GlyphPicturesLandInTheAtlas) {
  TextLayout l = Lay("A");
  ASSERT_EQ(l.glyphs.size(), 1u);
  // The size must be the 24 that Lay uses, or the two boxes compared below would differ.
  engine::text::GlyphImage img = service_->Glyph(l.glyphs[0].glyph, 24);
  ASSERT_GT(img.rect.width, 0);
  ASSERT_GT(img.rect.height, 0);
  EXPECT_EQ(img.boxMin, l.glyphs[0].boxMin);
  EXPECT_LT(img.boxMin.y, 0) << "ink above the baseline";
  const engine::Texture& atlas = *service_->atlas();
  // Sums the alpha over the glyph's rectangle. A pixel adds at most 1, so more than 5 takes at
  // least six inked pixels.
  float coverage = 0;
  for (const engine::Color& c :
       atlas.GetPixels(img.rect.x, img.rect.y, img.rect.width, img.rect.height))
    coverage += c.a;
  EXPECT_GT(coverage, 5.0f);
  EXPECT_EQ(service_->Glyph(l.glyphs[0].glyph, 24).rect, img.rect) << "rasterised once";
}

}  // namespace
