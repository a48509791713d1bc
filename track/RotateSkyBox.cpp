/*
 * Derives the angle from total game time, so skipped frames cause no drift.
 */
#include "RotateSkyBox.h"

#include "floor/Modules.h"

void RotateSkyBox::Update() {
  if (Modules::reducedEffect > 1 || !myMatSky) return;
  myMatSky->SetFloat(engine::Material::kRotation,
                     static_cast<float>(world().time().time()) * speed);
}
