/*
 * Restarts one side's sparks and leaves the other side's running.
 */
#include "PlaySparksSkis.h"

void PlaySparksSkis::PlayParticle(bool leftSide) {
  ParticleEffect* sparks = leftSide ? parLeft.get() : parRight.get();
  if (!sparks) return;
  sparks->Stop();
  sparks->Play();
}
