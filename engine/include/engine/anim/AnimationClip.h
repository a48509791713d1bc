// Animation clips: plain data played by Animation (a clip player) and Animator (state machines).
//
// A clip is a set of keyframe tracks, each on one property of one object of the animated
// object's subtree, plus events that call a method by name on the components of the animated
// object when playback crosses their time. Clips are immutable once handed to a player (they are
// shared as shared_ptr<const AnimationClip>); many objects may play the same clip.
//
// Built in code:
//   auto clip = std::make_shared<engine::AnimationClip>();
//   clip->name = "BoxOpen";
//   clip->length = 0.5f;
//   clip->AddTrack("", engine::AnimatedProperty::ScaleX, {{0, 0.2f}, {0.5f, 1}});
//   clip->AddTrack("Panel/Icon", engine::AnimatedProperty::ColorA, {{0, 0}, {0.3f, 1}});
//   clip->AddEvent(0.0f, "PlayAudioShow");
//
// Or read from JSON (ParseAnimationClip below), in this shape:
//   {
//     "name": "BoxOpen",
//     "length": 0.5,                 // seconds; optional: defaults to the last key or event
//     "wrap": "once",                // "once" (default) or "loop"
//     "tracks": [
//       { "path": "",                // child path from the animated object; "" is the object
//         "property": "scale.x",     // see the property names below
//         "interpolation": "linear", // "linear" (default) or "constant"
//         "keys": [[0, 0.2], [0.5, 1.0]] },     // [time, value] pairs, or
//       { "path": "Panel/Icon", "property": "alpha",
//         "keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}] }
//     ],
//     "events": [
//       { "time": 0.0, "method": "PlayAudioShow" },
//       { "time": 0.5, "method": "SetCount", "arg": 3 }      // arg: a number or a text
//     ]
//   }
// Property names: "position.x|y|z" (local position), "rotation.x|y|z" (local Euler angles in
// degrees), "scale.x|y|z" (local scale), "active" (the object is active while the value is
// >= 0.5; always stepped), "color.r|g|b|a" (a widget's colour, 0..1; "alpha" is "color.a"),
// "fill" (an image widget's fill amount, 0..1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Methods.h"

namespace engine {

enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,  // local Euler angles, degrees
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  Active,  // object active while the value is >= 0.5
  ColorR,  // colour of the ui::Graphic on the target (image, raw image, label)
  ColorG,
  ColorB,
  ColorA,      // also the widget's alpha
  FillAmount,  // fill amount of the ui::Image on the target
};

// The JSON name of a property ("position.x", ...), and the reverse (false for an unknown name).
std::string_view AnimatedPropertyName(AnimatedProperty p);
bool AnimatedPropertyFromName(std::string_view name, AnimatedProperty& out);

enum class WrapMode {
  Once,  // stops at the end and holds the last pose
  Loop,  // starts again from 0
};

enum class Interpolation {
  Linear,
  Constant,  // each key's value holds until the next key
};

struct Keyframe {
  float time = 0;  // seconds from the clip's start
  float value = 0;
  bool operator==(const Keyframe&) const = default;
};

struct AnimationTrack {
  std::string path;  // "" = the animated object, "Body/ArmL" = a nested child
  AnimatedProperty property = AnimatedProperty::PositionX;
  Interpolation interpolation = Interpolation::Linear;  // Active tracks always step
  std::vector<Keyframe> keys;                           // ascending time

  // The value at `seconds`: the first key before it, the last after it. Inline for the tracks
  // that hold one value, which a pose reads many times a frame.
  float Evaluate(float seconds) const {
    if (keys.empty()) return 0;
    if (seconds <= keys.front().time) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    return Between(seconds);
  }
  // The same value, for a reader that samples one track again and again at times close to the
  // last (a player, frame after frame): `hint` (0 at first) keeps the place of the key that came
  // after the last time asked, and the search looks there first. Keys must ascend.
  float Evaluate(float seconds, uint32_t& hint) const {
    if (keys.empty()) return 0;
    if (seconds <= keys.front().time) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    // With ascending keys the hinted key is the first one after `seconds` when it lies after it
    // and the key before it does not: what the search would find.
    const size_t next = hint;
    if (next > 0 && next < keys.size() && keys[next - 1].time <= seconds &&
        seconds < keys[next].time)
      return Blend(next, seconds);
    return Between(seconds, hint);
  }
  bool operator==(const AnimationTrack&) const = default;

 private:
  // The value at `seconds`, after the first key and before the last; the second also keeps the
  // place of the key found in `hint`.
  float Between(float seconds) const;
  float Between(float seconds, uint32_t& hint) const;
  // The value at `seconds` between the keys before and at `next`, the first key after it.
  float Blend(size_t next, float seconds) const {
    const Keyframe& b = keys[next];
    const Keyframe& a = keys[next - 1];
    if (interpolation == Interpolation::Constant || property == AnimatedProperty::Active ||
        b.time <= a.time)
      return a.value;
    const float f = (seconds - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
  }
};

// Calls `method` on every component of the animated object that registered it (as
// World::SendMessage does) when playback crosses `time`; one at the very end fires as the clip
// ends, once per loop for a looping clip.
struct AnimationEvent {
  float time = 0;  // seconds
  std::string method;
  MessageArg arg;
  bool operator==(const AnimationEvent&) const = default;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  WrapMode wrap = WrapMode::Once;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // ascending time

  AnimationTrack& AddTrack(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                           Interpolation interpolation = Interpolation::Linear);
  // Keeps the events in time order (events at the same time fire in the order added).
  AnimationEvent& AddEvent(float time, std::string method, MessageArg arg = {});
  // Empty when the clip can be played; otherwise what is wrong ("tracks[1]: keys out of order").
  std::string Validate() const;
  bool operator==(const AnimationClip&) const = default;
};

// Result of reading JSON: the value, or null and an error naming the place and the fault.
template <class T>
struct ParseResult {
  std::shared_ptr<T> value;
  std::string error;
  explicit operator bool() const { return value != nullptr; }
};

// One clip object as documented above.
ParseResult<AnimationClip> ParseAnimationClip(std::string_view json);
// A JSON array of clip objects.
struct ClipListResult {
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  std::string error;  // empty on success
  explicit operator bool() const { return error.empty(); }
};
ClipListResult ParseAnimationClips(std::string_view json);

// The clip in `clips` with this name, or null.
std::shared_ptr<const AnimationClip> FindClip(
    std::span<const std::shared_ptr<const AnimationClip>> clips, std::string_view name);

}  // namespace engine
