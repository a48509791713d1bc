/*
 * Moves a content rectangle inside a viewport by dragging, then lets it coast and spring back. The
 * limits are worked out afresh from the two rectangles at each use, so a change of size needs no
 * notice. A drag records where the content and pointer began, sets the position from the total
 * movement and measures a speed; the end of the drag starts settling, which the late update
 * carries on until nothing moves. Without content these operations do nothing.
 */
#include "engine/ui/ScrollArea.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine::ui {
namespace {

float Axis(Vector2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

// Falls back to the object's own rectangle when no viewport is set, and can still be null if it
// has none.
RectTransform* ScrollArea::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

// Gives the range of local positions that keep the viewport covered; content and viewport must
// both exist. With a viewport from -100 to 0 and content from -300 to 0 vertically, low is 0 (tops
// meet) and high is 200 (bottoms meet). low never exceeds high, as std::clamp needs.
void ScrollArea::Limits(int axis, float& low, float& high) const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  Rect cr = c->rect(), vr = v->rect();
  float cMin = Axis(cr.min(), axis), cMax = Axis(cr.max(), axis);
  float vMin = Axis(vr.min(), axis), vMax = Axis(vr.max(), axis);
  if (cMax - cMin > vMax - vMin) {
    low = vMax - cMax;
    high = vMin - cMin;
  } else {
    // Shorter than the viewport: pinned to the top (vertical) or the left (horizontal).
    low = high = axis == 1 ? vMax - cMax : vMin - cMin;
  }
}

void ScrollArea::Clamp() {
  RectTransform* c = content_.get();
  if (!c || !viewport()) return;
  Vector3 p = c->transform().localPosition();
  // Only along the axes it scrolls: the content keeps its own place across.
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float low, high;
    Limits(axis, low, high);
    p[axis] = std::clamp(p[axis], low, high);
  }
  c->transform().SetLocalPosition(p);
}

// Low maps to 1 and high to 0, so 1 means the top or the right end and 0 the bottom or the left
// end. Content that fits has no range to divide by and reports its pinned end: 1 vertically, 0
// horizontally.
Vector2 ScrollArea::normalizedPosition() const {
  RectTransform* c = content_.get();
  if (!c || !viewport()) return {};
  Vector3 p = c->transform().localPosition();
  float out[2];
  for (int axis = 0; axis < 2; ++axis) {
    float low, high;
    Limits(axis, low, high);
    out[axis] = high > low ? Mathf::Clamp01((high - p[axis]) / (high - low)) : (axis == 1 ? 1 : 0);
  }
  return {out[0], out[1]};
}

// The inverse of normalizedPosition: 1 puts the content at low, 0 at high, and values outside 0 to
// 1 are clamped first.
void ScrollArea::SetNormalizedPosition(Vector2 n) {
  RectTransform* c = content_.get();
  if (!c || !viewport()) return;
  Vector3 p = c->transform().localPosition();
  float t[2] = {Mathf::Clamp01(n.x), Mathf::Clamp01(n.y)};
  for (int axis = 0; axis < 2; ++axis) {
    float low, high;
    Limits(axis, low, high);
    p[axis] = high - t[axis] * (high - low);
  }
  c->transform().SetLocalPosition(p);
}

// Stores the start points OnDrag measures from. Clearing the velocity stops any coasting left from
// an earlier drag.
void ScrollArea::OnBeginDrag(const PointerEvent& e) {
  RectTransform* c = content_.get();
  if (!c || !viewport()) return;
  // From the press, so the content stays under the finger through the threshold.
  dragStartLocal_ = viewport()->ScreenToLocal(e.pressPosition);
  Vector3 p = c->transform().localPosition();
  contentStart_ = {p.x, p.y};
  lastDragPosition_ = contentStart_;
  velocity_ = {};
  dragging_ = true;
}

namespace {
// How far past its limit content dragged `over` past it goes: less and less the further it is
// pulled, never more than the view's size.
float Resisted(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, a pull of 100 past the limit shows as about 35 and a pull of 1000 as about
  // 85. The sign of `over` is kept.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1 : 1);
}
}  // namespace

void ScrollArea::OnDrag(const PointerEvent& e) {
  RectTransform* c = content_.get();
  if (!c || !viewport()) return;
  // Total movement since the press, not since the last event, so rounding and resistance don't
  // build up from one event to the next.
  Vector2 delta = viewport()->ScreenToLocal(e.position) - dragStartLocal_;
  Vector3 p = c->transform().localPosition();
  if (horizontal) p.x = contentStart_.x + delta.x;
  if (vertical) p.y = contentStart_.y + delta.y;
  // With elasticity the content may stretch past its limits under resistance; without it, Clamp
  // stops it dead.
  if (elasticity > 0) {
    const Vector2 view = viewport()->rect().size();
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? horizontal : vertical)) continue;
      float low, high;
      Limits(axis, low, high);
      if (p[axis] < low) p[axis] = low + Resisted(p[axis] - low, Axis(view, axis));
      if (p[axis] > high) p[axis] = high + Resisted(p[axis] - high, Axis(view, axis));
    }
    c->transform().SetLocalPosition(p);
  } else {
    c->transform().SetLocalPosition(p);
    Clamp();
  }
  // Speed comes from where the content really ended up, after resistance or clamping, so pushing
  // against a hard limit leaves no speed to coast with.
  p = c->transform().localPosition();
  const float dt = world().time().unscaledDeltaTime();
  if (dt > 0) velocity_ = (Vector2{p.x, p.y} - lastDragPosition_) / dt;
  lastDragPosition_ = {p.x, p.y};
}

void ScrollArea::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  // The rate multiplies the speed per second, so zero or less means no coasting; only the spring
  // back is left.
  if (decelerationRate <= 0) velocity_ = {};
  // Only what a drag left moving or stretched settles; content placed by code stays put.
  settling_ = true;
}

// Runs after a drag until both axes rest, then switches itself off through settling_. An axis past
// its limit springs back; one within its limits coasts.
void ScrollArea::LateUpdate() {
  RectTransform* c = content_.get();
  if (!settling_ || dragging_ || !c || !viewport()) return;
  const float dt = world().time().unscaledDeltaTime();
  if (dt <= 0) return;
  bool moving = false;
  Vector3 p = c->transform().localPosition();
  const Vector3 before = p;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float& speed = axis == 0 ? velocity_.x : velocity_.y;
    float low, high;
    Limits(axis, low, high);
    const float limit = std::clamp(p[axis], low, high);
    if (p[axis] != limit) {
      // Past a limit: back towards it, most of the way within `elasticity` seconds.
      speed = 0;
      // After `elasticity` seconds about 5% of the overshoot is left (e^-3). Using dt in the
      // exponent makes the pace independent of the frame rate; with no elasticity the content
      // jumps to the limit.
      const float keep = elasticity > 0 ? std::exp(-3 * dt / elasticity) : 0;
      p[axis] = limit + (p[axis] - limit) * keep;
      // The decay alone would only creep towards the limit, so the last 0.1 is snapped.
      if (std::fabs(p[axis] - limit) < 0.1f) p[axis] = limit;
      moving = moving || p[axis] != limit;
      continue;
    }
    if (speed == 0) continue;
    p[axis] += speed * dt;
    // The rate is the share of speed left after one second: at 0.25, a speed of 400 is 200 after
    // half a second.
    speed *= std::pow(decelerationRate, dt);
    if (std::fabs(speed) < 1) speed = 0;
    if (elasticity <= 0 && p[axis] != std::clamp(p[axis], low, high)) {
      p[axis] = std::clamp(p[axis], low, high);
      speed = 0;
    }
    // Content that has just coasted past a limit counts as moving even with no speed left, so the
    // next update can spring it back.
    moving = moving || speed != 0 || p[axis] != std::clamp(p[axis], low, high);
  }
  if (!(p == before)) c->transform().SetLocalPosition(p);
  settling_ = moving;
}

}  // namespace engine::ui
