/*
 * Keeps a value from 0 to 1 and shows it through the anchors of an optional fill and handle.
 * Pointer input becomes a value by its place across the slider's own rectangle, then takes the
 * same path as a value set by code, which clamps, redraws and notifies.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"

namespace engine::ui {

void Slider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping, so setting 1.5 on a slider already at 1 raises no event.
  if (value_ != before) onValueChanged.Invoke(static_cast<double>(value_));
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Mathf::Clamp01(value);
  ShowValue();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  ShowValue();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  ShowValue();
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FollowPointer(e);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  ShowValue();
}

void Slider::FollowPointer(const PointerEvent& e) {
  if (!interactable()) return;
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Rect r = rect->rect();
  // A rectangle without width would make the division below meaningless.
  if (r.width <= 0) return;
  const Vector2 local = rect->ScreenToLocal(e.position);
  // The local x is taken from the left edge: with x from -50 to 50, a pointer at 25 gives 0.75.
  // Pointers beyond the ends are clamped by SetValue.
  SetValue((local.x - r.x) / r.width);
}

void Slider::ShowValue() {
  if (RectTransform* fill = fill_.get()) {
    // The fill spans from the left edge to the value; vertical anchors are kept as they were.
    fill->SetAnchorMin({0, fill->anchorMin().y});
    fill->SetAnchorMax({value_, fill->anchorMax().y});
  }
  if (RectTransform* handle = handle_.get()) {
    // Both anchors sit at the value, so the handle moves along without stretching.
    handle->SetAnchorMin({value_, handle->anchorMin().y});
    handle->SetAnchorMax({value_, handle->anchorMax().y});
  }
}

}  // namespace engine::ui
