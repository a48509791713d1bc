// The main camera. It holds the menu view until the camera's menu animation reaches its last
// state "CameraMenuRun", then follows the hero with critically damped smoothing (position and
// Euler angles), keeps lower under roofs, and can be parked at a fixed view for a while or pointed
// at another object. Sits on the main camera object, which carries the animator of the menu
// animation; the follow runs after every frame's updates, so it sees where the hero ended up.
#pragma once

#include "AngleMemo.h"
#include "engine/Engine.h"

class HeroController;

class CameraController : public engine::Script<CameraController> {
 public:
  static void RegisterMethods(engine::MethodRegistry<CameraController>& r) {
    r.Add("StartAllowFollow", &CameraController::StartAllowFollow);
    r.Add("CheckDoneAnimation", &CameraController::CheckDoneAnimation);
  }

  float timeFollow = 0.25f;  // smoothing time, seconds
  float originTimeFollow = 0.25f;
  engine::Vector3 originPoint{}, originAngle{};  // the menu view and the follow offsets
  engine::Vector3 originDeltaPoint{};
  engine::Vector3 deltaPoint{}, deltaAngle{};
  bool mesStartFollow = false;
  engine::Vector3 velocityPoint{}, velocityRotate{};
  engine::Ref<engine::GameObject> objectFollow;
  float heightBasic = -1.0f;   // ground of the normal track
  float heightUnder = -20.7f;  // ground when the hero is below heightBasic
  float numConver = 2.5f;      // divisor of the height reduction under a roof
  float heightMaxAllow = 15.0f;
  bool allowFollow = true;
  // The crash's impact: a burst before the camera and a short shake of it, stronger at first.
  engine::Ref<engine::GameObject> crashBurst;  // a particle effect, played by switching it on
  // Where the burst goes from the followed hero: before him, on the camera's side, so that
  // neither he nor the barrier hides it.
  engine::Vector3 crashBurstOffset{0, 1.4f, -0.9f};
  float shakeSeconds = 0.35f;
  float shakeAmplitude = 0.3f;  // units at the start of the shake
  float shakeTime = 0;          // seconds of shake left

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void CallStart();
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
  void UpdateDeltaPoint(engine::Vector3 addMore) { deltaPoint += addMore; }
  void SetObjectFollow(engine::GameObject* newObject) { objectFollow = newObject; }
  void SetPointAngle(engine::Vector3 newPoint, engine::Vector3 newAngle, float timeStay,
                     float newTimeFollow);
  void ResetPointAngle();
  void StartAllowFollow() { allowFollow = true; }
  void CheckDoneAnimation();
  // The crash: the burst and the shake.
  void Impact();

  // One step of a critically damped spring towards `target` over `deltaTime` seconds, with no
  // speed limit; `velocity` carries the spring's state between steps.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime);

 private:
  engine::Vector3 ShakeStep(float deltaTime);
  engine::Vector3 shakeApplied_{};  // the shake's part of the camera's position
  // The followed object's hero, looked up again only when it is gone or not on that object:
  // components are added at the end only, so the first one found stays the first.
  engine::Ref<HeroController> followedHero_;
  EulerAnglesMemo followedAngles_, ownAngles_;
  RotationMemo ownTurn_;
};
