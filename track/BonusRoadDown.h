// A sinking platform on a block: when the hero lands on it, it dips, bounces back, waits a
// moment and then drops away, and the hero falls through into the bonus road. It triggers at
// most once each time its block is laid.
#pragma once

#include "engine/Engine.h"

class BonusRoadDown : public engine::Script<BonusRoadDown> {
 public:
  static void RegisterMethods(engine::MethodRegistry<BonusRoadDown>& r) {
    r.Add("StartTrap", &BonusRoadDown::StartTrap);
  }

  engine::Ref<engine::GameObject> parentTran;  // what moves down and up
  engine::Vector2 timeFall{0.1f, 0.5f};        // range of the wait before the drop, seconds
  float timeDownStart = 0.2f;                  // seconds of the first dip
  float timeDownEnd = 0.4f;                    // seconds of the rise back
  float timeDownTrap = 2.0f;                   // seconds of the drop
  float speedDownStart = 16.0f;                // units per second, each phase
  float speedDownEnd = 8.0f;
  float speedDownTrap = 70.0f;
  bool statusRun = false;  // triggered since the block was laid
  float runStart = 0, runEnd = 0, runTrap = 0;
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;
  int percentPlay = 100;  // chance that a landing triggers the platform
  // Where parentTran stands when the block is made; laying the block again puts it back there,
  // so a platform that dropped away is whole for its next use.
  engine::Vector3 originPoint{};
  bool hasOrigin = false;

  // True while the platform drops away.
  bool GetStatusTrap() const { return startRunTrap; }
  void StartTrap();

  void OnEnable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Update() override;

 private:
  void Move(float unitsDown);
};
