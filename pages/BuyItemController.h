// The stock line on a shop row: how many of its good the player owns.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class BuyItemController : public engine::Script<BuyItemController> {
 public:
  int codeItem = 0;  // 0 coins, 1 keys, 2 hoverboards, 3 mystery box, 4 headstarts, 5 boosters
  TextRef textTotal;

  void Start() override { LoadDataNow(); }
  void LoadDataNow();
};
