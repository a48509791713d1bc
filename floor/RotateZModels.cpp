/*
 * Turns the model about z each fixed step while startStatus is set.
 */
#include "RotateZModels.h"

void RotateZModels::FixedUpdate() {
  if (!startStatus) return;
  transform().Rotate({0, 0, speedRotate * world().time().fixedDeltaTime()});
}

void RotateZModels::StopRotate() {
  startStatus = false;
  transform().SetEulerAngles(originAngle);
}
