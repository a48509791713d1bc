// A simple bot for the headless runner: it plays the game through the engine's input as a
// player would, and keeps the record of each run.
//
// Before each frame, Act() looks at the game and queues what a player would do:
//   - in the menu, a tap on the screen (the tutorial is skipped), after closing the rate box
//     when the menu shows it;
//   - in a run, it reads the barriers ahead of each lane with physics rays at foot and head
//     height on "PXR-Barrier" and presses the arrow keys: Up over a low barrier or a small
//     obstacle, Down under a high bar, Left or Right away from a train or any barrier it cannot
//     pass, towards the lane whose next such barrier is furthest; Up as well when a stumble holds
//     the track;
//   - after a while in a run (giveUpSeconds) it stops dodging, so that every run ends;
//   - after a crash it lets the save-me offer run out, or (reviving) taps the revive button while
//     the keys last; it closes the first-win box and leaves the results with "Tap to continue".
// After each frame, Observe() notes the run's events: start, crashes by kind, revives and the
// end, with its score, coins and seconds in play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class HeroController;

namespace app {

struct RunRecord {
  float score = 0;
  int coins = 0;
  double seconds = 0;  // in play (with the balloon and bonus-road detours), crash to crash
  int revives = 0;
  std::string ending;   // how the run ended
  bool gaveUp = false;  // the bot stopped dodging: the run was long enough
};

class AutoPlayer {
 public:
  // After `giveUpSeconds` of play in a run the bot stops dodging, so that every run ends.
  // `startKeys` > 0: the keys the profile holds when the bot first sees the menu.
  AutoPlayer(engine::World& world, bool revive, double giveUpSeconds, int startKeys = 0);

  // Queues this frame's taps and keys; call before World::Step.
  void Act();
  // Notes what the frame did; call after World::Step.
  void Observe();

  // The run is live and has run on for a while since its start or its last revive: the frames a
  // player spends running, the ones the frame figures are taken from.
  bool Steady() const;
  const std::vector<RunRecord>& runs() const { return runs_; }
  // From now on the bot starts no run from the menu (it still lets go of what it holds and
  // closes boxes): for a count taken in the menu after the last run.
  void StayInMenu() { stayInMenu_ = true; }
  // From a second into each run the bot rides a hoverboard (Space), once a run, so that its
  // crashes in the board's time are taken by the board.
  void RideHoverboard(bool ride) { rideHoverboard_ = ride; }

 private:
  // What stands in one lane ahead of the hero.
  struct Ahead {
    float block = kNone;  // distance to the nearest barrier it cannot pass in this lane
    float low = kNone;    // to the nearest low barrier or small obstacle (jump)
    float high = kNone;   // to the nearest high bar (roll)
  };
  static constexpr float kNone = 1e9f;

  void ActInRun(HeroController& hero);
  Ahead Look(float laneX, float y) const;
  // Queues a tap on the centre of a widget, or of the screen.
  void TapAt(engine::Vector2 screen);
  bool TapWidget(engine::GameObject* root, const char* path);
  void Press(int key);
  float TrackSpeed() const;  // units per second the track comes towards the hero
  void EndRun();

  engine::World& world_;
  bool revive_;
  double giveUpSeconds_;
  int startKeys_;
  uint32_t barrierMask_ = 0;
  // A press queued last frame is released this frame.
  int heldKey_ = -1;
  bool pointerHeld_ = false;
  bool stayInMenu_ = false;
  bool rideHoverboard_ = false;
  bool boardTaken_ = false;  // this run's hoverboard is on its way
  engine::Vector2 pointerAt_{};
  double waitUntil_ = 0;  // game time before which no tap is made (boxes opening)
  double lastPress_ = 0;

  // The run being played.
  bool inRun_ = false;
  bool crashed_ = false;
  double playSeconds_ = 0;
  double steadyFrom_ = 0;  // play seconds after which the run counts as steady
  RunRecord current_;
  int lastStatus_ = 0;
  bool lastShowScore_ = false;
  std::vector<RunRecord> runs_;
};

}  // namespace app
