// Game objects: a name, a place in the tree, an active flag, a layer, a tag, a transform and the
// components attached to it. Objects are made and destroyed through their World.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Component.h"
#include "engine/ComponentCast.h"
#include "engine/Math.h"
#include "engine/Names.h"
#include "engine/Object.h"

namespace engine {

class World;
class GameObject;
class Transform;
class ClipBinding;
namespace physics {
class PhysicsScene;
}

// Told of every change of a watched transform's world placement (physics watches the objects
// of its colliders, so that a sync visits only the colliders that moved). `withinCarrier`: the
// change is one of the placement relative to the carrier above (see Transform::SetCarrier): the
// object or one of its ancestors below the carrier was edited or got another parent; a change
// that only the carrier's own move (or its ancestors') brings is not.
class TransformWatcher {
 public:
  virtual void TransformMoved(Transform& t, bool withinCarrier) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Placement of an object relative to its parent. World values are derived on demand and cached.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  // What position() and rotation() give, bit for bit, made from the parent's world values
  // without making this object's own: objects that only ask where they are (track pieces under a
  // block that the sliding pool moved) then share one making of their parent's instead of each
  // making its whole world matrix again.
  Vector3 PositionFromParent() const;
  Quaternion RotationFromParent() const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  // World scale, ignoring skew from rotated, non-uniformly scaled parents.
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  const Matrix4x4& localToWorldMatrix() const;
  // Kept until the world placement changes: objects placed in world space under a parent that
  // stays (the hero, its shadow) ask for it every frame.
  const Matrix4x4& worldToLocalMatrix() const;

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

  enum class Space { Self, World };
  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

  // Goes up by one every time the world placement of this object changes (also through a
  // parent, but not through a carrier's move: see SetCarrier). Physics compares it to decide
  // what to sync.
  uint64_t version() const { return version_; }
  // Changes whenever the world rotation, the lossy scale or the matrix's rotation and scale part
  // may have changed (and never comes back to an earlier value, also across objects), so that a
  // transform that only moved keeps all of them bit for bit. Brings the world values up to date.
  uint64_t turnStamp() const {
    Recompute();
    return turnStamp_;
  }
  // A carrier moves many objects at once (physics makes its moving origin one). Its moves do not
  // go down to what lies below it: each object finds out when its world values are next read,
  // and neither its version nor its watcher hears of them. An edit below a carrier tells every
  // watcher of the edited subtree that it is one within the carrier. (Watchers under a carrier
  // must want that: PhysicsWorld::SetMovingOrigin names one for its colliders.)
  void SetCarrier(bool carrier);
  bool isCarrier() const { return carrier_; }
  // The nearest carrier above this object (not counting itself), or null.
  const Transform* CarrierAbove() const;

 private:
  friend class GameObject;
  friend class World;
  friend class ClipBinding;
  friend class physics::PhysicsScene;
  // `source`: this transform's own placement changed (false for descendants it carries along);
  // `withinCarrier`: see TransformWatcher (worked out here for a source, unless forced by a new
  // parent).
  void MarkDirty(bool source = true, bool withinCarrier = false);
  // The world values need making again: marked so, or the carrier above moved since.
  bool Stale() const {
    if (dirty_) return true;
    const Transform* carrier = CarrierAbove();
    return carrier && carrier->carrierMoves_ != carrierMovesSeen_;
  }
  // Stores `unit` as the local rotation, as SetLocalRotation stores the normalized form of what
  // it is given: a clip that holds its angles keeps the rotation it made of them.
  void SetNormalizedLocalRotation(Quaternion unit);
  void Recompute() const;

  // Written every frame by moving objects: kept together at the front.
  GameObject& owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable bool dirty_ = true;
  uint64_t version_ = 0;
  TransformWatcher* watcher_ = nullptr;
  bool carrier_ = false;
  uint64_t carrierMoves_ = 0;  // of a carrier
  mutable const Transform* carrierAbove_ = nullptr;
  mutable uint64_t carrierCheck_ = 0;      // the world's hierarchy count carrierAbove_ was found at
  mutable uint64_t carrierMovesSeen_ = 0;  // the carrier's moves the world values were made at
  mutable Matrix4x4 world_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
  // The local matrix and the world rotation are kept between recomputations: a track block's
  // pieces only move with their block, and a move alone changes neither (nor its rounding).
  mutable Matrix4x4 local_{};
  mutable Quaternion parentRotation_{};  // the parent's world rotation that worldRotation_ used
  mutable bool localMoved_ = true;       // local_'s translation is stale
  mutable bool localTurned_ = true;      // local_'s rotation and scale, and worldRotation_
  mutable uint64_t turnStamp_ = 0;
  mutable uint64_t parentTurnStamp_ = 0;  // the parent's stamp the world values were made with
  mutable Matrix4x4 worldInverse_{};
  mutable bool inverseKnown_ = false;  // worldInverse_ is world_'s inverse
};

class GameObject : public Object {
 public:
  GameObject(World& world, std::string_view name) : GameObject(world, SharedName(name)) {}
  // Takes an existing object's name as it is (a copy of an object shares its original's name).
  GameObject(World& world, SharedName name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return world_; }
  const std::string& name() const { return name_.str(); }
  void SetName(std::string_view name) { name_ = SharedName(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Tree.
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  // Room for `count` children in all: a pool that moves its objects under this one in play
  // reserves it while loading, so that the move finds the room there.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  GameObject* GetChild(size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
  }
  // Moves this object under `parent` (null: to the scene root), as the last child. With
  // worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
  bool IsChildOf(const GameObject& ancestor) const;
  // A direct child by name, or a descendant by a path of names "a/b/c".
  GameObject* Find(std::string_view path) const;
  // Depth-first, pre-order search of the descendants (not this object) by name: a grandchild in
  // an earlier branch is found before a later sibling.
  GameObject* FindDeep(std::string_view name) const;

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // A template, or an object under one: never active in the scene, never called back.
  bool isTemplate() const;

  // Layer (0..31, named through Layers) and tag.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentCopy(const Component& original);
  std::span<const std::unique_ptr<Component>> components() const { return components_; }
  // Room for `count` components in all, for an object that is given one in play (a coin's pull),
  // reserved while loading.
  void ReserveComponents(size_t count) { components_.reserve(count); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its parents upwards.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  bool isDestroying() const { return destroying_; }

  // The interface layout reads this object: changes of its children, components and activity
  // (and of its children's) count in World::layoutChanges from now on.
  void WatchLayout() { layoutWatched_ = true; }
  // Counts a change of this object there when the layout watches it or its parent.
  void NoteLayoutChange();

 private:
  friend class World;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  std::unique_ptr<GameObject> Detach();
  bool ParentActive() const;

  // Hot fields first: the per-frame lists read the flags, moving objects the transform.
  World& world_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool templateRoot_ = false;
  bool inScene_ = false;     // a root of the scene (not a template or an object being copied)
  bool persistent_ = false;  // survives scene loads
  bool destroying_ = false;
  bool batchListed_ = false;  // already in the list of objects a build batch calls back
  bool layoutWatched_ = false;
  int layer_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  BlockVector<std::unique_ptr<GameObject>> children_;
  BlockVector<std::unique_ptr<Component>> components_;
  SharedName name_;
  std::string tag_ = "Untagged";
};

inline Transform& Component::transform() const {
  return owner_->transform();
}
inline World& Component::world() const {
  return owner_->world();
}
// Inline: the per-frame passes (the interface's layout above all) ask it of every widget.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
