// A touch area: hands the raw pointer phases of presses on its widget to methods by name
// (pointer down, held every frame, up, click). Put it on a transparent full-screen image to take
// every touch the widgets in front of it do not.
#pragma once

#include "engine/ui/MethodBinding.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class PointerEvents : public Script<PointerEvents, PointerTarget> {
 public:
  EventBindings onDown, onHeld, onUp, onClick;

  bool AcceptsPointer(PointerPhase phase) const override { return phase != PointerPhase::Drag; }
  void OnPointerDown(const PointerEvent&) override { onDown.Invoke(); }
  void OnPointerHeld(const PointerEvent&) override { onHeld.Invoke(); }
  void OnPointerUp(const PointerEvent&) override { onUp.Invoke(); }
  void OnPointerClick(const PointerEvent&) override { onClick.Invoke(); }
};

}  // namespace engine::ui
