// Steps the game without a window and prints frame statistics. With --autoplay a bot plays runs
// (see AutoPlayer.h) and the runner prints each run, then the cost and the heap allocations of
// the frames of steady running.
#pragma once

#include "Options.h"

namespace app {

int RunHeadless(const Options& options);

}  // namespace app
