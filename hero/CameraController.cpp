#include "CameraController.h"

#include <algorithm>
#include <cmath>

#include "HeroController.h"
#include "engine/anim/Animator.h"
#include "floor/Modules.h"
#include "floor/RunRules.h"
#include "track/SetIfChanged.h"

using engine::Vector3;

float CameraController::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                                   float deltaTime) {
  if (deltaTime <= 0) return current;
  // At rest on the target the step below ends there too (its last test sets both), so a camera
  // that has caught up skips it.
  if (current == target && velocity == 0) {
    velocity = 0;
    return target;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A close fit of exp(-x) that stays stable for large steps.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

void CameraController::Start() {
  allowFollow = true;
  originTimeFollow = timeFollow;
}

void CameraController::OnEnable() {
  CancelInvoke();
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::OnDisable() {
  CancelInvoke();
}

void CameraController::CallStart() {
  CancelInvoke();
  deltaPoint = deltaAngle = {};
  allowFollow = true;
  ResetPointAngle();
  timeFollow = originTimeFollow;
  // Every menu build shows the menu animation again from its first state; the follow waits for
  // it to reach "CameraMenuRun" as on the first run.
  mesStartFollow = false;
  velocityPoint = velocityRotate = {};
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
    animator->SetEnabled(false);
    animator->SetEnabled(true);
  }
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::ResetPointAngle() {
  transform().SetLocalPosition(originPoint);
  transform().SetLocalEulerAngles(originAngle);
}

void CameraController::SetPointAngle(Vector3 newPoint, Vector3 newAngle, float timeStay,
                                     float newTimeFollow) {
  timeFollow = newTimeFollow;
  allowFollow = false;
  transform().SetPosition(newPoint);
  transform().SetEulerAngles(newAngle);
  Invoke("StartAllowFollow", timeStay);
}

void CameraController::CheckDoneAnimation() {
  auto* animator = gameObject().GetComponent<engine::Animator>();
  if (!animator || !animator->IsInState("CameraMenuRun")) {
    Invoke("CheckDoneAnimation", 0.1f);
    return;
  }
  objectFollow = Modules::mainCharacter;
  animator->SetEnabled(false);
  deltaPoint = originPoint;
  originDeltaPoint = originPoint;
  deltaAngle = originAngle;
  mesStartFollow = true;
}

void CameraController::LateUpdate() {
  if (!mesStartFollow || !allowFollow) return;
  engine::GameObject* followed = objectFollow.get();
  if (!followed) return;
  const float dt = world().time().deltaTime();
  const engine::Transform& f = followed->transform();
  const Vector3 at = f.position();
  Vector3 offset = deltaPoint;
  const HeroController* hero = followedHero_.get();
  if (!hero || &hero->gameObject() != followed || hero->isDestroying()) {
    followedHero_ = followed->GetComponent<HeroController>();
    hero = followedHero_.get();
  }
  const bool flight = InFlight();
  // Under a roof the camera rises less than the hero, so the roof does not fill the view.
  if (!flight && Modules::statusGame != StatusGame::flyScene && !(hero && hero->hideMeshBonus) &&
      !Modules::allowUseHoverbike) {
    const float ground = at.y < heightBasic ? heightUnder : heightBasic;
    if (at.y < ground + heightMaxAllow) offset.y = deltaPoint.y - (at.y - ground) / numConver;
  }
  const Vector3 goal = at + offset;
  // The follow works on the position without the shake, so the shake never drags it along.
  // From the parent's world values: a headless frame needs the camera's own nowhere else.
  Vector3 p = transform().PositionFromParent() - shakeApplied_;
  for (int i = 0; i < 3; ++i) p[i] = SmoothDamp(p[i], goal[i], velocityPoint[i], timeFollow, dt);
  shakeApplied_ = ShakeStep(dt);
  // A camera that has caught up stays put: a set would still mark it moved.
  SetPositionIfChanged(transform(), p + shakeApplied_);

  const Vector3 goalAngle = followedAngles_.Of(f.rotation()) + deltaAngle;
  Vector3 e = ownAngles_.Of(transform().RotationFromParent());
  for (int i = 0; i < 3; ++i) {
    // Towards the nearer way round, so 350 -> 10 turns 20 degrees, not 340.
    const float target = e[i] + engine::Mathf::DeltaAngle(e[i], goalAngle[i]);
    e[i] = SmoothDamp(e[i], target, velocityRotate[i], timeFollow, dt);
  }
  SetRotationIfChanged(transform(), ownTurn_.Of(e));
}

void CameraController::Impact() {
  if (engine::GameObject* burst = crashBurst.get()) {
    if (engine::GameObject* followed = objectFollow.get())
      burst->transform().SetPosition(followed->transform().position() + crashBurstOffset);
    burst->SetActive(false);
    burst->SetActive(true);
  }
  shakeTime = shakeSeconds;
}

Vector3 CameraController::ShakeStep(float deltaTime) {
  if (shakeTime <= 0 || shakeSeconds <= 0) return {};
  shakeTime = std::max(0.0f, shakeTime - deltaTime);
  // A fixed pattern of two unrelated frequencies (radians per second), so a replay looks the
  // same; it fades out linearly.
  const float t = shakeSeconds - shakeTime;
  const float fade = shakeAmplitude * shakeTime / shakeSeconds;
  return {fade * std::sin(t * 71.0f), 0.6f * fade * std::sin(t * 53.0f + 1.3f), 0};
}
