// Small rules of a run that several subsystems apply, kept in one place.
#pragma once

#include "floor/Modules.h"

// The hero is in the air on a power-up (trampoline, jetpack or hoverbike): no lane rules, no
// ground below.
inline bool InFlight() {
  return Modules::useJumper || Modules::useRocket || Modules::useCable;
}

// The hero flies high (jetpack or hoverbike), above low barriers and the pickups on the ground.
inline bool FliesHigh() {
  return Modules::useRocket || Modules::useCable;
}

// Every power-up flag at once, as a run's reset and a revive clear them.
inline void SetPowerUpFlags(bool on) {
  Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = on;
  Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = on;
}

// Hides a shared scene object when there is one.
inline void HideObject(const ObjectRef& object) {
  if (object) object->SetActive(false);
}
