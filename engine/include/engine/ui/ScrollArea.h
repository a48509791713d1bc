// Scrolling lists. A ScrollArea moves its content rectangle (usually a child of the viewport)
// when the pointer drags on it, along the enabled axes, and keeps the content covering the
// viewport: content taller than the viewport stops at its top and bottom edges, shorter content
// sits at the top (and at the left for the horizontal axis). Buttons in the content still take
// taps; a drag past the threshold cancels their click.
//
// Two feelings of a touch list, both off unless set: with `decelerationRate` the content goes on
// moving after a flick and slows down (the share of its speed kept after each second); with
// `elasticity` a drag may pull the content past its limits, against a growing resistance, and
// once let go it springs back within about that many seconds.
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
  float elasticity = 0;        // seconds; 0: the content never passes its limits
  float decelerationRate = 0;  // 0..1; 0: the content stops when the drag ends
  // Content units per second the content moves at now, after a flick.
  Vector2 velocity() const { return velocity_; }

  // 0..1 on each axis: 0 shows the content's left / bottom end, 1 its right / top end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  // Puts the content back inside the limits (after its size changed), along the enabled axes.
  void Clamp();

  bool AcceptsPointer(PointerPhase phase) const override {
    return phase == PointerPhase::Drag || phase == PointerPhase::Down;
  }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  // The flick and the spring back.
  void LateUpdate() override;

 private:
  // The content's movement range in viewport space along one axis, for its local position.
  void Limits(int axis, float& low, float& high) const;

  Ref<RectTransform> content_, viewport_;
  Vector2 dragStartLocal_{};
  Vector2 contentStart_{};
  Vector2 velocity_{};
  Vector2 lastDragPosition_{};
  bool dragging_ = false, settling_ = false;
};

class Mask : public Script<Mask> {
 public:
  // Off: the masking widget's own graphic is not drawn (it still catches the pointer).
  bool showGraphic = true;
};

}  // namespace engine::ui
