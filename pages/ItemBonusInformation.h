// What a mystery box reward model stands for: its name and description in the text table and
// the range of amounts it gives.
#pragma once

#include "engine/Engine.h"

class ItemBonusInformation : public engine::Script<ItemBonusInformation> {
 public:
  int codeItem = 0;
  int indexInfo = 0;                // entry of otherNameItemBonus and otherInfoItemBonus
  engine::Vector2 valueItem{0, 0};  // lowest and highest amount
};
