// A debug aid for looking at the hero in the window: with LANERUSH_HERO_DEMO set, the menu
// starts a run by itself after a second (as a tap would), the tutorial is skipped, and the hero
// gets scripted swipes. It sits on an object of its own at the scene's root.
// The variable lists "seconds:move" pairs counted from the start of play, for example
//   LANERUSH_HERO_DEMO="1.0:up,2.0:left,3.0:down,4.0:right"   (moves: left right up down skis)
// and "item:KIND" applies a pickup as if touched ("item:magnet", "item:jetpack", ...);
// "over" ends the run as a crash without revive would, after which the script goes on through
// the result pages, where "tap" taps the middle of the screen;
// and "1" alone plays a built-in loop of moves. Without the variable it does nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace content {

class HeroDemo : public engine::Script<HeroDemo> {
 public:
  // (seconds after play began, move), in time order.
  std::vector<std::pair<float, std::string>> script;
  float loopSeconds = 0;     // > 0: the script repeats with this period
  float menuSeconds = 1.0f;  // of menu before the tap
  float menuTime = 0;
  float playTime = 0;
  size_t next = 0;
  bool prepared = false;
  bool runEnded = false;     // "over" was played: the script no longer waits for play
  bool pointerDown = false;  // a "tap" let go in the next frame

  // Parses the variable's value into `script` and `loopSeconds`; false when it is empty or not
  // a list of "seconds:move" pairs, with `error` saying what is wrong.
  bool Configure(const std::string& value, std::string& error);
  void Update() override;
};

// Adds the demo to the world of `host` when LANERUSH_HERO_DEMO is set to a valid script; a bad
// value is logged as an error and the game goes on without the demo.
void AddHeroDemoIfAsked(engine::GameObject& host);

}  // namespace content
