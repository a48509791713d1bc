/*
 * Passes its own object's enabling and disabling on to Modules::poolTerrains when that is set.
 */
#include "CheckActiveMain.h"

#include "floor/Modules.h"

void CheckActiveMain::OnEnable() {
  if (Modules::poolTerrains) Modules::poolTerrains->SetActive(true);
}

void CheckActiveMain::OnDisable() {
  if (Modules::poolTerrains) Modules::poolTerrains->SetActive(false);
}
