#include "engine/anim/ClipBinding.h"

#include <cstring>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

constexpr uint32_t Bit(AnimatedProperty p) {
  return 1u << static_cast<uint32_t>(p);
}
constexpr uint32_t kPosition = Bit(AnimatedProperty::PositionX) | Bit(AnimatedProperty::PositionY) |
                               Bit(AnimatedProperty::PositionZ);
constexpr uint32_t kRotation = Bit(AnimatedProperty::RotationX) | Bit(AnimatedProperty::RotationY) |
                               Bit(AnimatedProperty::RotationZ);
constexpr uint32_t kScale =
    Bit(AnimatedProperty::ScaleX) | Bit(AnimatedProperty::ScaleY) | Bit(AnimatedProperty::ScaleZ);
constexpr uint32_t kColor = Bit(AnimatedProperty::ColorR) | Bit(AnimatedProperty::ColorG) |
                            Bit(AnimatedProperty::ColorB) | Bit(AnimatedProperty::ColorA);

template <class T>
T* ResolveAs(Handle h) {
  // A live handle of the right generation is the very object bound, so its type is known.
  return static_cast<T*>(Object::Resolve(h));
}

}  // namespace

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
  targets_.clear();
  trackOrder_.clear();
  clip_ = &clip;
  root_ = root.handle();
  bound_ = true;
  boundTracks_ = 0;
  // Targets first, in the order their first track names them.
  BlockVector<uint32_t>& trackTarget = trackOrder_;  // reused: per track, its target or ~0
  trackTarget.resize(clip.tracks.size(), ~0u);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    GameObject* object = track.path.empty() ? &root : root.Find(track.path);
    if (!object || track.keys.empty()) continue;
    const uint32_t bit = Bit(track.property);
    Handle component;
    if (bit & kColor) {
      auto* g = object->GetComponent<ui::Graphic>();
      if (!g) continue;
      component = g->handle();
    } else if (track.property == AnimatedProperty::FillAmount) {
      auto* image = object->GetComponent<ui::Image>();
      if (!image) continue;
      component = image->handle();
    }
    uint32_t t = 0;
    while (t < targets_.size() && targets_[t].object != object->handle()) ++t;
    if (t == targets_.size()) {
      targets_.emplace_back();
      targets_.back().object = object->handle();
    }
    Target& target = targets_[t];
    if (bit & kColor) target.graphic = component;
    if (track.property == AnimatedProperty::FillAmount) target.image = component;
    target.channels |= bit;
    ++target.trackCount;
    trackTarget[i] = t;
    ++boundTracks_;
  }
  // Then the track indices grouped by target, after the per-track table in the same vector.
  const size_t n = clip.tracks.size();
  uint32_t next = 0;
  for (Target& target : targets_) {
    target.firstTrack = static_cast<uint32_t>(n) + next;
    next += target.trackCount;
    target.trackCount = 0;
  }
  trackOrder_.resize(n + next);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t t = trackOrder_[i];
    if (t == ~0u) continue;
    Target& target = targets_[t];
    trackOrder_[target.firstTrack + target.trackCount++] = static_cast<uint32_t>(i);
  }
}

void ClipBinding::Apply(const AnimationClip& clip, GameObject& root, float seconds) {
  if (!bound_ || clip_ != &clip || root_ != root.handle()) Bind(clip, root);
  bool anyActive = false;
  for (Target& target : targets_) {
    auto* object = ResolveAs<GameObject>(target.object);
    if (!object) continue;  // destroyed since binding
    const uint32_t ch = target.channels;
    Transform& tr = object->transform();
    Vector3 position = (ch & kPosition) ? tr.localPosition() : Vector3{};
    // With all three angles animated the current ones need not be read back.
    Vector3 euler =
        (ch & kRotation) && (ch & kRotation) != kRotation ? tr.localEulerAngles() : Vector3{};
    Vector3 scale = (ch & kScale) ? tr.localScale() : Vector3{};
    auto* graphic = (ch & kColor) ? ResolveAs<ui::Graphic>(target.graphic) : nullptr;
    Color color = graphic ? graphic->color() : Color{};
    float fill = 0;
    for (uint32_t k = 0; k < target.trackCount; ++k) {
      const AnimationTrack& track = clip.tracks[trackOrder_[target.firstTrack + k]];
      const float v = track.Evaluate(seconds);
      switch (track.property) {
        case AnimatedProperty::PositionX:
          position.x = v;
          break;
        case AnimatedProperty::PositionY:
          position.y = v;
          break;
        case AnimatedProperty::PositionZ:
          position.z = v;
          break;
        case AnimatedProperty::RotationX:
          euler.x = v;
          break;
        case AnimatedProperty::RotationY:
          euler.y = v;
          break;
        case AnimatedProperty::RotationZ:
          euler.z = v;
          break;
        case AnimatedProperty::ScaleX:
          scale.x = v;
          break;
        case AnimatedProperty::ScaleY:
          scale.y = v;
          break;
        case AnimatedProperty::ScaleZ:
          scale.z = v;
          break;
        case AnimatedProperty::ColorR:
          color.r = v;
          break;
        case AnimatedProperty::ColorG:
          color.g = v;
          break;
        case AnimatedProperty::ColorB:
          color.b = v;
          break;
        case AnimatedProperty::ColorA:
          color.a = v;
          break;
        case AnimatedProperty::FillAmount:
          fill = v;
          break;
        case AnimatedProperty::Active:
          anyActive = true;
          break;
      }
    }
    if (ch & kPosition) tr.SetLocalPosition(position);
    if (ch & kRotation) {
      if (!target.turned || std::memcmp(&euler, &target.turnedEuler, sizeof euler) != 0) {
        auto turn = [&target](int axis, float angle, float last) {
          if (!target.turned || std::memcmp(&angle, &last, sizeof angle) != 0)
            target.turnedHalves[axis] = Quaternion::HalfAngle::Of(angle);
        };
        turn(0, euler.x, target.turnedEuler.x);
        turn(1, euler.y, target.turnedEuler.y);
        turn(2, euler.z, target.turnedEuler.z);
        const Quaternion::HalfAngle* h = target.turnedHalves;
        target.turnedRotation = Quaternion::Euler(h[0], h[1], h[2]).Normalized();
        target.turnedEuler = euler;
        target.turned = true;
      }
      tr.SetNormalizedLocalRotation(target.turnedRotation);
    }
    if (ch & kScale) tr.SetLocalScale(scale);
    if (graphic) graphic->SetColor(color);
    if (ch & Bit(AnimatedProperty::FillAmount))
      if (auto* image = ResolveAs<ui::Image>(target.image)) image->SetFillAmount(fill);
  }
  if (!anyActive) return;
  // Last, because switching objects runs their callbacks, which may change anything.
  const Handle rootHandle = root.handle();
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Target target = targets_[i];
    if (!(target.channels & Bit(AnimatedProperty::Active))) continue;
    for (uint32_t k = 0; k < target.trackCount; ++k) {
      const AnimationTrack& track = clip.tracks[trackOrder_[target.firstTrack + k]];
      if (track.property != AnimatedProperty::Active) continue;
      if (auto* object = ResolveAs<GameObject>(target.object))
        object->SetActive(track.Evaluate(seconds) >= 0.5f);
      if (!Object::Resolve(rootHandle)) return;
    }
  }
}

}  // namespace engine
