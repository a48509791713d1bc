// The interface system: a world module that lays out every canvas, keeps the list of widgets to
// draw and routes the pointer and the keyboard to them.
//
// Each frame, in the update phase (driven by the first canvas to update; so before game
// components made after the canvas, and once per frame however many canvases there are):
//   1. layout, when the pointer is pressed, held or released this frame (hit tests need the
//      widgets where they are now): every active canvas, sorted (see Canvas.h), then its tree
//      depth first, parents before children, siblings in order: widgets follow their parents'
//      rectangles; the draw list is rebuilt in that order (later entries drawn over earlier
//      ones); in other frames the layout of the frame's end is the only one;
//   2. pointer: a press goes to the top-most raycast-target graphic under it (the last one in
//      the draw list whose rectangle and masks contain it), then to the PointerTargets as
//      PointerTarget.h describes; presses that hit no widget reach nothing;
//   3. keyboard: the focused input field takes the typing;
//   4. selectables repaint their tints.
// At the end of the frame (EndFrame) the layout and the draw list are refreshed once more and
// dirty meshes rebuilt, so what the front-end draws after Step matches the frame's changes. The
// layout of a frame in which nothing it reads changed would be the last one again, so it stands:
// the screen size, World::layoutChanges (objects of the interface, interface settings) and the
// local placements of the laid-out objects are the same. Groups and masks have settings in plain
// fields, so a layout with one of them active is always done again.
// Works the same headless and in a window: it only reads world.input().
//
// Drawing (the front-end, after Step): for each visible item of drawList(), in order, draw
// item.graphic->MeshFor(item.rect) transformed by item.matrix into screen pixels (origin at the
// bottom-left), colours multiplied by item.tint, cut to item.clip when item.clipped, with the
// graphic's mainTexture() (untextured when null). Text labels draw each quad with the glyph that
// glyphQuads() names, in the label's font and size. The pointers stay valid until the next Step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;
class InputField;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  Matrix4x4 matrix;  // rectangle space to screen pixels
  Rect rect;         // the widget's rectangle (rectangle space) at the layout
  Rect clip;         // screen pixels; only meaningful when clipped
  bool clipped = false;
  bool visible = true;  // false for a mask's hidden graphic (still hit-tested)
  Color tint = Color::White();
};

class UiSystem : public WorldModule {
 public:
  static UiSystem& Of(World& world);

  // Steps 1-4 above, once per frame (later calls in the same frame do nothing).
  void RunFrame(World& world);
  void EndFrame(World& world) override;
  // Step 1 alone, at once (for builders and tests that read rectangles before a frame).
  void Layout(World& world);

  const std::vector<UiDrawItem>& drawList() const { return drawList_; }
  // The top-most raycast-target graphic at a screen point, after the last layout.
  Graphic* Raycast(Vector2 screen) const;

  InputField* focused() const;
  void SetFocus(InputField* field);

  // Screen pixels the pointer must move before a drag begins.
  float dragThreshold = 10;

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

 private:
  // `rect` and `rectOwner`: the nearest rectangle at or above `object` (its own, or an
  // ancestor's when it has none), which its children lay out in.
  // `parts`: own's parts (null with own). `matrixStamp`: the stamp of `matrix` when it is a
  // rectangle's screen matrix (0 otherwise).
  void LayoutTree(GameObject& object, RectTransform* own, const RectTransform::Parts* parts,
                  const Matrix4x4& matrix, uint64_t matrixStamp, const Rect& rect, Handle rectOwner,
                  const Rect& clip, bool clipped);
  void AddGraphic(Graphic* g, const Matrix4x4& matrix, const Rect& rect, const Rect& clip,
                  bool clipped, bool visible);
  void HandlePointer(World& world);
  // Whether the last layout is the one a new one would give (see above).
  bool LayoutStands(World& world) const;
  PointerTarget* FindTarget(GameObject* from, PointerPhase phase) const;

  std::vector<Ref<Canvas>> canvases_;
  std::vector<UiDrawItem> drawList_;
  std::vector<Canvas*> canvasOrder_;  // kept to spare an allocation per frame
  // What the last layout read, for LayoutStands.
  struct Placed {
    const Transform* transform;
    uint64_t version;
  };
  std::vector<Placed> placed_;
  uint64_t laidOutAt_ = 0;  // World::layoutChanges after it
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  bool laidOut_ = false;
  bool laidOutPlainFields_ = false;  // an active group or mask was in it
  int64_t lastFrame_ = -1;

  Ref<InputField> focused_;
  Ref<PointerTarget> pressTarget_, clickTarget_, dragTarget_;
  Vector2 pressPosition_{}, lastPosition_{};
  bool pressActive_ = false;
  bool dragging_ = false;
};

}  // namespace engine::ui
