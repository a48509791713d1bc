// The rectangle of an interface widget, laid out relative to its parent's rectangle.
//
// Units are canvas units (pixels of the canvas's reference resolution, see Canvas.h); y grows
// upwards. anchorMin/anchorMax are fractions of the parent's rectangle: equal anchors pin the
// widget to one point of the parent, different ones stretch it with the parent. sizeDelta is
// the size added to the span of the anchors (the size itself when the anchors meet). pivot is
// the point of the widget's own rectangle (0..1) that sits at the anchored position, and the
// point it scales and turns about.
//
// The object's Transform stays the truth for placement: localPosition is the pivot relative to
// the parent's pivot, so game code may move, scale and turn widgets through it. The anchored
// position is the pivot relative to the anchors; when the parent's rectangle changes size (a
// different screen), the layout pass moves the widget so its anchored position stays. A widget
// moved to another parent keeps its local position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Mask;
class VerticalLayoutGroup;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the lower-left corner

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }
  // The overlap of two rectangles (zero-sized when they do not meet).
  static Rect Intersect(const Rect& a, const Rect& b);
  static Rect MinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  bool operator==(const Rect&) const = default;
};

// Final: the layout pass finds rectangles by their exact type, without a cast per component.
class RectTransform final : public Script<RectTransform> {
 public:
  // The object's rectangle, the one GetComponent<RectTransform>() gives (null without one).
  static RectTransform* On(const GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 a);
  void SetAnchorMax(Vector2 a);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 p);
  void SetSizeDelta(Vector2 s);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  // Size in canvas units, and the rectangle relative to the pivot.
  Vector2 size() const;
  Rect rect() const;
  // Sets the size by changing sizeDelta, keeping the anchors.
  void SetSize(Vector2 size);
  void SetWidth(float width);
  void SetHeight(float height);
  // Fills the parent: anchors 0..1, no size delta, anchored at the centre.
  void Stretch();

  // The nearest ancestor's rectangle (null under a canvas root, or outside one).
  RectTransform* parentRect() const;
  // The canvas this widget is drawn on (its own when it is a canvas root).
  Canvas* canvas() const;

  // From the last layout pass (every frame): local rectangle space to screen pixels.
  const Matrix4x4& screenMatrix() const { return screenMatrix_; }
  Vector2 LocalToScreen(Vector2 local) const;
  Vector2 ScreenToLocal(Vector2 screen) const;
  // Lower-left, upper-left, upper-right, lower-right, in screen pixels.
  std::array<Vector2, 4> ScreenCorners() const;
  // The smallest upright screen rectangle around it.
  Rect ScreenBounds() const;

  // The anchor point of this widget in its parent's rectangle space (where a zero anchored
  // position puts the pivot).
  Vector2 AnchorReference() const;

 private:
  friend class UiSystem;
  friend class Canvas;
  // Keeps the anchored position while the parent's rectangle changes; called by the layout pass
  // with the parent's rectangle (and its handle) it already has. Returns this widget's rectangle.
  Rect FollowParent(const Rect& parent, Handle parentHandle) {
    const Vector2 ref = AnchorReferenceIn(parent);
    if (placed_ && parentHandle == lastParent_ && !(ref == lastReference_)) MoveBy(ref);
    lastReference_ = ref;
    lastParent_ = parentHandle;
    placed_ = true;
    return RectIn(parent);
  }
  // Sets a field the layout reads, counting a change of its bits as a layout change.
  void Edit(Vector2& field, Vector2 value);
  // Moves the local position by how far the anchor point went from lastReference_ to `ref`.
  void MoveBy(Vector2 ref);
  Vector2 SizeIn(const Rect& parent) const {
    return {(anchorMax_.x - anchorMin_.x) * parent.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parent.height + sizeDelta_.y};
  }
  // rect() of a canvas root, given the canvas being laid out and its scaleFactor().
  Rect RootRect(const Canvas& canvas, float scaleFactor);
  Rect RectIn(const Rect& parent) const {
    Vector2 s = SizeIn(parent);
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  }
  Vector2 AnchorReferenceIn(const Rect& parent) const {
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
  }

  // The widget components of this object, found once and again only when its components change:
  // the layout pass visits every widget every frame.
  struct Parts {
    BlockVector<Ref<Graphic>> graphics;
    Ref<Mask> mask;
    Ref<Canvas> canvas;
    Ref<VerticalLayoutGroup> group;
    size_t componentCount = static_cast<size_t>(-1);
    Handle owner;  // a copy on another object finds its own parts
  };
  // The layout pass's steps (inline in the pass, see LayoutSteps.h), and their slower halves.
  const Parts& parts();
  const Parts& FindParts();
  // The rectangle of `child`, this object's child at `index` (null without one). Kept per child:
  // components are only ever added after the others, so a rectangle found once stays the first
  // one of its object until it goes.
  RectTransform* ChildRect(size_t index, const GameObject& child);
  RectTransform* FindChildRect(size_t index, const GameObject& child);
  // Sets and returns screenMatrix_: parentMatrix times the Transform's local placement.
  // `parentStamp`: the parent's matrixStamp_ (0 when the parent matrix has none).
  const Matrix4x4& PlaceUnder(const Matrix4x4& parentMatrix, uint64_t parentStamp);
  void Place(const Matrix4x4& parentMatrix, uint64_t parentStamp, const Transform& t);
  // Sets screenMatrix_ as a canvas root's: the screen centre, at the canvas's scale.
  void PlaceAsRoot(float centerX, float centerY, float scale);
  void ForgetPlacement() { placement_.known = false; }
  // A new screenMatrix_ value: a stamp no matrix had before.
  void NewMatrixStamp();

  // The inputs of the last PlaceUnder: the same parent matrix and local placement, bit for bit,
  // give the same screen matrix, so most widgets skip the two matrix products of a frame.
  struct Placement {
    Matrix4x4 parent;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    uint64_t parentStamp = 0;
    bool known = false;
  };
  // The inputs of the last PlaceAsRoot, while screenMatrix_ is still the one it made.
  struct RootPlacement {
    float centerX = 0, centerY = 0, scale = 0;
    bool known = false;
  };
  struct ChildSlot {
    Handle object;
    Handle rect;  // null: the child had no rectangle (looked for again each time)
  };

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 lastReference_{};
  Handle lastParent_{};
  bool placed_ = false;
  bool canvasRoot_ = false;  // the canvas's own rectangle: sized by the canvas
  Matrix4x4 screenMatrix_{};
  // Names the value of screenMatrix_: equal stamps are equal matrices (0: none yet). Children
  // compare it instead of the parent's sixteen floats.
  uint64_t matrixStamp_ = 0;
  Placement placement_;
  RootPlacement rootPlacement_;
  Handle rootCanvas_{};  // the canvas found to be the first of this object's, when it was
  Parts parts_;
  BlockVector<ChildSlot> children_;
};

}  // namespace engine::ui
