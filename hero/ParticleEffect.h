// A small stand-in for a particle system, made of the simple meshes the models are made of: the
// direct children of its object are the particles. Play() shows them and sends each one outward
// from the centre along the line from the centre to where it was built, shrinking as it goes, for
// `duration` seconds (scaled game time); a looping effect starts over until Stop(). While it does
// not play its particles are hidden, so a pooled effect costs nothing to draw at rest.
//
//   auto* burst = effect->AddComponent<ParticleEffect>();
//   burst->duration = 0.5f;
//   burst->spread = 2.0f;  // units a particle travels in one burst
//   burst->Play();
//   if (!burst->isPlaying()) ...  // the burst is over (or the object was switched off)
#pragma once

#include <vector>

#include "engine/Engine.h"

class ParticleEffect : public engine::Script<ParticleEffect> {
 public:
  float duration = 0.5f;   // seconds of one burst
  float spread = 2.0f;     // units a particle moves away from the centre in one burst
  float rise = 0.0f;       // units every particle moves up in one burst
  float endScale = 0.0f;   // a particle's scale at the end of a burst, relative to its own
  float spinSpeed = 0.0f;  // degrees per second about the effect's vertical axis
  bool loop = false;
  bool playOnEnable = false;  // plays each time its object is switched on

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the current burst.
  float time() const { return time_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Capture();
  void Pose();
  void ShowParticles(bool shown);

  // Per particle: where it was built, the way out from the centre, and its size.
  engine::BlockVector<engine::Vector3> origins_, outwards_, scales_;
  bool captured_ = false;
  bool playing_ = false;
  float time_ = 0;
};
