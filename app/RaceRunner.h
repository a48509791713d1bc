// The headless race (--race): the game looks for an opponent at random on the room server of
// the settings, races once and prints what happens, one line per event, for tests that race two
// game processes against each other:
//   race: in room NAME as master|client
//   race: rival avatar WxH | race: rival avatar none
//   race: started
//   race: live pictures N          (the rival's pictures shown so far, once a second)
//   race: result win|lose
//   race: tallies win W lose L fail F
//   race: back in the menu
// During the race the autoplay bot dodges; with --race-crash SEC the hero runs into a barrier
// SEC seconds after the start instead. The run is paced in real time (the rival's clock is the
// wall's) and ends after --race-seconds at the latest.
#pragma once

#include "Options.h"

namespace app {

int RunRace(const Options& options);

}  // namespace app
