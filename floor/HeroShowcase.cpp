/*
 * Finds the first set template whose id matches the chosen character, and removes page copies; an
 * empty reference is ignored, so removing twice is harmless.
 */
#include "floor/HeroShowcase.h"

#include "floor/RoofLinks.h"

const engine::GameObject* ChosenHeroTemplate() {
  if (!Modules::listHeroUse) return nullptr;
  for (const ObjectRef& hero : *Modules::listHeroUse)
    if (hero && Roof().HeroId(*hero) == Modules::codeHeroUse) return hero.get();
  return nullptr;
}

void RemoveHeroCopy(ObjectRef& copy) {
  if (!copy) return;
  Roof().RemoveShadow(*copy);
  copy->SetActive(false);
  engine::World::Current()->Destroy(copy.get());
  copy = nullptr;
}
