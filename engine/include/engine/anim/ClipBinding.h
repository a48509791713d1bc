// The targets of one clip's tracks under one animated object, looked up once by path and then
// kept by handle, so steady playback neither searches the tree nor allocates. A target that was
// destroyed is skipped; one that was missing is looked up again after Invalidate() (the players
// do that each time a clip or state starts, which also follows changes of the hierarchy).
//
// The players use it; code that wants a pose without a player (a preview, a test) can too:
//   engine::ClipBinding binding;
//   binding.Apply(*clip, *hero, 0.25f);   // the pose 0.25 s into the clip
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

class GameObject;

class ClipBinding {
 public:
  // Looks the targets up again at the next Apply.
  void Invalidate() { bound_ = false; }
  // Writes the clip's pose at `seconds` onto `root`'s subtree, binding first when this is a new
  // clip or root or after Invalidate(). Objects switched on or off by "active" tracks are
  // written last.
  void Apply(const AnimationClip& clip, GameObject& root, float seconds);
  // Number of tracks whose target was found at the last binding.
  int boundTrackCount() const { return boundTracks_; }

 private:
  // A target's values by AnimatedProperty: position, angles, scale, a slot "active" leaves
  // unused, colour, fill.
  static constexpr int kSlots = 15;
  struct Target {
    Handle object;
    Handle graphic;         // ui::Graphic on the object, for colour tracks
    Handle image;           // ui::Image on the object, for fill tracks
    uint32_t channels = 0;  // bit per AnimatedProperty animated on this target
    // Of those, the ones whose deciding track was met while binding, and the ones it holds at
    // one value (all three angles held: turned once).
    uint32_t decided = 0, held = 0;
    // Of the tracks that decide a property (the last one naming it), those whose value changes
    // with time, then the target's "active" tracks: ranges in trackOrder_.
    uint32_t firstTrack = 0, trackCount = 0;
    uint32_t firstActive = 0, activeCount = 0;
    // The pose as it is written: a property whose track holds one value keeps it here from the
    // binding on; the others are filled in at every Apply, from the tracks that change and, for
    // what no track names, from the object.
    float pose[kSlots] = {};
    // The last angles turned into a rotation: a pose that holds them needs no new one, and
    // one that changes one angle turns only that one again.
    bool turned = false;
    Vector3 turnedEuler{};
    Quaternion::HalfAngle turnedHalves[3];
    Quaternion turnedRotation{};  // normalized, as the transform keeps it
  };
  void Bind(const AnimationClip& clip, GameObject& root);

  // A track a target reads, and where its key search starts (kUnordered for one whose keys do
  // not ascend, which is searched afresh).
  struct TrackRead {
    uint32_t track = 0;
    uint32_t hint = 0;
  };
  static constexpr uint32_t kUnordered = ~0u;

  BlockVector<Target> targets_;
  BlockVector<TrackRead> trackOrder_;  // grouped by target
  const AnimationClip* clip_ = nullptr;
  Handle root_;
  int boundTracks_ = 0;
  bool bound_ = false;
  bool anyActive_ = false;  // some target has an "active" track
};

}  // namespace engine
