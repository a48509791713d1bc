/*
 * Fires the open or close trigger; only a self-opened panel is scheduled for destruction here.
 */
#include "RunEffectPanel.h"

#include "floor/SceneAnimation.h"

void RunEffectPanel::Start() {
  if (!startOpen) return;
  FireTrigger(gameObject(), "TriOpen");
  world().Destroy(&gameObject(), timeRun);
}

void RunEffectPanel::CallClose() {
  FireTrigger(gameObject(), "TriClose");
}
