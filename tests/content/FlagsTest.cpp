// The flags drawn for the language list: one per language, each its own picture, with the
// colours that make it known where they are expected.
#include <gtest/gtest.h>

#include "content/Flags.h"
#include "floor/AllLanguages.h"

namespace {

using engine::Color;

// The colour at a point given in fractions of the flag from its top-left corner.
Color At(const engine::Sprite& flag, float x, float y) {
  return flag.texture->GetPixel(static_cast<int>(x * content::kFlagWidth),
                                static_cast<int>((1 - y) * content::kFlagHeight));
}

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}

TEST(Flags, EveryLanguageHasItsOwnRecognisableFlag) {
  const auto& flags = content::LanguageFlags();
  ASSERT_EQ(flags.size(), static_cast<size_t>(AllLanguages::kLanguageCount));
  for (size_t i = 0; i < flags.size(); ++i) {
    ASSERT_TRUE(flags[i].valid());
    EXPECT_EQ(flags[i].texture->width(), content::kFlagWidth);
    EXPECT_EQ(flags[i].texture->height(), content::kFlagHeight);
    for (size_t j = 0; j < i; ++j) {
      const auto a = flags[i].texture->pixels(), b = flags[j].texture->pixels();
      EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << i << " and " << j;
    }
  }
  const Color white = Color::White(), red(0.8f, 0.05f, 0.15f, 1), yellow(1, 0.8f, 0, 1);
  struct Probe {
    size_t flag;
    float x, y;
    Color color;
  } probes[] = {
      {1, 0.5f, 0.1f, white},                          // Russia: white on top
      {2, 0.1f, 0.5f, Color(0, 0.14f, 0.58f, 1)},      // France: blue at the hoist
      {2, 0.9f, 0.5f, Color(0.93f, 0.16f, 0.22f, 1)},  // ... red at the fly
      {3, 0.5f, 0.1f, Color(0, 0, 0, 1)},              // Germany: black on top
      {3, 0.5f, 0.9f, yellow},                         // ... gold below
      {4, 0.5f, 0.5f, Color(1, 0.77f, 0, 1)},          // Spain: yellow in the middle
      {7, 0.5f, 0.5f, Color(0.74f, 0, 0.18f, 1)},      // Japan: the red disc
      {7, 0.05f, 0.05f, white},                        // ... on white
      {9, 0.17f, 0.25f, yellow},                       // China: the large star
      {10, 0.5f, 0.5f, yellow},                        // Vietnam: the star in the middle
      {10, 0.05f, 0.05f, Color(0.85f, 0.15f, 0.11f, 1)},
      {0, 0.5f, 0.5f, red},                         // the Union Flag's red cross
      {0, 0.3f, 0.05f, Color(0, 0.13f, 0.41f, 1)},  // ... on blue
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(At(flags[p.flag], p.x, p.y), p.color))
        << AllLanguages::listLangShort[p.flag] << " at " << p.x << ", " << p.y;
}

}  // namespace
