#include "BonusRoadDown.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void BonusRoadDown::OnEnable() {
  // The first enabling finds the platform where the block was made to have it.
  if (parentTran && !hasOrigin) {
    originPoint = parentTran->transform().localPosition();
    hasOrigin = true;
  } else if (parentTran) {
    parentTran->transform().SetLocalPosition(originPoint);
  }
  statusRun = false;
  CancelInvoke("StartTrap");
  runStart = runEnd = runTrap = 0;
  startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnCollisionEnter(const engine::Collision& collision) {
  if (statusRun) return;
  const int r = world().random().Range(0, 100);
  const int heroLayer = engine::Layers::NameToLayer("PXR-Hero");
  // The hero's collision shape may sit on a child of his body: either one names the layer.
  const bool hero =
      heroLayer >= 0 &&
      ((collision.gameObject && collision.gameObject->layer() == heroLayer) ||
       (collision.rigidbody && collision.rigidbody->gameObject().layer() == heroLayer));
  if (r >= percentPlay || !hero) return;
  runStart = 0;
  statusRun = true;
  startRunStart = true;
}

void BonusRoadDown::StartTrap() {
  runTrap = 0;
  startRunTrap = true;
}

void BonusRoadDown::Move(float unitsDown) {
  if (!parentTran) return;
  engine::Transform& t = parentTran->transform();
  engine::Vector3 p = t.position();
  p.y -= unitsDown;
  t.SetPosition(p);
}

void BonusRoadDown::Update() {
  const float dt = world().time().deltaTime();
  // A phase ends, without moving, on the first frame its time has reached its duration.
  if (startRunStart) {
    if (runStart >= timeDownStart) {
      startRunStart = false;
      startRunEnd = true;
      runEnd = 0;
    } else {
      Move(speedDownStart * dt);
      runStart += dt;
    }
  } else if (startRunEnd) {
    if (runEnd >= timeDownEnd) {
      startRunEnd = false;
      Invoke("StartTrap", world().random().Range(timeFall.x, timeFall.y));
    } else {
      Move(-speedDownEnd * dt);
      runEnd += dt;
    }
  } else if (startRunTrap) {
    if (runTrap >= timeDownTrap) {
      startRunTrap = false;
    } else {
      Move(speedDownTrap * dt);
      runTrap += dt;
    }
  }
}
