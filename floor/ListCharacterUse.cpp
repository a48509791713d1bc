#include "ListCharacterUse.h"

#include "Modules.h"

void ListCharacterUse::Awake() {
  world().DontDestroyOnLoad(&gameObject());
}

void ListCharacterUse::Start() {
  Modules::listHeroUse = &listHeroUse;
  Modules::listSkisUse = &listSkisUse;
}

void ListCharacterUse::OnDestroy() {
  // The game state must not keep pointing into a destroyed component.
  if (Modules::listHeroUse == &listHeroUse) Modules::listHeroUse = nullptr;
  if (Modules::listSkisUse == &listSkisUse) Modules::listSkisUse = nullptr;
}
