#include "Flags.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "floor/AllLanguages.h"

namespace content {

namespace {

using engine::Color;

// A flag as a colour for each point; x runs 0..3 left to right and y 0..2 top to bottom.
using Paint = std::function<Color(float x, float y)>;

constexpr Color Rgb(int r, int g, int b) {
  return Color::Bytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(206, 17, 38);
constexpr Color kYellow = Rgb(255, 205, 0);

Color Bands(float t, std::initializer_list<Color> bands) {
  const int n = static_cast<int>(bands.size());
  const int i = std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
  return *(bands.begin() + i);
}

// Whether (x, y) lies in a five-pointed star, point up, of outer radius r about (cx, cy).
bool InStar(float x, float y, float cx, float cy, float r) {
  std::array<float, 20> v{};
  for (int i = 0; i < 10; ++i) {
    const float radius = i % 2 == 0 ? r : r * 0.382f;
    const float a =
        -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    v[2 * i] = cx + radius * std::cos(a);
    v[2 * i + 1] = cy + radius * std::sin(a);
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

float Distance(float x, float y, float cx, float cy) {
  return std::hypot(x - cx, y - cy);
}

Color UnitedKingdom(float x, float y) {
  // Distances to the two diagonals, in flag units.
  const float norm = std::sqrt(13.0f);
  const float d1 = std::fabs(2 * x - 3 * y) / norm, d2 = std::fabs(2 * x - 3 * (2 - y)) / norm;
  const float cross = std::min(std::fabs(x - 1.5f), std::fabs(y - 1.0f));
  if (cross < 0.13f) return kRed;
  if (cross < 0.27f) return kWhite;
  const float diagonal = std::min(d1, d2);
  if (diagonal < 0.07f) return kRed;
  if (diagonal < 0.2f) return kWhite;
  return Rgb(1, 33, 105);
}

Color Portugal(float x, float y) {
  const float r = Distance(x, y, 1.2f, 1.0f);
  if (r < 0.22f) return std::fabs(x - 1.2f) < 0.1f && std::fabs(y - 1.0f) < 0.12f ? kWhite : kRed;
  if (r < 0.38f) return kYellow;
  return x < 1.2f ? Rgb(0, 102, 0) : Rgb(255, 0, 0);
}

Color SaudiArabia(float x, float y) {
  // A line of script over a sword, white on green.
  const float wave = 0.72f + 0.07f * std::sin(x * 14.0f);
  const bool script = x > 0.6f && x < 2.4f && std::fabs(y - wave) < 0.06f;
  const bool strokes =
      x > 0.6f && x < 2.4f && std::fmod(x * 5.0f, 1.0f) < 0.18f && y > 0.5f && y < wave;
  const bool blade = x > 0.75f && x < 2.3f && std::fabs(y - 1.3f) < 0.035f;
  const bool hilt = x > 2.05f && x < 2.12f && std::fabs(y - 1.3f) < 0.1f;
  if (script || strokes || blade || hilt) return kWhite;
  return Rgb(0, 106, 78);
}

Color Korea(float x, float y) {
  const Color black = Rgb(0, 0, 0), red = Rgb(205, 46, 58), blue = Rgb(0, 71, 160);
  // The circle's axis runs along the flag's diagonal; a is along it, b across it.
  const float dx = x - 1.5f, dy = y - 1.0f;
  const float len = std::sqrt(13.0f);
  const float ax = 3 / len, ay = 2 / len;
  const float a = dx * ax + dy * ay, b = -dx * ay + dy * ax;
  const float r = 0.5f;
  if (a * a + b * b < r * r) {
    if (Distance(a, b, -r / 2, 0) < r / 2) return red;
    if (Distance(a, b, r / 2, 0) < r / 2) return blue;
    return b < 0 ? red : blue;
  }
  // The four trigrams, three bars each, on the diagonals beyond the circle.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const float ux = sx * ax, uy = sy * ay;  // outward along this corner's diagonal
      const float along = dx * ux + dy * uy, across = dx * -uy + dy * ux;
      if (std::fabs(across) < 0.25f && along > 0.68f && along < 0.92f &&
          std::fmod(along - 0.68f, 0.09f) < 0.06f)
        return black;
    }
  return kWhite;
}

Color China(float x, float y) {
  if (InStar(x, y, 0.5f, 0.5f, 0.3f)) return kYellow;
  const std::array<std::pair<float, float>, 4> small = {
      {{1.0f, 0.2f}, {1.2f, 0.4f}, {1.2f, 0.7f}, {1.0f, 0.9f}}};
  for (auto [cx, cy] : small)
    if (InStar(x, y, cx, cy, 0.1f)) return kYellow;
  return Rgb(238, 28, 37);
}

const std::array<Paint, AllLanguages::kLanguageCount> kPaints = {
    UnitedKingdom,
    [](float, float y) {
      return Bands(y / 2, {kWhite, Rgb(0, 57, 166), Rgb(213, 43, 30)});
    },
    [](float x, float) {
      return Bands(x / 3, {Rgb(0, 35, 149), kWhite, Rgb(237, 41, 57)});
    },
    [](float, float y) {
      return Bands(y / 2, {Rgb(0, 0, 0), Rgb(221, 0, 0), kYellow});
    },
    [](float, float y) { return y < 0.5f || y >= 1.5f ? Rgb(198, 11, 30) : Rgb(255, 196, 0); },
    Portugal,
    SaudiArabia,
    [](float x, float y) { return Distance(x, y, 1.5f, 1.0f) < 0.6f ? Rgb(188, 0, 45) : kWhite; },
    Korea,
    China,
    [](float x, float y) { return InStar(x, y, 1.5f, 1.05f, 0.6f) ? kYellow : Rgb(218, 37, 29); },
};

// Four by four samples a pixel smooth the edges of discs, stars and diagonals.
engine::Sprite Draw(const Paint& paint) {
  auto texture = std::make_shared<engine::Texture>(kFlagWidth, kFlagHeight);
  constexpr int kSamples = 4;
  for (int py = 0; py < kFlagHeight; ++py)
    for (int px = 0; px < kFlagWidth; ++px) {
      float r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) * 3 / kFlagWidth;
          // Row 0 is the bottom row; the paints count y from the top.
          const float y = 2 - (static_cast<float>(py) + (sy + 0.5f) / kSamples) * 2 / kFlagHeight;
          const Color c = paint(x, y);
          r += c.r, g += c.g, b += c.b;
        }
      constexpr float kCount = kSamples * kSamples;
      texture->SetPixel(px, py, Color(r / kCount, g / kCount, b / kCount, 1));
    }
  return engine::Sprite::Whole(std::move(texture));
}

}  // namespace

const std::vector<engine::Sprite>& LanguageFlags() {
  static const std::vector<engine::Sprite> flags = [] {
    std::vector<engine::Sprite> out;
    for (const Paint& paint : kPaints) out.push_back(Draw(paint));
    return out;
  }();
  return flags;
}

}  // namespace content
