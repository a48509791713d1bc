#include "engine/anim/ClipBinding.h"

#include <algorithm>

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
constexpr uint32_t kActive = Bit(AnimatedProperty::Active);
// Places in a target's pose (see ClipBinding::Target::pose).
constexpr int kPositionSlot = static_cast<int>(AnimatedProperty::PositionX);
constexpr int kRotationSlot = static_cast<int>(AnimatedProperty::RotationX);
constexpr int kScaleSlot = static_cast<int>(AnimatedProperty::ScaleX);
constexpr int kColorSlot = static_cast<int>(AnimatedProperty::ColorR);
constexpr int kFillSlot = static_cast<int>(AnimatedProperty::FillAmount);
static_assert(kRotationSlot == kPositionSlot + 3 && kScaleSlot == kRotationSlot + 3 &&
              kColorSlot == kScaleSlot + 4 && kFillSlot == kColorSlot + 4);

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
  anyActive_ = false;
  // Targets first, in the order their first track names them.
  const size_t n = clip.tracks.size();
  BlockVector<TrackRead>& trackTarget = trackOrder_;  // reused: per track, its target or ~0
  trackTarget.resize(n, TrackRead{~0u, 0});
  for (size_t i = 0; i < n; ++i) {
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
    trackTarget[i].track = t;
    ++boundTracks_;
  }
  // Of the tracks naming one property of a target the last decides its value: the ones before
  // it are not read. A deciding track of one key holds its value, which goes into the pose now.
  for (size_t i = n; i-- > 0;) {
    const uint32_t t = trackTarget[i].track;
    if (t == ~0u) continue;
    Target& target = targets_[t];
    const AnimationTrack& track = clip.tracks[i];
    const uint32_t bit = Bit(track.property);
    if (bit == kActive) {
      ++target.activeCount;
      anyActive_ = true;
      continue;
    }
    if (target.decided & bit) {
      trackTarget[i].track = ~0u;
      continue;
    }
    target.decided |= bit;
    if (track.keys.size() == 1) {
      target.held |= bit;
      target.pose[static_cast<int>(track.property)] = track.keys.front().value;
      trackTarget[i].track = ~0u;
      continue;
    }
    ++target.trackCount;
  }
  // Then the reads grouped by target, after the per-track table in the same vector: the tracks
  // that change first, the "active" ones after them, each in the clip's order.
  uint32_t next = 0;
  for (Target& target : targets_) {
    target.firstTrack = static_cast<uint32_t>(n) + next;
    target.firstActive = target.firstTrack + target.trackCount;
    next += target.trackCount + target.activeCount;
    target.trackCount = target.activeCount = 0;
  }
  trackOrder_.resize(n + next);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t t = trackOrder_[i].track;
    if (t == ~0u) continue;
    Target& target = targets_[t];
    const AnimationTrack& track = clip.tracks[i];
    if (track.property == AnimatedProperty::Active) {
      trackOrder_[target.firstActive + target.activeCount++] = {static_cast<uint32_t>(i), 0};
      continue;
    }
    // Not ascending also where a time is not a number: such keys are searched as they always were.
    const bool ascending = std::adjacent_find(track.keys.begin(), track.keys.end(),
                                              [](const Keyframe& a, const Keyframe& b) {
                                                return !(b.time >= a.time);
                                              }) == track.keys.end();
    trackOrder_[target.firstTrack + target.trackCount++] = {static_cast<uint32_t>(i),
                                                            ascending ? 0 : kUnordered};
  }
}

void ClipBinding::Apply(const AnimationClip& clip, GameObject& root, float seconds) {
  if (!bound_ || clip_ != &clip || root_ != root.handle()) Bind(clip, root);
  for (Target& target : targets_) {
    auto* object = ResolveAs<GameObject>(target.object);
    if (!object) continue;  // destroyed since binding
    const uint32_t ch = target.channels;
    float* pose = target.pose;
    // What the tracks leave alone of what is written comes from the object as it stands.
    auto keep = [ch, pose](int slot, float value) {
      if (!(ch & (1u << slot))) pose[slot] = value;
    };
    auto keep3 = [&keep](int slot, Vector3 v) {
      keep(slot, v.x);
      keep(slot + 1, v.y);
      keep(slot + 2, v.z);
    };
    Transform& tr = object->transform();
    if (ch & kPosition) keep3(kPositionSlot, tr.localPosition());
    // With all three angles animated the current ones need not be read back.
    if ((ch & kRotation) && (ch & kRotation) != kRotation)
      keep3(kRotationSlot, tr.localEulerAngles());
    if (ch & kScale) keep3(kScaleSlot, tr.localScale());
    auto* graphic = (ch & kColor) ? ResolveAs<ui::Graphic>(target.graphic) : nullptr;
    if (graphic) {
      const Color c = graphic->color();
      keep(kColorSlot, c.r);
      keep(kColorSlot + 1, c.g);
      keep(kColorSlot + 2, c.b);
      keep(kColorSlot + 3, c.a);
    }
    for (uint32_t k = 0; k < target.trackCount; ++k) {
      TrackRead& read = trackOrder_[target.firstTrack + k];
      const AnimationTrack& track = clip.tracks[read.track];
      pose[static_cast<int>(track.property)] =
          read.hint == kUnordered ? track.Evaluate(seconds) : track.Evaluate(seconds, read.hint);
    }
    if (ch & kPosition)
      tr.SetLocalPosition({pose[kPositionSlot], pose[kPositionSlot + 1], pose[kPositionSlot + 2]});
    if (ch & kRotation) {
      const Vector3 euler{pose[kRotationSlot], pose[kRotationSlot + 1], pose[kRotationSlot + 2]};
      if (!target.turned ||
          ((target.held & kRotation) != kRotation && !SameBits(euler, target.turnedEuler))) {
        auto turn = [&target](int axis, float angle, float last) {
          if (!target.turned || !SameBits(angle, last))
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
    if (ch & kScale)
      tr.SetLocalScale({pose[kScaleSlot], pose[kScaleSlot + 1], pose[kScaleSlot + 2]});
    if (graphic)
      graphic->SetColor(
          {pose[kColorSlot], pose[kColorSlot + 1], pose[kColorSlot + 2], pose[kColorSlot + 3]});
    if (ch & Bit(AnimatedProperty::FillAmount))
      if (auto* image = ResolveAs<ui::Image>(target.image)) image->SetFillAmount(pose[kFillSlot]);
  }
  if (!anyActive_) return;
  // Last, because switching objects runs their callbacks, which may change anything.
  const Handle rootHandle = root.handle();
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Handle object = targets_[i].object;
    const uint32_t first = targets_[i].firstActive, count = targets_[i].activeCount;
    for (uint32_t k = 0; k < count; ++k) {
      const AnimationTrack& track = clip.tracks[trackOrder_[first + k].track];
      if (auto* target = ResolveAs<GameObject>(object))
        target->SetActive(track.Evaluate(seconds) >= 0.5f);
      if (!Object::Resolve(rootHandle)) return;
    }
  }
}

}  // namespace engine
