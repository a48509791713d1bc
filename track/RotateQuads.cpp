/*
 * Scales each turn by the fixed step, keeping speedRotate in degrees per second.
 */
#include "RotateQuads.h"

void RotateQuads::FixedUpdate() {
  transform().Rotate({0, 0, speedRotate * world().time().fixedDeltaTime()});
}
