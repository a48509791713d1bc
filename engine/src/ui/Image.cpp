/*
 * Turns a rectangle into textured triangles: a whole quad, a bar cut short along one axis, or a
 * fan around the centre. Vertices get their texture coordinates from UvMap by position, so a
 * partly filled image shows part of its texture instead of squeezing all of it. RawImage uses the
 * same map with its own UV rectangle in place of a sprite's.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {
namespace {

// Maps a point of the rectangle to the matching texture coordinate.
struct UvMap {
  Rect rect;
  Vector2 uvMin, uvMax;
  UiVertex At(Vector2 p, Color c) const {
    // An empty rectangle takes the low texture edge instead of dividing by zero.
    float u = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
    return {p, {uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * v}, c};
  }
  void Quad(UiMesh& mesh, Vector2 lo, Vector2 hi, Color c) const {
    mesh.AddQuad(At(lo, c), At({lo.x, hi.y}, c), At(hi, c), At({hi.x, lo.y}, c));
  }
};

// The point where a ray from the centre at `degrees` leaves the rectangle.
Vector2 EdgePoint(const Rect& r, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  // Dividing by the larger component pushes the direction out to the edge of a square: 45 degrees
  // gives (1, 1), a corner, and 0 degrees gives (1, 0). Sine and cosine are not zero together, so
  // m stays above 0.
  float m = std::max(std::fabs(c), std::fabs(s));
  Vector2 center = r.center();
  return {center.x + c / m * r.width * 0.5f, center.y + s / m * r.height * 0.5f};
}

void RadialFill(UiMesh& mesh, const UvMap& map, float amount, int origin, bool clockwise,
                Color color) {
  static constexpr float kStart[] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[Mathf::Clamp(origin, 0, 3)];
  // Angles grow counterclockwise. A quarter from the bottom, clockwise, runs from -90 to -180, and
  // the one corner between them is -135, which makes two triangles.
  float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
  float end = start + sweep;
  // The boundary turns at the corners (45 + 90k degrees, measured in the square the rectangle
  // is stretched from), so those are the fan's points between the two ends.
  std::vector<float> angles{start};
  float lo = std::min(start, end), hi = std::max(start, end);
  std::vector<float> corners;
  // Starts at the first corner at or above lo. A corner equal to either end is left out, as that
  // end is already a point of the fan.
  for (float corner = std::ceil((lo - 45.0f) / 90.0f) * 90.0f + 45.0f; corner < hi; corner += 90)
    if (corner > lo) corners.push_back(corner);
  // The corners were gathered in rising order, but a clockwise fan goes down from start to end.
  if (clockwise) std::reverse(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(end);
  UiVertex center = map.At(map.rect.center(), color);
  for (size_t i = 0; i + 1 < angles.size(); ++i)
    mesh.AddTriangle(center, map.At(EdgePoint(map.rect, angles[i]), color),
                     map.At(EdgePoint(map.rect, angles[i + 1]), color));
}

}  // namespace

void Image::SetSprite(Sprite sprite) {
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}

void Image::SetType(ImageType t) {
  Change(type_, t);
}

void Image::SetFillMethod(FillMethod m) {
  Change(fillMethod_, m);
}

void Image::SetFillAmount(float amount) {
  Change(fillAmount_, Mathf::Clamp01(amount));
}

void Image::SetFillOrigin(int origin) {
  Change(fillOrigin_, origin);
}

void Image::SetFillClockwise(bool clockwise) {
  Change(fillClockwise_, clockwise);
}

void Image::SetNativeSize() {
  if (!sprite_.valid()) return;
  rectTransform().SetSize(
      {static_cast<float>(sprite_.rect.width), static_cast<float>(sprite_.rect.height)});
}

void Image::BuildMesh(UiMesh& mesh, const Rect& rect) {
  UvMap map{rect, sprite_.valid() ? sprite_.uvMin() : Vector2{0, 0},
            sprite_.valid() ? sprite_.uvMax() : Vector2{1, 1}};
  Color c = color();
  // A full image is a plain quad whatever its fill method, so the code below sees only amounts
  // under 1.
  if (type_ == ImageType::Simple || fillAmount_ >= 1.0f) {
    map.Quad(mesh, rect.min(), rect.max(), c);
    return;
  }
  if (fillAmount_ <= 0) return;
  if (fillMethod_ == FillMethod::Radial360) {
    RadialFill(mesh, map, fillAmount_, fillOrigin_, fillClockwise_, c);
    return;
  }
  // A bar along one axis, growing from its low end (origin 0) or its high end (origin 1).
  Vector2 lo = rect.min(), hi = rect.max();
  bool horizontal = fillMethod_ == FillMethod::Horizontal;
  // References into lo and hi, so moving an edge below changes the quad's corner on the chosen
  // axis. From -50 to 50 at 0.25, filled is 25: origin 0 covers -50 to -25 and origin 1 covers 25
  // to 50.
  float& low = horizontal ? lo.x : lo.y;
  float& high = horizontal ? hi.x : hi.y;
  float filled = (high - low) * fillAmount_;
  if (fillOrigin_ == 1)
    low = high - filled;
  else
    high = low + filled;
  map.Quad(mesh, lo, hi, c);
}

void RawImage::SetTexture(std::shared_ptr<const Texture> texture) {
  texture_ = std::move(texture);
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect r) {
  Change(uvRect_, r);
}

void RawImage::BuildMesh(UiMesh& mesh, const Rect& rect) {
  UvMap map{rect, uvRect_.min(), uvRect_.max()};
  map.Quad(mesh, rect.min(), rect.max(), color());
}

}  // namespace engine::ui
