// The headless save loop: the profile read as a launch reads it, then saves in a row. A test
// kills it with SIGKILL in the middle of its saves and checks what the next launch reads.
#pragma once

#include "Options.h"

namespace app {

// Prints "profile: coins C, keys K, score S, whole yes|no" for what the launch read (whole: no
// unreadable entry and every saved total's scrambled copy matches), then for each of
// `options.saveLoop` rounds adds to the three totals, saves them with the game's own saves and
// prints "saved: coins C, keys K, score S". Exit status 0, or 1 when the profile was not whole.
int RunSaveLoop(const Options& options);

}  // namespace app
