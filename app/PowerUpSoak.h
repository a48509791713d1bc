// A long headless soak of runs that meet every power-up: the game's bot plays runs without
// reviving on a fresh profile; every few seconds of play the hero is handed a pickup as if
// touched, in turn every kind the track carries; and each time the menu comes back a mission's
// reward of a head start or a score booster is granted there. Shared by the soak benchmark and a
// shorter soak in the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AutoPlayer.h"

namespace app {

struct SoakFigures {
  bool loaded = false;  // the menu came up after loading
  bool inMenu = false;  // the soak ended in the menu, where the first count was taken
  long frames = 0;      // of 1/60 s, the closing frames included
  double playSeconds = 0;
  int pickups = 0, boards = 0, bonusRoads = 0, rewards = 0;
  // Live engine objects in the menu, but what the result pages keep on show.
  size_t liveAfterLoad = 0, liveEnd = 0;
  long residentAfterLoad = 0, residentEnd = 0;  // KiB of resident memory, likewise
  // In the menu after the first run: the run's recording keeps its room from then on, so the
  // growth that would tell of a leak is the growth since then.
  long residentAfterFirstRun = 0;
  // Objects by "parent name/name" whose count differs between the two menus.
  std::map<std::string, int> changedPaths;
  std::vector<RunRecord> runs;
};

// Plays `minutes` of simulated time with `seed` in `dataFolder` (made fresh and left behind),
// then finishes the run under way and comes back to the menu.
SoakFigures RunPowerUpSoak(double minutes, uint64_t seed, const std::filesystem::path& dataFolder);

}  // namespace app
