#include "ParticleEffect.h"

#include <algorithm>

#include "track/SetIfChanged.h"

using engine::Vector3;

void ParticleEffect::Capture() {
  // The places and sizes the particles were built with are where every burst starts.
  if (captured_) return;
  captured_ = true;
  const size_t n = gameObject().childCount();
  origins_.resize(n);
  outwards_.resize(n);
  scales_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const engine::Transform& t = gameObject().GetChild(i)->transform();
    const Vector3 o = t.localPosition();
    origins_[i] = o;
    const float length = o.Magnitude();
    outwards_[i] = length > 1e-5f ? o * (1.0f / length) : Vector3::Up();
    scales_[i] = t.localScale();
  }
}

void ParticleEffect::ShowParticles(bool shown) {
  for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(shown);
}

void ParticleEffect::Play() {
  Capture();
  playing_ = true;
  time_ = 0;
  transform().SetLocalRotation(engine::Quaternion::Identity());
  ShowParticles(true);
  Pose();
}

void ParticleEffect::Stop() {
  Capture();
  playing_ = false;
  time_ = 0;
  Pose();
  ShowParticles(false);
}

void ParticleEffect::Awake() {
  // Room for the capture at the first burst, which comes in play: pooled effects are made while
  // loading.
  origins_.reserve(gameObject().childCount());
  outwards_.reserve(gameObject().childCount());
  scales_.reserve(gameObject().childCount());
}

void ParticleEffect::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
  // A switched-off effect is over: a pool may hand it out again.
  if (playing_) Stop();
}

void ParticleEffect::Pose() {
  const float t = duration > 0 ? std::clamp(time_ / duration, 0.0f, 1.0f) : 1.0f;
  const float scale = 1.0f + (endScale - 1.0f) * t;
  const float outBy = spread * t;
  const Vector3 lift = Vector3::Up() * (rise * t);
  const size_t n = std::min(origins_.size(), gameObject().childCount());
  for (size_t i = 0; i < n; ++i) {
    engine::Transform& p = gameObject().GetChild(i)->transform();
    // A spinning pickup's parts stay where they are.
    SetLocalPositionIfChanged(p, origins_[i] + outwards_[i] * outBy + lift);
    SetLocalScaleIfChanged(p, scales_[i] * scale);
  }
}

void ParticleEffect::Update() {
  if (!playing_) return;
  const float dt = world().time().deltaTime();
  time_ += dt;
  if (spinSpeed != 0) transform().Rotate({0, spinSpeed * dt, 0});
  if (time_ >= duration) {
    if (!loop) {
      Stop();
      return;
    }
    time_ = duration > 0 ? time_ - duration * static_cast<float>(static_cast<int>(time_ / duration))
                         : 0.0f;
  }
  Pose();
}
