// Scrolling lists. A ScrollArea moves its content rectangle (usually a child of the viewport)
// when the pointer drags on it, along the enabled axes, and keeps the content covering the
// viewport: content taller than the viewport stops at its top and bottom edges, shorter content
// sits at the top (and at the left for the horizontal axis). Buttons in the content still take
// taps; a drag past the threshold cancels their click.
//
// A Mask on a widget clips everything below it in the tree to the widget's rectangle (upright
// rectangles: masks do not turn with a rotated parent), for drawing and for the pointer.
#pragma once

#include "engine/Object.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollArea : public Script<ScrollArea, PointerTarget> {
 public:
  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c) { content_ = c; }
  // Null: the scroll area's own rectangle.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* v) { viewport_ = v; }
  bool horizontal = false;
  bool vertical = true;

  // 0..1 on each axis: 0 shows the content's left / bottom end, 1 its right / top end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  // Puts the content back inside the limits (after its size changed).
  void Clamp();

  bool AcceptsPointer(PointerPhase phase) const override {
    return phase == PointerPhase::Drag || phase == PointerPhase::Down;
  }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  // The content's movement range in viewport space along one axis, for its local position.
  void Limits(int axis, float& low, float& high) const;

  Ref<RectTransform> content_, viewport_;
  Vector2 dragStartLocal_{};
  Vector2 contentStart_{};
};

class Mask : public Script<Mask> {
 public:
  // Off: the masking widget's own graphic is not drawn (it still catches the pointer).
  bool showGraphic = true;
};

}  // namespace engine::ui
