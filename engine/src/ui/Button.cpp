/*
 * Keeps a widget's tint in step with its state: the changes of state here end in ApplyTint, where
 * disabled wins over pressed and pressed over normal. Button adds a click that runs its handlers
 * only while it is interactable and active.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  // Otherwise a press held at this moment would show again once the widget is interactable.
  if (!on) pressed_ = false;
  ApplyTint();
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  target_ = g;
  ApplyTint();
}

bool Selectable::AcceptsPointer(PointerPhase phase) const {
  return phase == PointerPhase::Down || phase == PointerPhase::Click;
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = interactable_;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  g->SetTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::Click() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

}  // namespace engine::ui
