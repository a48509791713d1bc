// Buttons and what they share with other pressable widgets.
//
// A Selectable is interactable or not and tints its target graphic (the Graphic on its own
// object unless set) with normalColor, pressedColor while a press on it is held, or
// disabledColor while not interactable. A non-interactable widget still catches the pointer, so
// a disabled button in front of another keeps the press from reaching it.
//
// Button: a click (press and release over it, no drag) on an interactable button calls its
// onClick bindings.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MethodBinding.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Selectable : public PointerTarget {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool pressed() const { return pressed_; }

  // Null: the Graphic on the same object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  Color normalColor = Color::White();
  Color pressedColor = Color::Bytes(200, 200, 200);
  Color disabledColor = Color::Bytes(200, 200, 200, 128);

  bool AcceptsPointer(PointerPhase phase) const override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  // Paints the target graphic for the current state.
  void ApplyTint();

 private:
  Ref<Graphic> target_;
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Script<Button, Selectable> {
 public:
  EventBindings onClick;
  // Calls the bindings as a click would (when interactable); for keyboard and tests.
  void Click();
  void OnPointerClick(const PointerEvent&) override { Click(); }
};

}  // namespace engine::ui
