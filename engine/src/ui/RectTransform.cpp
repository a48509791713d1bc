/*
 * Works out the size and place of UI rectangles and remembers results between frames. Sizes are
 * resolved upwards through the parents until a canvas root, which takes its canvas's size, or a
 * rectangle without a parent. Each newly computed screen matrix gets a fresh stamp, by which
 * children can tell that their parent has not moved. Setters go through Edit, which notes a layout
 * change only when a value differs.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollArea.h"
#include "ui/LayoutSteps.h"

namespace engine::ui {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30
  // give x0 = 20, x1 = 10 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {
Canvas* FirstCanvas(const GameObject& object) {
  // The class is final, so the exact type is what a dynamic_cast would accept.
  for (const auto& c : object.components())
    if (typeid(*c) == typeid(Canvas) && !c->isDestroying()) return static_cast<Canvas*>(c.get());
  return nullptr;
}

// Stamps of screen matrices, unique across all widgets (of every world and thread).
std::atomic<uint64_t> matrixStamps{0};
}  // namespace

RectTransform* RectTransform::On(const GameObject& object) {
  // The class is final, so the exact type is what a dynamic_cast would accept.
  for (const auto& c : object.components())
    if (typeid(*c) == typeid(RectTransform) && !c->isDestroying())
      return static_cast<RectTransform*>(c.get());
  return nullptr;
}

// The slower half of ChildRect: searches the child and stores the answer in its slot. A child
// without a rectangle stores an empty handle, which ChildRect does not accept, so it is searched
// again next time.
RectTransform* RectTransform::FindChildRect(size_t index, const GameObject& child) {
  RectTransform* rt = On(child);
  if (index >= children_.size()) children_.resize(index + 1);
  children_[index] = {child.handle(), rt ? rt->handle() : Handle{}};
  return rt;
}

void RectTransform::NewMatrixStamp() {
  // Adding 1 makes the first stamp 1, because PlaceUnder treats 0 as no stamp. Relaxed order is
  // enough, since only uniqueness matters and no other data is published through the counter.
  matrixStamp_ = matrixStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

void RectTransform::Place(const Matrix4x4& parentMatrix, uint64_t parentStamp, const Transform& t) {
  Placement& p = placement_;
  const Vector3 position = t.localPosition(), scale = t.localScale();
  const Quaternion rotation = t.localRotation();
  // The parent's matrix stands on the left, so a point goes through the local transform first.
  screenMatrix_ = parentMatrix * Matrix4x4::TRS(position, rotation, scale);
  NewMatrixStamp();
  // Both kinds of placement write screenMatrix_, so each one forgets the other's inputs. Otherwise
  // a later PlaceAsRoot with its old values would keep this matrix.
  rootPlacement_.known = false;
  p.parent = parentMatrix;
  p.parentStamp = parentStamp;
  p.position = position;
  p.rotation = rotation;
  p.scale = scale;
  p.known = true;
}

void RectTransform::PlaceAsRoot(float centerX, float centerY, float scale) {
  RootPlacement& r = rootPlacement_;
  placement_.known = false;
  // Returning here also keeps the old stamp, so children placed under it need no new matrix.
  if (r.known && SameBits(r.centerX, centerX) && SameBits(r.centerY, centerY) &&
      SameBits(r.scale, scale))
    return;
  screenMatrix_ = Matrix4x4::TRS({centerX, centerY, 0}, Quaternion::Identity(), {scale, scale, 1});
  NewMatrixStamp();
  r = {centerX, centerY, scale, true};
}

void RectTransform::Edit(Vector2& field, Vector2 value) {
  if (SameBits(field, value)) return;
  field = value;
  world().NoteLayoutChange();
}

void RectTransform::SetAnchorMin(Vector2 a) {
  Edit(anchorMin_, a);
}

void RectTransform::SetAnchorMax(Vector2 a) {
  Edit(anchorMax_, a);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Edit(anchorMin_, min);
  Edit(anchorMax_, max);
}

void RectTransform::SetPivot(Vector2 p) {
  Edit(pivot_, p);
}

void RectTransform::SetSizeDelta(Vector2 s) {
  Edit(sizeDelta_, s);
}

RectTransform* RectTransform::parentRect() const {
  // A canvas root ends the chain even when its object has parents.
  if (canvasRoot_) return nullptr;
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* rt = On(*o)) return rt;
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* rt = this; rt; rt = rt->parentRect())
    if (rt->canvasRoot_) return rt->GetComponent<Canvas>();
  return nullptr;
}

Vector2 RectTransform::size() const {
  if (canvasRoot_)
    if (Canvas* c = FirstCanvas(gameObject())) return c->size();
  RectTransform* parent = parentRect();
  // parent->rect() asks for the parent's own size in turn. With no parent, sizeDelta_ is the size
  // itself.
  return parent ? SizeIn(parent->rect()) : sizeDelta_;
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  Vector2 p = canvasRoot_ ? Vector2{0.5f, 0.5f} : pivot_;
  // The local origin lies at the pivot: 200 by 100 with pivot (0.5, 0) spans x from -100 to 100
  // and y from 0 to 100.
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

// Gives a canvas root's rectangle from the caller's scale factor. If the canvas is not the first
// on this object, the ordinary rect() answers instead.
Rect RectTransform::RootRect(const Canvas& canvas, float scaleFactor) {
  if (!canvasRoot_) return rect();
  // Found first once, it stays first while it lives: components only come after the others.
  if (rootCanvas_ != canvas.handle() || canvas.isDestroying()) {
    if (FirstCanvas(gameObject()) != &canvas) return rect();
    rootCanvas_ = canvas.handle();
  }
  Vector2 s = canvas.SizeAt(scaleFactor);
  Vector2 p{0.5f, 0.5f};
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = parentRect();
  return parent ? AnchorReferenceIn(parent->rect()) : Vector2{};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 local = transform().localPosition();
  RectTransform* parent = parentRect();
  // Under the same parent, the reference last placed with is the one the local position contains.
  // With local x 70 and reference 50 the answer stays 20, even if the parent's new size would now
  // give a reference of 60.
  bool samePlacement = placed_ && lastParent_ == (parent ? parent->handle() : Handle{});
  Vector2 ref = samePlacement ? lastReference_ : AnchorReference();
  return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector2 ref = AnchorReference();
  Vector3 local = transform().localPosition();
  transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, local.z});
  RectTransform* parent = parentRect();
  world().NoteLayoutChange();
  // anchoredPosition and MoveBy measure from this reference, so it must be the one just added to
  // the local position.
  lastReference_ = ref;
  lastParent_ = parent ? parent->handle() : Handle{};
  placed_ = true;
}

// Shifts by the change in reference, which keeps the anchored offset: from 50 to 60, local x 70
// becomes 80. lastReference_ is not updated here, so a second call with the same ref would shift
// again.
void RectTransform::MoveBy(Vector2 ref) {
  Vector3 local = transform().localPosition();
  transform().SetLocalPosition(
      {local.x + ref.x - lastReference_.x, local.y + ref.y - lastReference_.y, local.z});
}

void RectTransform::SetSize(Vector2 s) {
  RectTransform* parent = parentRect();
  Vector2 parentSize = parent ? parent->size() : Vector2{};
  // The anchors already span a share of the parent, and sizeDelta_ holds the rest. For a width of
  // 300 in a parent of 400 with anchors at 0.25 and 0.75, it is 300 - 200 = 100.
  Edit(sizeDelta_, {s.x - (anchorMax_.x - anchorMin_.x) * parentSize.x,
                    s.y - (anchorMax_.y - anchorMin_.y) * parentSize.y});
}

void RectTransform::SetWidth(float width) {
  SetSize({width, size().y});
}
void RectTransform::SetHeight(float height) {
  SetSize({size().x, height});
}

void RectTransform::Stretch() {
  Edit(anchorMin_, {0, 0});
  Edit(anchorMax_, {1, 1});
  Edit(sizeDelta_, {0, 0});
  SetAnchoredPosition({0, 0});
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  // Uses the matrix of the last placement, so later moves show only after the next one.
  Vector3 p = screenMatrix_.MultiplyPoint({local.x, local.y, 0});
  return {p.x, p.y};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  Vector3 p = screenMatrix_.Inverse().MultiplyPoint({screen.x, screen.y, 0});
  return {p.x, p.y};
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
  Rect r = rect();
  return {LocalToScreen({r.xMin(), r.yMin()}), LocalToScreen({r.xMin(), r.yMax()}),
          LocalToScreen({r.xMax(), r.yMax()}), LocalToScreen({r.xMax(), r.yMin()})};
}

Rect RectTransform::ScreenBounds() const {
  std::array<Vector2, 4> c = ScreenCorners();
  Vector2 lo = c[0], hi = c[0];
  // Under rotation any corner can be the outermost, so all four are compared.
  for (Vector2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

// Rebuilds the list that parts() hands out when the owner, the component count or a listed part no
// longer matches. All graphics are kept in component order, but only the first mask, canvas and
// layout group.
const RectTransform::Parts& RectTransform::FindParts() {
  Parts& p = parts_;
  p = Parts{};
  for (const auto& c : gameObject().components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) p.graphics.push_back(g);
    if (auto* m = dynamic_cast<Mask*>(c.get()); m && !p.mask) p.mask = m;
    if (auto* k = dynamic_cast<Canvas*>(c.get()); k && !p.canvas) p.canvas = k;
    if (auto* v = dynamic_cast<VerticalLayoutGroup*>(c.get()); v && !p.group) p.group = v;
  }
  p.componentCount = gameObject().components().size();
  p.owner = gameObject().handle();
  return p;
}

}  // namespace engine::ui
