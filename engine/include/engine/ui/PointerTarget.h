// Widgets that react to the pointer. The interface system finds the top-most graphic under the
// pointer (one that is a raycast target) and hands each event to the nearest PointerTarget on
// that graphic's object or its parents that accepts it. Sequence of one touch:
//   Down (on the press) -> Held (every later frame while pressed) -> [BeginDrag -> Drag ...
//   -> EndDrag, once the pointer moved past the drag threshold and a target accepts drags]
//   -> Up (on the release, to the Down target) -> Click (when no drag began and the pointer is
//   released over the target that accepts clicks).
// Every phase goes to the target found at the press, even when the pointer has left it.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine::ui {

enum class PointerPhase { Down, Held, Up, Click, Drag };

struct PointerEvent {
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 pressPosition;  // where the touch began
  Vector2 delta;          // movement since the last frame
  // The object the pointer is over now (its top-most raycast target), possibly null.
  GameObject* hovered = nullptr;
};

class PointerTarget : public Component {
 public:
  // Which phases this target takes; the search for a target skips those that do not.
  virtual bool AcceptsPointer(PointerPhase phase) const = 0;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerHeld(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine::ui
