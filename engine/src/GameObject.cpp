#include "engine/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/World.h"

namespace engine {

// ---- Transform ----

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::MarkDirty(bool source, bool withinCarrier) {
  ++version_;
  // Already dirty, and no one to tell nor anything below: a particle posed twice a frame.
  if (dirty_ && !watcher_ && !carrier_ && owner_.children_.empty()) return;
  if (source && !withinCarrier) withinCarrier = CarrierAbove() != nullptr;
  if (watcher_) watcher_->TransformMoved(*this, withinCarrier);
  if (carrier_) {
    // What lies below finds out when read (see Stale).
    ++carrierMoves_;
    dirty_ = true;
    return;
  }
  // A dirty transform's descendants are dirty already; an edit below a carrier still goes down
  // to every watcher.
  if (dirty_ && !withinCarrier) return;
  dirty_ = true;
  for (const auto& child : owner_.children_) child->transform_.MarkDirty(false, withinCarrier);
}

const Transform* Transform::CarrierAbove() const {
  const uint64_t now = owner_.world_.hierarchyChanges();
  if (carrierCheck_ != now) {
    carrierCheck_ = now;
    carrierAbove_ = nullptr;
    for (const GameObject* o = owner_.parent(); o; o = o->parent())
      if (o->transform_.carrier_) {
        carrierAbove_ = &o->transform_;
        break;
      }
  }
  return carrierAbove_;
}

void Transform::SetCarrier(bool carrier) {
  if (carrier_ == carrier) return;
  carrier_ = carrier;
  owner_.world_.NoteHierarchyChange();
  // No longer a carrier: what it carried may not know of its last moves.
  if (!carrier)
    for (const auto& child : owner_.children_) child->transform_.MarkDirty(false, true);
}

namespace {
// What a root's cached world rotation was made with: no parent's rotation has these bits.
const Quaternion kNoParent{
    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};

// Stamps of world rotation and scale parts: unique across all transforms, so that a child that
// gets another parent never mistakes the new parent's stamp for the old one's.
uint64_t NextTurnStamp() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
// Never a stamp: the world values must be made afresh next time.
constexpr uint64_t kStaleStamp = std::numeric_limits<uint64_t>::max();

bool FiniteTranslation(const Matrix4x4& m) {
  // A product with 0 is a zero for every finite value and NaN for the others, and a NaN stays
  // in the sum: one test for four, in a few instructions and no branches.
  const float* t = m.m[3];
  return std::isfinite(t[0] * 0.0f + t[1] * 0.0f + t[2] * 0.0f + t[3] * 0.0f);
}
}  // namespace

void Transform::Recompute() const {
  if (!Stale()) return;
  if (const Transform* carrier = CarrierAbove()) carrierMovesSeen_ = carrier->carrierMoves_;
  const bool turned = localTurned_;
  if (localTurned_) {
    local_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  } else if (localMoved_) {
    local_.m[3][0] = localPosition_.x;
    local_.m[3][1] = localPosition_.y;
    local_.m[3][2] = localPosition_.z;
  }
  if (const Transform* p = parent()) {
    const Matrix4x4& parentWorld = p->localToWorldMatrix();
    // The rotation and scale columns of the product take the parent's translation only times
    // the zeros of the local matrix's last row, which add nothing while that translation is
    // finite: a move of this object or of its parents leaves them, and the world rotation and
    // scale, as they were, and only the translation column needs making again (as the full
    // product makes it).
    const bool finite = FiniteTranslation(parentWorld);
    if (!turned && finite && p->turnStamp_ == parentTurnStamp_) {
      for (int row = 0; row < 4; ++row) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += parentWorld.m[k][row] * local_.m[3][k];
        world_.m[3][row] = sum;
      }
    } else {
      world_ = parentWorld * local_;
      const Quaternion parentRotation = p->rotation();
      if (turned || !SameBits(parentRotation, parentRotation_)) {
        parentRotation_ = parentRotation;
        worldRotation_ = (parentRotation * localRotation_).Normalized();
      }
      worldScale_ = Vector3::Scale(p->lossyScale(), localScale_);
      parentTurnStamp_ = finite ? p->turnStamp_ : kStaleStamp;
      turnStamp_ = NextTurnStamp();
    }
  } else {
    world_ = local_;
    if (turned || parentTurnStamp_ != 0) {
      if (turned || !SameBits(kNoParent, parentRotation_)) {
        parentRotation_ = kNoParent;
        worldRotation_ = localRotation_.Normalized();
      }
      worldScale_ = localScale_;
      parentTurnStamp_ = 0;  // no parent
      turnStamp_ = NextTurnStamp();
    }
  }
  localMoved_ = localTurned_ = false;
  inverseKnown_ = false;
  dirty_ = false;
}

// Recompute's own products: the translation column of parent * local, summed from zero in the
// same order (the local matrix's last column is the local position and a 1).
Vector3 Transform::PositionFromParent() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  const Matrix4x4& m = p->localToWorldMatrix();
  Vector3 out;
  for (int row = 0; row < 3; ++row) {
    float sum = 0;
    sum += m.m[0][row] * localPosition_.x;
    sum += m.m[1][row] * localPosition_.y;
    sum += m.m[2][row] * localPosition_.z;
    sum += m.m[3][row] * 1.0f;
    out[row] = sum;
  }
  return out;
}

Quaternion Transform::RotationFromParent() const {
  const Transform* p = parent();
  return p ? (p->rotation() * localRotation_).Normalized() : localRotation_.Normalized();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  localMoved_ = true;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.Normalized();
  localTurned_ = true;
  MarkDirty();
}
void Transform::SetNormalizedLocalRotation(Quaternion unit) {
  localRotation_ = unit;
  localTurned_ = true;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  localTurned_ = true;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  Recompute();
  return world_;
}
Vector3 Transform::position() const {
  return localToWorldMatrix().Translation();
}
Quaternion Transform::rotation() const {
  Recompute();
  return worldRotation_;
}
Vector3 Transform::lossyScale() const {
  Recompute();
  return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
  if (const Transform* par = parent())
    SetLocalPosition(par->InverseTransformPoint(p));
  else
    SetLocalPosition(p);
}

void Transform::SetRotation(Quaternion q) {
  if (const Transform* par = parent())
    SetLocalRotation(Quaternion::Inverse(par->rotation()) * q);
  else
    SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  const Matrix4x4& world = localToWorldMatrix();
  if (!inverseKnown_) {
    worldInverse_ = world.Inverse();
    inverseKnown_ = true;
  }
  return worldInverse_;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  return worldToLocalMatrix().MultiplyPoint(p);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 euler, Space relativeTo) {
  Quaternion r = Quaternion::Euler(euler);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - position();
  if (d.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, up));
}

// ---- GameObject ----

GameObject::GameObject(World& world, SharedName name)
    : world_(world), transform_(*this), name_(name) {}

GameObject::~GameObject() {
  // Children first, then components, so that nothing refers to a half-destroyed parent.
  children_.clear();
  components_.clear();
}

bool GameObject::ParentActive() const {
  return parent_ ? parent_->activeInHierarchy_ : inScene_;
}

bool GameObject::isTemplate() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->templateRoot_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.OnActiveChanged(*this);
}

void GameObject::NoteLayoutChange() {
  if (layoutWatched_ || (parent_ && parent_->layoutWatched_)) world_.NoteLayoutChange();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  NoteLayoutChange();
  c->owner_ = this;
  c->sequence_ = world_.nextSequence_++;
  components_.push_back(std::move(c));
  world_.ComponentAttached(*components_.back());
}

Component* GameObject::AddComponentCopy(const Component& original) {
  std::unique_ptr<Component> c = original.Clone();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

std::unique_ptr<GameObject> GameObject::Detach() {
  world_.NoteHierarchyChange();
  NoteLayoutChange();
  auto& siblings = parent_ ? parent_->children_ : world_.roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& p) { return p.get() == this; });
  if (it == siblings.end()) {
    // A template root.
    auto& templates = world_.templates_;
    auto t = std::find_if(templates.begin(), templates.end(),
                          [this](const auto& p) { return p.get() == this; });
    if (t == templates.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*t);
    templates.erase(t);
    templateRoot_ = false;
    return self;
  }
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  inScene_ = false;
  return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || inScene_)) {
    SetAsLastSibling();
    return;
  }
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  Vector3 pos = transform_.position();
  Quaternion rot = transform_.rotation();
  Vector3 scale = transform_.lossyScale();
  std::unique_ptr<GameObject> self = Detach();
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    inScene_ = true;
    world_.roots_.push_back(std::move(self));
  }
  // Below a carrier or not, the object's place relative to it is another now.
  if (worldPositionStays) {
    transform_.MarkDirty(true, true);
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    Vector3 ps = newParent ? newParent->transform_.lossyScale() : Vector3::One();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  } else {
    transform_.MarkDirty(true, true);
  }
  world_.OnActiveChanged(*this);
}

size_t GameObject::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : world_.roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
  auto& siblings = parent_ ? parent_->children_ : world_.roots_;
  size_t from = GetSiblingIndex();
  if (from >= siblings.size() || siblings[from].get() != this) return;
  index = std::min(index, siblings.size() - 1);
  if (index == from) return;
  NoteLayoutChange();
  std::unique_ptr<GameObject> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject* GameObject::FindDeep(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (GameObject* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

}  // namespace engine
