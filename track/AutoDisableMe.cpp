/*
 * Checks imageCheck on each physics step and switches its own object off once a sprite is there.
 */
#include "AutoDisableMe.h"

void AutoDisableMe::FixedUpdate() {
  if (imageCheck && imageCheck->hasSprite()) gameObject().SetActive(false);
}
