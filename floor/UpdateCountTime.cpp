/*
 * Shows timeBegin and lowers it per call: from 3, the third call writes 0, restores time scale 1
 * and ends the countdown.
 */
#include "UpdateCountTime.h"

#include <string>

#include "engine/ui/Text.h"

void UpdateCountTime::Start() {
  if (myText) myText->SetText(std::to_string(timeBegin));
}

void UpdateCountTime::UpdateValueCount() {
  timeBegin -= 1;
  if (myText) myText->SetText(std::to_string(timeBegin));
  if (timeBegin >= 1) return;
  world().time().SetTimeScale(1);
  if (parentMe) parentMe->SetActive(false);
  world().Destroy(&gameObject());
}
