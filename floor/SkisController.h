// A hoverboard template's own record: its code, price and description, read by the character
// page and by the run (the board selected is found by its code).
#pragma once

#include <string>

#include "engine/Engine.h"

class SkisController : public engine::Script<SkisController> {
 public:
  std::string idSkis = "001";
  float costSkis = 0;  // from content/data/items.json
  int noteSkis = 0;    // index of the description in the hoverboard texts
  engine::Ref<engine::GameObject> iconSale;
};
