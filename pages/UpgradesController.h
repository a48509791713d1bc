// An upgrade row of the shop: the price of the next level and a bar filled by the level.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

namespace engine::ui {
class Image;
}

class UpgradesController : public engine::Script<UpgradesController> {
 public:
  int codeItem = 0;  // 0 jetpack, 1 sneaker, 2 magnet, 3 2x, 4 hoverbike, 5 hoverboard
  engine::Ref<engine::ui::Image> progressBox;
  TextRef textCost;
  TextRef textNote;
  float maxCost = 256000;

  void Start() override;
  void LoadDataNow();
};
