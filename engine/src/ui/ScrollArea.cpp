#include "engine/ui/ScrollArea.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine::ui {
namespace {

float Axis(Vector2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

RectTransform* ScrollArea::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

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
  for (int axis = 0; axis < 2; ++axis) {
    float low, high;
    Limits(axis, low, high);
    p[axis] = std::clamp(p[axis], low, high);
  }
  c->transform().SetLocalPosition(p);
}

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

void ScrollArea::OnBeginDrag(const PointerEvent& e) {
  RectTransform* c = content_.get();
  if (!c || !viewport()) return;
  // From the press, so the content stays under the finger through the threshold.
  dragStartLocal_ = viewport()->ScreenToLocal(e.pressPosition);
  Vector3 p = c->transform().localPosition();
  contentStart_ = {p.x, p.y};
}

void ScrollArea::OnDrag(const PointerEvent& e) {
  RectTransform* c = content_.get();
  if (!c || !viewport()) return;
  Vector2 delta = viewport()->ScreenToLocal(e.position) - dragStartLocal_;
  Vector3 p = c->transform().localPosition();
  if (horizontal) p.x = contentStart_.x + delta.x;
  if (vertical) p.y = contentStart_.y + delta.y;
  c->transform().SetLocalPosition(p);
  Clamp();
}

}  // namespace engine::ui
