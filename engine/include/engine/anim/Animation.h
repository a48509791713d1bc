// The clip player: named clips on an object, one playing at a time.
//
//   auto* anim = hero->AddComponent<engine::Animation>();
//   anim->AddClip(runClip);                      // known by the clip's name
//   engine::AnimationState& s = (*anim)["run"];
//   s.speed = 1.75f;
//   s.time = 0;
//   s.wrapMode = engine::WrapMode::Loop;
//   anim->Play("run");                           // stops the clip that was playing
//   if (!anim->isPlaying()) ...                  // a once-clip has ended
//
// Playback advances in the world's animation phase (see World.h) by the frame's scaled time
// (deltaTime), or by unscaled time with updateMode = AnimatorUpdateMode::UnscaledTime, times the
// state's speed (negative speeds count as 0). A once-clip ends after length / speed seconds: it
// stops playing, keeps its last pose and its time returns to 0. A looping clip wraps. Events fire
// once each time playback crosses them (one at the end fires as the clip ends or wraps), also
// when one frame jumps over several; an event that starts or stops a clip or switches the object
// off ends that frame's playback there. The pose is written after the frame's events.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"

namespace engine {

enum class AnimatorUpdateMode {
  Normal,        // game time: stops while the time scale is 0
  UnscaledTime,  // real time: menus animate while the game is paused
};

// Where Play starts a clip.
enum class PlayFrom {
  Start,      // time 0 (the default)
  StateTime,  // the state's time as it stands (a clip already playing goes on)
};

// Playback settings of one clip on one player; read and set them freely.
class AnimationState {
 public:
  float speed = 1;
  float time = 0;                      // seconds into the clip
  WrapMode wrapMode = WrapMode::Once;  // starts as the clip's own

  const std::string& name() const { return name_; }
  float length() const { return clip_ ? clip_->length : 0.0f; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<const AnimationClip> clip_;
  ClipBinding binding_;
};

class Animation : public Script<Animation> {
 public:
  // Plays defaultClip when the component starts and each time it is enabled again.
  bool playAutomatically = true;
  std::string defaultClip;  // name of an added clip; empty: none
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Adds a clip under its own name or `name`; a clip of the same name is replaced.
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
  std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(states_.size()); }

  // Stops the clip that was playing and plays `name`; false (and a warning) when there is no
  // such clip. Play() plays defaultClip.
  bool Play(std::string_view name, PlayFrom from = PlayFrom::Start);
  // The same, setting the state's speed first.
  bool Play(std::string_view name, float speed);
  bool Play();
  // Stops playback (the pose stays as it is) and rewinds the stopped state.
  void Stop();
  void Stop(std::string_view name);

  bool isPlaying() const { return playing_ >= 0; }
  bool isPlaying(std::string_view name) const;
  // The clip playing, or null.
  const AnimationState* playingState() const;
  // Seconds of the named clip (0 when there is none).
  float ClipLength(std::string_view name) const;

  // The state of a named clip; null when there is none.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  // The same by reference; for a name with no clip it gives a detached scratch state (writes to
  // it change nothing), so `anim["x"].speed = 2` on a missing clip is harmless.
  AnimationState& operator[](std::string_view name);

  // Writes the playing clip's pose at its current time now (the animation phase does it anyway).
  void Sample();
  // Moves playback on by `seconds` of clip time before speed; the world's animation phase calls
  // it every frame.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  AnimationState* Find(std::string_view name);
  const AnimationState* Find(std::string_view name) const;
  bool StartPlaying(AnimationState& s, PlayFrom from);

  // A deque keeps references to states valid while clips are added.
  std::deque<AnimationState> states_;
  AnimationState scratch_;
  int playing_ = -1;         // index in states_
  uint64_t playSerial_ = 0;  // changes with every Play and Stop; events check it
  bool startedOnce_ = false;
};

}  // namespace engine
