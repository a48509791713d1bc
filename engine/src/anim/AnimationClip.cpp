/*
 * Converts animated properties to and from their names, evaluates tracks, builds clips and checks
 * them. Evaluation and event insertion both search by upper_bound, so they rely on keys and events
 * being in time order. AddEvent keeps that order itself, while AddTrack stores its keys as given.
 * Validate tests the order along with the other limits and returns the first fault as text, or an
 * empty string when there is none.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "anim/Indexed.h"

namespace engine {

namespace {

struct PropertyName {
  AnimatedProperty property;
  std::string_view name;
};

constexpr PropertyName kPropertyNames[] = {
    {AnimatedProperty::PositionX, "position.x"}, {AnimatedProperty::PositionY, "position.y"},
    {AnimatedProperty::PositionZ, "position.z"}, {AnimatedProperty::RotationX, "rotation.x"},
    {AnimatedProperty::RotationY, "rotation.y"}, {AnimatedProperty::RotationZ, "rotation.z"},
    {AnimatedProperty::ScaleX, "scale.x"},       {AnimatedProperty::ScaleY, "scale.y"},
    {AnimatedProperty::ScaleZ, "scale.z"},       {AnimatedProperty::Active, "active"},
    {AnimatedProperty::ColorR, "color.r"},       {AnimatedProperty::ColorG, "color.g"},
    {AnimatedProperty::ColorB, "color.b"},       {AnimatedProperty::ColorA, "color.a"},
    {AnimatedProperty::FillAmount, "fill"},
};

}  // namespace

std::string_view AnimatedPropertyName(AnimatedProperty p) {
  for (const PropertyName& n : kPropertyNames)
    if (n.property == p) return n.name;
  return "?";
}

// Returns false for an unknown name and then leaves out untouched.
bool AnimatedPropertyFromName(std::string_view name, AnimatedProperty& out) {
  // Accepted on reading only; AnimatedPropertyName gives "color.a" for the same property.
  if (name == "alpha") return out = AnimatedProperty::ColorA, true;
  for (const PropertyName& n : kPropertyNames)
    if (n.name == name) return out = n.property, true;
  return false;
}

namespace {

// First key strictly after `seconds`; the one before it is at or before.
size_t KeyAfter(const std::vector<Keyframe>& keys, float seconds) {
  // With keys at 0, 1, 1 and 2, a time of 1 gives index 3, past both keys at 1. A result of 0
  // means before the first key, and keys.size() means at or after the last.
  auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                               [](float t, const Keyframe& k) { return t < k.time; });
  return static_cast<size_t>(next - keys.begin());
}

}  // namespace

float AnimationTrack::Between(float seconds) const {
  return Blend(KeyAfter(keys, seconds), seconds);
}

float AnimationTrack::Between(float seconds, uint32_t& hint) const {
  const size_t found = KeyAfter(keys, seconds);
  // The hint is only written here; the search above does not start from its old value.
  hint = static_cast<uint32_t>(found);
  return Blend(found, seconds);
}

AnimationTrack& AnimationClip::AddTrack(std::string path, AnimatedProperty property,
                                        std::vector<Keyframe> keys, Interpolation interpolation) {
  tracks.push_back({std::move(path), property, interpolation, std::move(keys)});
  return tracks.back();
}

AnimationEvent& AnimationClip::AddEvent(float time, std::string method, MessageArg arg) {
  // Events with equal times keep the order in which they were added: with events at 1 and 2,
  // another at 1 goes to index 1.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  return *events.insert(at, AnimationEvent{time, std::move(method), std::move(arg)});
}

std::string AnimationClip::Validate() const {
  auto where = [this](const std::string& part) { return "clip '" + name + "': " + part; };
  // The finite test also catches NaN, for which length < 0 is false.
  if (!std::isfinite(length) || length < 0) return where("length must be 0 or more seconds");
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimationTrack& t = tracks[i];
    const std::string at = anim::Indexed("tracks", i);
    if (t.keys.empty()) return where(at + ": no keys");
    for (size_t k = 0; k < t.keys.size(); ++k) {
      if (!std::isfinite(t.keys[k].time) || !std::isfinite(t.keys[k].value))
        return where(at + "." + anim::Indexed("keys", k) + ": not a finite number");
      if (t.keys[k].time < 0) return where(at + "." + anim::Indexed("keys", k) + ": time before 0");
      // Equal times pass, so a track can hold two values at one moment.
      if (k > 0 && t.keys[k].time < t.keys[k - 1].time)
        return where(at + "." + anim::Indexed("keys", k) + ": keys out of time order");
    }
  }
  for (size_t i = 0; i < events.size(); ++i) {
    const AnimationEvent& e = events[i];
    const std::string at = anim::Indexed("events", i);
    // An event exactly at length is accepted. Keys have no such upper limit and may lie past the
    // end.
    if (!std::isfinite(e.time) || e.time < 0 || e.time > length)
      return where(at + ": time outside 0.." + std::to_string(length) + " s");
    if (i > 0 && e.time < events[i - 1].time) return where(at + ": events out of time order");
    if (e.method.empty()) return where(at + ": no method name");
  }
  return {};
}

std::shared_ptr<const AnimationClip> FindClip(
    std::span<const std::shared_ptr<const AnimationClip>> clips, std::string_view name) {
  // Null entries are skipped, and the first clip with the name wins.
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

}  // namespace engine
