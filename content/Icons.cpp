/*
 * Rasterises small vector drawings into the sprites that the interface shows. Get keeps one slot
 * per icon and has Draw fill it at the first request. Draw paints shapes on a Canvas from back to
 * front, so a later shape covers an earlier one and the order of its calls matters. Each shape
 * method reduces to a bounding box and an inside test, which Paint samples several times per pixel
 * and blends into the pixel array; Finish then copies that array to a texture.
 */
#include "Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "Palette.h"

namespace content::icons {

using engine::Color;
using engine::Vector2;

namespace {

// Samples per pixel along each axis: 16 samples give edges smooth enough at 64 pixels.
constexpr int kSamples = 4;
// The side of an icon's texture in pixels; since shapes are given as fractions of the side, a
// width of 0.05 comes to 3.2 pixels.
constexpr int kPixels = 64;

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is taken to that end point, which is what rounds a stroke's ends. When a and b
// coincide, t stays 0 and the distance is simply that to a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = Vector2::Dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
  return Vector2::Distance(p, a + ab * t);
}

// Degrees run counter-clockwise from the right, as y points up on the canvas: 90 is straight above
// the centre.
Vector2 Polar(Vector2 centre, float radius, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// A dark disc behind every icon, so it reads on any background.
void Badge(Canvas& c, Color face) {
  c.Disc({0.5f, 0.5f}, 0.49f, Color(0, 0, 0, 0.45f));
  c.Disc({0.5f, 0.5f}, 0.45f, face);
}

constexpr Color kWhite = Color(1, 1, 1, 1);
constexpr Color kGoldDark = Color::Bytes(196, 128, 16);
constexpr Color kKeyBlue = Color::Bytes(120, 210, 255);
constexpr Color kKeyDark = Color::Bytes(40, 110, 170);

// An enum value without a case here would come out as a fully transparent picture, since the
// canvas starts empty and is finished all the same.
engine::Sprite Draw(Icon icon) {
  Canvas c(kPixels);
  switch (icon) {
    case Icon::coin:
      c.Disc({0.5f, 0.5f}, 0.47f, kGoldDark);
      c.Disc({0.5f, 0.5f}, 0.40f, palette::kGold);
      c.Ring({0.5f, 0.5f}, 0.30f, 0.05f, kGoldDark);
      c.Box({0.44f, 0.30f}, {0.56f, 0.70f}, 0.05f, kGoldDark);
      c.Disc({0.38f, 0.64f}, 0.06f, Color(1, 1, 1, 0.7f));
      break;
    case Icon::key:
      c.Ring({0.32f, 0.62f}, 0.18f, 0.10f, kKeyBlue);
      c.Line({0.44f, 0.50f}, {0.82f, 0.14f}, 0.12f, kKeyBlue);
      c.Line({0.66f, 0.29f}, {0.78f, 0.40f}, 0.09f, kKeyBlue);
      c.Line({0.76f, 0.19f}, {0.88f, 0.30f}, 0.09f, kKeyBlue);
      c.Ring({0.32f, 0.62f}, 0.18f, 0.025f, kKeyDark);
      break;
    case Icon::hoverboard:
      Badge(c, Color::Bytes(255, 64, 176));
      c.Polygon({{0.14f, 0.36f}, {0.74f, 0.70f}, {0.86f, 0.64f}, {0.26f, 0.30f}}, kWhite);
      c.Disc({0.20f, 0.33f}, 0.06f, kWhite);
      c.Disc({0.80f, 0.67f}, 0.06f, kWhite);
      // In the badge's own pink, so the stripe looks like a slot cut through the white board.
      c.Line({0.36f, 0.41f}, {0.62f, 0.56f}, 0.03f, Color::Bytes(255, 64, 176));
      break;
    case Icon::headStart:
      Badge(c, Color::Bytes(255, 140, 30));
      c.Polygon({{0.22f, 0.72f},
                 {0.46f, 0.50f},
                 {0.22f, 0.28f},
                 {0.32f, 0.28f},
                 {0.56f, 0.50f},
                 {0.32f, 0.72f}},
                kWhite);
      c.Polygon({{0.46f, 0.72f},
                 {0.70f, 0.50f},
                 {0.46f, 0.28f},
                 {0.60f, 0.28f},
                 {0.84f, 0.50f},
                 {0.60f, 0.72f}},
                kWhite);
      break;
    case Icon::scoreBooster:
      Badge(c, Color::Bytes(60, 190, 90));
      c.Polygon({{0.5f, 0.84f},
                 {0.78f, 0.54f},
                 {0.60f, 0.54f},
                 {0.60f, 0.20f},
                 {0.40f, 0.20f},
                 {0.40f, 0.54f},
                 {0.22f, 0.54f}},
                kWhite);
      break;
    case Icon::record:
      c.Ring({0.5f, 0.5f}, 0.40f, 0.08f, kWhite);
      c.Disc({0.5f, 0.5f}, 0.24f, Color::Bytes(235, 50, 60));
      break;
    case Icon::settings: {
      for (int i = 0; i < 8; ++i) {
        // Eight teeth from 22.5 to 337.5 degrees, half a step off the axes, so that none points
        // straight up or sideways.
        const float a = 22.5f + 45.0f * static_cast<float>(i);
        c.Line(Polar({0.5f, 0.5f}, 0.26f, a), Polar({0.5f, 0.5f}, 0.40f, a), 0.14f, kWhite);
      }
      // The ring covers radii 0.15 to 0.29 and the teeth start at 0.26, so the two overlap and no
      // gap shows between them.
      c.Ring({0.5f, 0.5f}, 0.22f, 0.14f, kWhite);
      break;
    }
    case Icon::pause:
      c.Box({0.24f, 0.18f}, {0.42f, 0.82f}, 0.05f, kWhite);
      c.Box({0.58f, 0.18f}, {0.76f, 0.82f}, 0.05f, kWhite);
      break;
    case Icon::share: {
      const Vector2 a{0.28f, 0.5f}, b{0.72f, 0.76f}, d{0.72f, 0.24f};
      c.Line(a, b, 0.06f, kWhite);
      c.Line(a, d, 0.06f, kWhite);
      for (Vector2 p : {a, b, d}) c.Disc(p, 0.13f, kWhite);
      break;
    }
    case Icon::home:
      // A house: the roof over a body with its door left out.
      c.Polygon({{0.12f, 0.52f}, {0.5f, 0.88f}, {0.88f, 0.52f}}, kWhite);
      c.Polygon({{0.22f, 0.12f},
                 {0.42f, 0.12f},
                 {0.42f, 0.36f},
                 {0.58f, 0.36f},
                 {0.58f, 0.12f},
                 {0.78f, 0.12f},
                 {0.78f, 0.56f},
                 {0.22f, 0.56f}},
                kWhite);
      break;
    case Icon::ranking:
      // A podium: the winner's step in the middle, the second's left, the third's right.
      c.Box({0.10f, 0.14f}, {0.36f, 0.52f}, 0.03f, kWhite);
      c.Box({0.38f, 0.14f}, {0.62f, 0.72f}, 0.03f, kWhite);
      c.Box({0.64f, 0.14f}, {0.90f, 0.42f}, 0.03f, kWhite);
      break;
    case Icon::lock:
      // A whole ring, of which the body painted next hides the lower part; only the arch of the
      // shackle is left to see.
      c.Ring({0.5f, 0.60f}, 0.20f, 0.08f, Color::Bytes(210, 216, 226));
      c.Box({0.22f, 0.12f}, {0.78f, 0.58f}, 0.08f, Color::Bytes(250, 200, 40));
      c.Disc({0.5f, 0.40f}, 0.07f, Color::Bytes(90, 60, 10));
      c.Box({0.47f, 0.20f}, {0.53f, 0.40f}, 0.02f, Color::Bytes(90, 60, 10));
      break;
    case Icon::avatar:
      c.Box({0.02f, 0.02f}, {0.98f, 0.98f}, 0.12f, Color::Bytes(70, 90, 140));
      c.Disc({0.5f, 0.62f}, 0.18f, Color::Bytes(220, 228, 240));
      c.Polygon({{0.16f, 0.04f}, {0.84f, 0.04f}, {0.76f, 0.30f}, {0.5f, 0.40f}, {0.24f, 0.30f}},
                Color::Bytes(220, 228, 240));
      break;
    case Icon::sale: {
      // A red burst with a white percent sign.
      std::vector<engine::Vector2> burst;
      // 24 corners, 15 degrees apart, alternate between the radii 0.49 and 0.38, which makes a
      // star of 12 points.
      for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI / 12.0f;
        const float r = i % 2 == 0 ? 0.49f : 0.38f;
        burst.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
      }
      c.Polygon(burst, Color::Bytes(226, 40, 48));
      c.Ring({0.37f, 0.63f}, 0.075f, 0.05f, Color::White());
      c.Ring({0.63f, 0.37f}, 0.075f, 0.05f, Color::White());
      c.Line({0.34f, 0.30f}, {0.66f, 0.70f}, 0.06f, Color::White());
      break;
    }
  }
  return c.Finish();
}

}  // namespace

// The array is sized by `sale`, the enum's last value, so an icon added after it has to move that
// bound too. A sprite that is not valid marks a slot not drawn yet. The array is static and never
// resized, so the returned reference stays good for the rest of the program.
const engine::Sprite& Get(Icon icon) {
  static std::array<engine::Sprite, static_cast<size_t>(Icon::sale) + 1> drawn;
  engine::Sprite& s = drawn[static_cast<size_t>(icon)];
  if (!s.valid()) s = Draw(icon);
  return s;
}

// Starts fully transparent. Pixels are kept row by row from the bottom, with (x, y) at y * size +
// x.
Canvas::Canvas(int pixels)
    : size_(pixels), pixels_(static_cast<size_t>(pixels * pixels), Color(0, 0, 0, 0)) {}

// The one place where pixels change. `inside` alone decides the shape; min and max only limit the
// pixels visited, so a box drawn too small would clip the shape, while one too large merely costs
// time.
template <class Inside>
void Canvas::Paint(Vector2 min, Vector2 max, Color color, Inside inside) {
  const float n = static_cast<float>(size_);
  // Rounds outwards so that partly covered edge pixels are visited, then clamps to the picture, so
  // a shape may reach past the sides. On 64 pixels, a disc at x 0.28 with radius 0.13 spans 9.6 to
  // 26.24 and visits columns 9 to 27.
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x * n)));
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y * n)));
  const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(max.x * n)));
  const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(max.y * n)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit in the middle of a 4 by 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
          // pixel along each axis.
          const Vector2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / n,
                          (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / n};
          hits += inside(p) ? 1 : 0;
        }
      if (hits == 0) continue;
      // Straight alpha "over" blending of the covered part.
      const float a = color.a * static_cast<float>(hits) / (kSamples * kSamples);
      Color& dst = pixels_[static_cast<size_t>(y * size_ + x)];
      const float out = a + dst.a * (1 - a);
      // Nothing to show when both the paint and the pixel are transparent, and `mix` would divide
      // by zero.
      if (out <= 0) continue;
      // Dividing by the new alpha keeps edge colours pure: an opaque shape with 8 of 16 hits on an
      // empty pixel has a = 0.5 and out = 0.5, so the colour is s * 0.5 / 0.5 = s and only the
      // alpha is halved. Over an opaque pixel, out is 1 and the two colours are averaged.
      auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out; };
      dst = Color(mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), out);
    }
}

void Canvas::Disc(Vector2 centre, float radius, Color color) {
  const Vector2 r{radius, radius};
  Paint(centre - r, centre + r, color,
        [&](Vector2 p) { return Vector2::Distance(p, centre) <= radius; });
}

// `radius` is the middle of the band: radius 0.40 with width 0.08 fills from 0.36 to 0.44. A width
// above twice the radius makes `inner` negative and gives a full disc.
void Canvas::Ring(Vector2 centre, float radius, float width, Color color) {
  const float outer = radius + 0.5f * width, inner = radius - 0.5f * width;
  const Vector2 r{outer, outer};
  Paint(centre - r, centre + r, color, [&](Vector2 p) {
    const float d = Vector2::Distance(p, centre);
    return d <= outer && d >= inner;
  });
}

void Canvas::Box(Vector2 from, Vector2 to, float corner, Color color) {
  Paint(from, to, color, [&](Vector2 p) {
    if (p.x < from.x || p.x > to.x || p.y < from.y || p.y > to.y) return false;
    // The nearest point of the rectangle shrunk by `corner` on each side; staying within `corner`
    // of it rounds the four corners and leaves the sides straight. `corner` must not exceed half
    // the shorter side, since std::clamp needs its lower bound to be no greater than its upper.
    const Vector2 inner{std::clamp(p.x, from.x + corner, to.x - corner),
                        std::clamp(p.y, from.y + corner, to.y - corner)};
    return Vector2::Distance(p, inner) <= corner;
  });
}

void Canvas::Line(Vector2 from, Vector2 to, float width, Color color) {
  const float h = 0.5f * width;
  const Vector2 min{std::min(from.x, to.x) - h, std::min(from.y, to.y) - h};
  const Vector2 max{std::max(from.x, to.x) + h, std::max(from.y, to.y) + h};
  Paint(min, max, color, [&](Vector2 p) { return SegmentDistance(p, from, to) <= h; });
}

// Fewer than three points draw nothing. The outline closes by itself, so the first point need not
// be repeated at the end.
void Canvas::Polygon(const std::vector<Vector2>& points, Color color) {
  if (points.size() < 3) return;
  Vector2 min = points[0], max = points[0];
  for (Vector2 q : points) {
    min = {std::min(min.x, q.x), std::min(min.y, q.y)};
    max = {std::max(max.x, q.x), std::max(max.y, q.y)};
  }
  Paint(min, max, color, [&](Vector2 p) {
    bool in = false;
    // Follows a ray from p to the right and flips `in` at each edge it crosses; an odd count means
    // inside. With j starting at the last point, the closing edge is tested first.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vector2 a = points[i], b = points[j];
      // Comparing both ends with the same `>` counts a corner shared by two edges correctly, and
      // skips level edges before the division by b.y - a.y could be by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        in = !in;
    }
    return in;
  });
}

// Copies the pixels into a new texture and leaves the canvas as it was.
engine::Sprite Canvas::Finish() {
  auto texture = std::make_shared<engine::Texture>(size_, size_);
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x)
      texture->SetPixel(x, y, pixels_[static_cast<size_t>(y * size_ + x)]);
  return engine::Sprite::Whole(texture);
}

}  // namespace content::icons
