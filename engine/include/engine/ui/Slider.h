// A horizontal slider: a value from 0 to 1 that the pointer sets by pressing or dragging along
// the slider's rectangle (the left edge is 0, the right edge 1), and that code or keys set with
// SetValue. The fill rectangle stretches from the left to the value (its maximum x anchor is
// the value) and the handle sits at the value (both x anchors), so the slider's children show it
// without a mesh of their own. Every change of the value calls onValueChanged with the new
// value; SetValueWithoutNotify changes it silently (for filling a box from saved settings).
//
//   auto* slider = ui::AddWidget<ui::Slider>(*object);
//   slider->SetFillRect(fill);
//   slider->onValueChanged.Add(*box, "SliderSensitivity");
#pragma once

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodBinding.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Slider : public Script<Slider, Selectable> {
 public:
  float value() const { return value_; }
  // Clamped to 0..1; calls onValueChanged when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  RectTransform* fillRect() const { return fill_.get(); }
  void SetFillRect(RectTransform* fill);
  RectTransform* handleRect() const { return handle_.get(); }
  void SetHandleRect(RectTransform* handle);

  EventBindings onValueChanged;

  // A press on the slider takes the whole touch, drags included, so a list behind it does not
  // scroll while the value moves.
  bool AcceptsPointer(PointerPhase phase) const override { return phase != PointerPhase::Click; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override { FollowPointer(e); }
  void OnDrag(const PointerEvent& e) override { FollowPointer(e); }
  void OnEnable() override;

 private:
  void FollowPointer(const PointerEvent& e);
  void ShowValue();

  float value_ = 0;
  Ref<RectTransform> fill_, handle_;
};

}  // namespace engine::ui
