/*
 * Compares the wanted visibility with the current one each physics step and switches only on a
 * difference.
 */
#include "CheckUseSkis.h"

#include "floor/Modules.h"

void CheckUseSkis::FixedUpdate() {
  if (!meshShowSkis) return;
  const bool riding = boneControllSkis && boneControllSkis->childCount() > 0;
  const bool shown = !riding && Modules::totalSkis > 0;
  if (meshShowSkis->activeSelf() != shown) meshShowSkis->SetActive(shown);
}
