// The root of a widget tree. A canvas covers the whole screen and scales its tree from a
// reference resolution (the size the interface was laid out for, 480 x 800 by default) to the
// screen: the scale is a blend, in logarithms, of the width ratio and the height ratio, weighted
// by `match` (0 follows the width, 1 the height). Its own rectangle is the screen in canvas units
// with the pivot at the centre; its Transform and parents do not move it.
//
// Canvases draw and receive the pointer by sortingOrder (higher on top); canvases with the same
// order stack in the order they became active, the last on top. Adding a canvas adds the
// interface system (UiSystem.h), which every frame, in the update phase, lays out, hit-tests and
// dispatches the pointer and the keyboard.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Final: a canvas root's rectangle finds its canvas by the exact type.
class Canvas final : public Script<Canvas> {
 public:
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r);
  float match() const { return match_; }
  void SetMatch(float m);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The screen in canvas units.
  Vector2 size() const { return SizeAt(scaleFactor()); }
  // The same, with scaleFactor() already at hand.
  Vector2 SizeAt(float scaleFactor) const;
  RectTransform& rectTransform();
  // Screen pixels to canvas units (the canvas rectangle, origin at its lower-left corner).
  Vector2 ScreenToCanvas(Vector2 screen) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Vector2 referenceResolution_{480, 800};
  float match_ = 0.5f;
  int sortingOrder_ = 0;
  // The inputs of the last scaleFactor() and its result: the layout asks every frame.
  struct Scale {
    float width = 0, height = 0;
    Vector2 reference{};
    float match = 0;
    float factor = 0;
    bool known = false;
  };
  mutable Scale scale_;
  Ref<RectTransform> rect_;
};

}  // namespace engine::ui
