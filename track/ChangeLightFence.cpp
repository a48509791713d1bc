/*
 * Start schedules the first change, and each UpdateNewLight schedules the one after it, so the
 * cycle keeps itself going.
 */
#include "ChangeLightFence.h"

#include "LookRandom.h"

void ChangeLightFence::Start() {
  lightRedNow = true;
  myMesh = gameObject().GetComponent<engine::MeshRenderer>();
  ScheduleNext();
}

void ChangeLightFence::UpdateNewLight() {
  std::shared_ptr<engine::Material> next;
  if (lightRedNow) {
    next = lightGreen;
    // Clearing the yellow flag at green lets yellow show once before the next red.
    lightRedNow = lightYellowNow = false;
  } else if (lightYellow && !lightYellowNow) {
    next = lightYellow;
    lightYellowNow = true;
  } else {
    next = lightRed;
    lightRedNow = true;
  }
  if (myMesh && next) myMesh->SetSharedMaterial(next);
  ScheduleNext();
}

void ChangeLightFence::ScheduleNext() {
  Invoke("UpdateNewLight", LookRandom(world()).Range(timeChange.first, timeChange.second));
}
