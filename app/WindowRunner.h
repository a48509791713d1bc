// Runs the game in a window: SDL's events into the engine's input, one world step per frame,
// the picture, the sound, and the pacing of frames.
#pragma once

#include "Options.h"

namespace app {

// Exit status when no window or GL 3.3 context can be made (no display, no driver): callers
// such as the screenshot test tell it apart from a failure of the game.
inline constexpr int kExitNoDisplay = 3;

int RunWindow(const Options& options);

}  // namespace app
