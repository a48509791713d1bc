#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
  const Input& input = world().input();
  float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || w <= 0 || h <= 0) return 1;
  Scale& c = scale_;
  // The same inputs give the same factor (a NaN never matches: it is worked out again).
  if (c.known && c.width == w && c.height == h && c.reference == referenceResolution_ &&
      c.match == match_)
    return c.factor;
  float logW = std::log2(w / referenceResolution_.x);
  float logH = std::log2(h / referenceResolution_.y);
  c = {w, h, referenceResolution_, match_, std::exp2(logW + (logH - logW) * match_), true};
  return c.factor;
}

// Each a layout change (World::layoutChanges).
void Canvas::SetReferenceResolution(Vector2 r) {
  referenceResolution_ = r;
  world().NoteLayoutChange();
}

void Canvas::SetMatch(float m) {
  match_ = Mathf::Clamp01(m);
  world().NoteLayoutChange();
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  world().NoteLayoutChange();
}

Vector2 Canvas::SizeAt(float s) const {
  const Input& input = world().input();
  return {input.screenWidth() / s, input.screenHeight() / s};
}

RectTransform& Canvas::rectTransform() {
  // The one found before stays the first of the object while it lives (components only come
  // after the others).
  RectTransform* rt = rect_.get();
  if (!rt || rt->isDestroying() || &rt->gameObject() != &gameObject()) {
    rt = RectTransform::On(gameObject());
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    rect_ = rt;
  }
  rt->canvasRoot_ = true;
  return *rt;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  return screen / scaleFactor();
}

void Canvas::Awake() {
  rectTransform();
}

void Canvas::OnEnable() {
  rectTransform();
  UiSystem::Of(world()).Register(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = world().GetModule<UiSystem>()) ui->Unregister(*this);
}

void Canvas::Update() {
  UiSystem::Of(world()).RunFrame(world());
}

}  // namespace engine::ui
