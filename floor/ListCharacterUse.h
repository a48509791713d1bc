// The templates of every character and hoverboard, in the order of the character page's
// thumbnails. Survives the load of the main scene; the game state shares its lists.
#pragma once

#include <vector>

#include "engine/Engine.h"

class ListCharacterUse : public engine::Script<ListCharacterUse> {
 public:
  std::vector<engine::Ref<engine::GameObject>> listHeroUse;
  std::vector<engine::Ref<engine::GameObject>> listSkisUse;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
