// Moving a clip's time on and firing the events crossed on the way; shared by the clip player
// and the animator.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

struct StepResult {
  bool interrupted = false;  // an event handler ended this playback; nothing else was written
  bool ended = false;        // a once-clip reached its end
  int wraps = 0;             // loops completed
};

// More wraps than this in one step skip their events: a tiny looping clip in a huge step
// would otherwise call its events thousands of times in one frame.
inline constexpr int kMaxWrapsPerStep = 64;

// Moves `time` (seconds into the clip) on by `advance` seconds of clip time (>= 0). Each event
// whose time lies in the stretch covered fires once through fire(event), which returns false
// when the handler ended the playback: stepping stops there and `time` is left as it was.
// A stretch covers [start, end); when it reaches the clip's end it covers the end too, so an
// event at the very end fires as a once-clip ends and at every wrap of a looping one, and an
// event at 0 fires as a clip starts and after each wrap.
template <class Fire>
StepResult StepClip(const AnimationClip& clip, bool loop, float& time, float advance, Fire&& fire) {
  StepResult r;
  const double length = clip.length;
  // Fires events in [from, to), or [from, to] with `toEnd`; event times are taken within
  // 0..length.
  auto fireRange = [&](double from, double to, bool toEnd) {
    for (const AnimationEvent& e : clip.events) {
      const double t = std::clamp(static_cast<double>(e.time), 0.0, length);
      if (t < from) continue;
      if (toEnd ? t > to : t >= to) break;
      if (!fire(e)) return false;
    }
    return true;
  };
  // Stretch ends are rounded to float, as the stored time is, so that where one frame's stretch
  // ends the next one's begins exactly: no event on the seam fires twice or not at all.
  auto asStored = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  double t = std::max(0.0, static_cast<double>(time));
  double rest = std::max(0.0, static_cast<double>(advance));
  if (!loop || length <= 0) {
    if (loop) {  // a looping pose: nothing moves, nothing fires
      time = 0;
      return r;
    }
    const double end = asStored(t + rest);
    if (end >= length) {
      if (!fireRange(t, length, true)) return r.interrupted = true, r;
      time = clip.length;
      r.ended = true;
    } else {
      if (!fireRange(t, end, false)) return r.interrupted = true, r;
      time = static_cast<float>(end);
    }
    return r;
  }
  if (t >= length) t = asStored(std::fmod(t, length));
  while (true) {
    const double end = asStored(t + rest);
    if (end < length) {
      if (!fireRange(t, end, false)) return r.interrupted = true, r;
      t = end;
      break;
    }
    if (!fireRange(t, length, true)) return r.interrupted = true, r;
    rest = std::max(0.0, rest - (length - t));
    t = 0;
    if (++r.wraps >= kMaxWrapsPerStep) {
      t = asStored(std::fmod(rest, length));
      break;
    }
    if (rest <= 0) break;
  }
  time = static_cast<float>(t);
  return r;
}

}  // namespace engine::anim
