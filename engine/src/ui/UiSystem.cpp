/*
 * Lays out the canvases into one back-to-front draw list and uses the same list to find what the
 * pointer hits. RunFrame handles pointer and keyboard input, laying out first when the pointer is
 * in use; EndFrame lays out again if anything has changed and has the meshes built. A layout is
 * reused only while the change counter, screen size and transform versions recorded with it still
 * match. Press, click and drag targets are chosen at the press and kept until release.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScrollArea.h"
#include "ui/LayoutSteps.h"

namespace engine::ui {

// Creates the world's UI module on first use, so callers need no setup step.
UiSystem& UiSystem::Of(World& world) {
  if (UiSystem* ui = world.GetModule<UiSystem>()) return *ui;
  return world.AddModule<UiSystem>();
}

void UiSystem::Register(Canvas& canvas) {
  // Removes an earlier entry first, so a canvas is listed once, and also notes the layout change
  // that a new canvas needs.
  Unregister(canvas);
  canvases_.push_back(Ref<Canvas>(canvas));
}

void UiSystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  canvas.world().NoteLayoutChange();
}

InputField* UiSystem::focused() const {
  return focused_.get();
}

void UiSystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // The new field is stored before the old one is told, so code run by Unfocus already sees the
  // new focus.
  focused_ = field;
  if (old && old->isFocused()) old->Unfocus();
}

void UiSystem::Layout(World& world) {
  drawList_.clear();
  placed_.clear();
  laidOutPlainFields_ = false;
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*>& order = canvasOrder_;
  order.clear();
  for (const Ref<Canvas>& c : canvases_)
    if (c->isActiveAndEnabled()) order.push_back(c.get());
  // By sorting order, ties in creation order. An insertion sort: a handful of canvases, and
  // std::stable_sort takes a heap buffer every call.
  for (size_t i = 1; i < order.size(); ++i) {
    Canvas* c = order[i];
    size_t j = i;
    // The strict comparison keeps canvases of equal order in the sequence they were collected.
    for (; j > 0 && order[j - 1]->sortingOrder() > c->sortingOrder(); --j) order[j] = order[j - 1];
    order[j] = c;
  }
  const Input& input = world.input();
  for (Canvas* canvas : order) {
    float s = canvas->scaleFactor();
    RectTransform& rt = canvas->rectTransform();
    rt.PlaceAsRoot(input.screenWidth() * 0.5f, input.screenHeight() * 0.5f, s);
    canvas->gameObject().WatchLayout();
    LayoutTree(canvas->gameObject(), &rt, &rt.parts(), rt.screenMatrix_, rt.matrixStamp_,
               rt.RootRect(*canvas, s), rt.handle(), {}, false);
  }
  // Read once the pass is over: following a parent moves widgets.
  for (Placed& p : placed_) p.version = p.transform->version();
  // Also taken after the pass, so changes noted by the pass itself don't make its own result look
  // stale.
  laidOutAt_ = world.layoutChanges();
  laidOutWidth_ = input.screenWidth();
  laidOutHeight_ = input.screenHeight();
  laidOut_ = true;
}

// Tells whether the last draw list can be used again. An active mask or layout group sets
// laidOutPlainFields_, and then the answer is no, so such interfaces are laid out anew at the end
// of each frame.
bool UiSystem::LayoutStands(World& world) const {
  if (!laidOut_ || laidOutPlainFields_ || laidOutAt_ != world.layoutChanges()) return false;
  const Input& input = world.input();
  if (input.screenWidth() != laidOutWidth_ || input.screenHeight() != laidOutHeight_) return false;
  // No object of the interface went since (that is a layout change): the transforms are there.
  for (const Placed& p : placed_)
    if (p.transform->version() != p.version) return false;
  return true;
}

inline void UiSystem::AddGraphic(Graphic* g, const Matrix4x4& matrix, const Rect& rect,
                                 const Rect& clip, bool clipped, bool visible) {
  // The tint is copied at layout time, while the mesh is asked for later, in EndFrame.
  if (g && g->isActiveAndEnabled())
    drawList_.push_back({g, matrix, rect, clip, clipped, visible, g->tint()});
}

// Adds an object's own graphics before its children's, so children draw on top and later siblings
// cover earlier ones. `own` and `parts` come together: both are null for an object without a
// rectangle, whose components are then searched one by one. `rect` and `rectOwner` describe the
// nearest rectangle, which children are placed against.
void UiSystem::LayoutTree(GameObject& object, RectTransform* own, const RectTransform::Parts* parts,
                          const Matrix4x4& matrix, uint64_t matrixStamp, const Rect& rect,
                          Handle rectOwner, const Rect& clip, bool clipped) {
  Mask* mask = nullptr;
  if (own) {
    mask = parts->mask.get();
    if (mask && mask->isActiveAndEnabled()) laidOutPlainFields_ = true;
    // A mask that hides its graphic still adds it to the list, marked invisible: Raycast doesn't
    // look at that flag, so the area can still take the pointer.
    bool hideOwn = mask && mask->isActiveAndEnabled() && !mask->showGraphic;
    for (const Ref<Graphic>& g : parts->graphics)
      AddGraphic(g.get(), matrix, rect, clip, clipped, !hideOwn);
  } else {
    for (const auto& c : object.components())
      AddGraphic(dynamic_cast<Graphic*>(c.get()), matrix, rect, clip, clipped, true);
  }
  Rect childClip = clip;
  bool childClipped = clipped;
  // A mask clips its children, not its own graphics, which were added above with the clip it
  // inherited.
  if (own && mask && mask->isActiveAndEnabled()) {
    Vector3 a = matrix.MultiplyPoint({rect.xMin(), rect.yMin(), 0});
    Vector3 b = matrix.MultiplyPoint({rect.xMax(), rect.yMax(), 0});
    Vector3 c = matrix.MultiplyPoint({rect.xMin(), rect.yMax(), 0});
    Vector3 d = matrix.MultiplyPoint({rect.xMax(), rect.yMin(), 0});
    // The clip is the upright box around the four transformed corners, so a rotated mask clips to
    // its bounding box and not to its slanted edges.
    Rect bounds = Rect::MinMax({std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})},
                               {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})});
    // Nested masks narrow the clip: children show only where all the masks above them overlap.
    childClip = clipped ? Rect::Intersect(clip, bounds) : bounds;
    childClipped = true;
  }
  for (size_t i = 0; i < object.childCount(); ++i) {
    GameObject* child = object.GetChild(i);
    child->WatchLayout();  // inactive ones too: their activation is a layout change
    if (!child->activeInHierarchy()) continue;
    RectTransform* rt = own ? own->ChildRect(i, *child) : RectTransform::On(*child);
    // An object without a rectangle only passes its transform on; its children are still placed
    // against the rectangle above it. The matrix made here belongs to no widget, hence the stamp
    // of 0.
    if (!rt) {
      if (Canvas* nested = child->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled())
        continue;
      const Transform& t = child->transform();
      // The version is a placeholder until Layout fills it in after the whole pass.
      placed_.push_back({&t, 0});
      Matrix4x4 m = matrix * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
      LayoutTree(*child, nullptr, nullptr, m, 0, rect, rectOwner, childClip, childClipped);
      continue;
    }
    // Neither the group's arrangement nor following the parent adds or removes components: the
    // parts found here hold for the widget's own pass too.
    const RectTransform::Parts& childParts = rt->parts();
    // A canvas further down is a root of its own, laid out in its place in the order.
    if (Canvas* nested = childParts.canvas.get(); nested && nested->isActiveAndEnabled()) continue;
    // A group first sets its own height and its rows' places, which the rectangles below use.
    if (VerticalLayoutGroup* group = childParts.group.get(); group && group->isActiveAndEnabled()) {
      laidOutPlainFields_ = true;
      group->Arrange();
    }
    placed_.push_back({&child->transform(), 0});
    // The rectangle comes before the matrix, and both before the children, which are placed
    // against them.
    Rect childRect = rt->FollowParent(rect, rectOwner);
    const Matrix4x4& m = rt->PlaceUnder(matrix, matrixStamp);
    LayoutTree(*child, rt, &childParts, m, rt->matrixStamp_, childRect, rt->handle(), childClip,
               childClipped);
  }
}

// Walks the draw list from the end, so the topmost graphic wins. The answer is only as current as
// the last Layout, which is why RunFrame lays out before a pointer in use is tested.
Graphic* UiSystem::Raycast(Vector2 screen) const {
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget()) continue;
    if (it->clipped && !it->clip.Contains(screen)) continue;
    // The test is done in the graphic's own space, so rotated and scaled widgets are hit where
    // they are drawn.
    Vector3 local = it->matrix.Inverse().MultiplyPoint({screen.x, screen.y, 0});
    if (g->HitTest({local.x, local.y}, it->rect)) return g;
  }
  return nullptr;
}

// Climbs from the hit object to the first enabled target that accepts the phase, so phases can go
// to different objects: a press on a label may click the button around it and drag a list further
// up. The object holding the nearest canvas is still searched, but nothing above it.
PointerTarget* UiSystem::FindTarget(GameObject* from, PointerPhase phase) const {
  for (GameObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components())
      if (auto* t = dynamic_cast<PointerTarget*>(c.get());
          t && t->isActiveAndEnabled() && t->AcceptsPointer(phase))
        return t;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

namespace {

// Asked again before each event, since a target can be disabled or gone between press and release.
bool LiveTarget(PointerTarget* t) {
  return t && t->isActiveAndEnabled();
}

// An object counts as under itself. A null object gives false, so a release over nothing is no
// click.
bool IsUnder(GameObject* object, const GameObject& ancestor) {
  for (GameObject* o = object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

// Press or hold is handled first and release after it in the same call, so a press and release
// within one frame still give a full click.
void UiSystem::HandlePointer(World& world) {
  const Input& input = world.input();
  Vector2 pos = input.pointerPosition();
  PointerEvent e;
  e.position = pos;
  e.delta = pos - lastPosition_;

  if (input.GetPointerDown()) {
    Graphic* hit = Raycast(pos);
    GameObject* object = hit ? &hit->gameObject() : nullptr;
    pressActive_ = true;
    dragging_ = false;
    pressPosition_ = pos;
    // The pointer may have jumped here since the last frame, as a touch does, and that is not
    // movement of this press.
    e.delta = {};
    e.pressPosition = pos;
    e.hovered = object;
    pressTarget_ = FindTarget(object, PointerPhase::Down);
    clickTarget_ = FindTarget(object, PointerPhase::Click);
    dragTarget_ = FindTarget(object, PointerPhase::Drag);
    // A press anywhere but on the focused field takes the focus away, before the new target hears
    // of the press.
    if (InputField* f = focused_.get(); f && static_cast<PointerTarget*>(f) != clickTarget_.get())
      f->Unfocus();
    if (PointerTarget* t = pressTarget_.get(); LiveTarget(t)) t->OnPointerDown(e);
  } else if (pressActive_ && input.GetPointer()) {
    e.pressPosition = pressPosition_;
    e.hovered = nullptr;
    if (Graphic* hit = Raycast(pos)) e.hovered = &hit->gameObject();
    PointerTarget* drag = dragTarget_.get();
    // Movement within the threshold still counts as a click. With a threshold of 10, a drag begins
    // only once the pointer is more than 10 from the press point, not by distance travelled.
    if (!dragging_ && LiveTarget(drag) && Vector2::Distance(pos, pressPosition_) > dragThreshold) {
      dragging_ = true;
      drag->OnBeginDrag(e);
    }
    if (dragging_ && LiveTarget(drag) && !(e.delta == Vector2{})) drag->OnDrag(e);
    if (PointerTarget* t = pressTarget_.get(); LiveTarget(t)) t->OnPointerHeld(e);
  }

  // Also ends the press when the button is simply no longer held, so a missed release event can't
  // leave it stuck.
  if (pressActive_ && (input.GetPointerUp() || !input.GetPointer())) {
    e.pressPosition = pressPosition_;
    e.hovered = nullptr;
    if (Graphic* hit = Raycast(pos)) e.hovered = &hit->gameObject();
    if (PointerTarget* t = pressTarget_.get(); LiveTarget(t)) t->OnPointerUp(e);
    PointerTarget* drag = dragTarget_.get();
    PointerTarget* click = clickTarget_.get();
    // Once a drag has begun the release is no longer a click, even if the pointer returns to where
    // it started.
    if (dragging_) {
      if (LiveTarget(drag)) drag->OnEndDrag(e);
    } else if (LiveTarget(click) && IsUnder(e.hovered, click->gameObject())) {
      click->OnPointerClick(e);
    }
    pressActive_ = dragging_ = false;
    pressTarget_ = clickTarget_ = dragTarget_ = nullptr;
  }
  lastPosition_ = pos;
}

void UiSystem::RunFrame(World& world) {
  // Further calls in the same frame do nothing, so input isn't handled twice.
  if (world.time().frameCount() == lastFrame_) return;
  lastFrame_ = world.time().frameCount();
  // The frame's one layout is the one at its end (for drawing); a pointer that presses, holds or
  // lets go is hit-tested against the widgets as they stand now, so only then is there a second.
  const Input& input = world.input();
  if (pressActive_ || input.GetPointerDown() || input.GetPointer() || input.GetPointerUp())
    Layout(world);
  HandlePointer(world);
  // Runs after the pointer, so keys go to the field that has focus once this frame's press is
  // dealt with. A field that was disabled loses focus instead of taking keys.
  if (InputField* f = focused_.get()) {
    if (f->isActiveAndEnabled())
      f->ProcessKeyboard(world.input());
    else
      f->Unfocus();
  }
}

// Meshes are requested even when the layout is reused, since a graphic may need a new one without
// having moved.
void UiSystem::EndFrame(World& world) {
  if (!LayoutStands(world)) Layout(world);
  for (UiDrawItem& item : drawList_) item.graphic->MeshFor(item.rect);
}

}  // namespace engine::ui
