// The game state that decides what acts in a frame.
#pragma once

#include <cstdint>

enum class StatusGame : int32_t {
  menu = 0,
  start = 1,
  play = 2,
  // Declared but never entered: the pause box freezes the time scale instead.
  pause = 3,
  flyScene = 4,
  over = 5,
  bonusEffect = 6,
  stop = 7,
};
