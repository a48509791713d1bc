// The colours of a race result's backdrop and glow: one pair for a win, one for a loss. The
// materials are shared, so everything drawn with them turns at once and stays so until the next
// result.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Material.h"

class ColorBGWinLose : public engine::Script<ColorBGWinLose> {
 public:
  std::shared_ptr<engine::Material> matBackground, matGlow;
  engine::Color winBackground, loseBackground, winGlow, loseGlow;

  void SetColor(bool winStatus);
};
