// Frame and game time of a world. The world advances it; everything else reads it.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of the current frame, scaled; inside a physics step it is the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // An exponentially smoothed deltaTime, steadier for frame-rate displays.
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // Game time in seconds (scaled); inside a physics step it is the time of that step.
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  // Frame durations above this are clamped, which caps the physics steps in one frame.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  int64_t frameCount() const { return frameCount_; }
  // Requested frames per second for the front-end's loop; -1 runs unthrottled.
  int targetFrameRate() const { return targetFrameRate_; }
  // 0 = no vertical synchronisation.
  int vSyncCount() const { return vSyncCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // The most physics steps one frame can run: maximumDeltaTime / fixedDeltaTime.
  int MaxFixedStepsPerFrame() const;

  // Seconds of game time waiting in the fixed-step accumulator: where the next physics step
  // falls between frames. A run replayed from its first frame needs the same phase.
  double fixedPhase() const { return fixedAccumulator_; }
  void SetFixedPhase(double seconds) { fixedAccumulator_ = seconds > 0 ? seconds : 0; }

  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
  void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s > 0 ? s : maximumDeltaTime_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  void SetVSyncCount(int n) { vSyncCount_ = n; }

 private:
  friend class World;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
  double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  float timeScale_ = 1;
  int64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
