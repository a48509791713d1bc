// Tuning values that several subsystems share: the track, the hero, the flight trail and the
// autoplay bot all place things on the same lanes, and the run's speed steps are the state
// record's initial values. Their owner is the content's data
// (content/data/track.json), installed at start-up like the settings; code reads them here
// rather than keeping its own copy. Zero until installed.
#pragma once

class GameTuning {
 public:
  struct Values {
    float laneWidth = 0;  // units between the centres of two lanes
    // The run's speed: where a run starts, where its steps stop, the cap of the clips' speed-up
    // and the jetpack's factor on the track speed.
    float speedGame = 0, maxSpeedGame = 0, maxSpeedAni = 0, speedAddUseRocket = 0;
  };

  // Replaces the values (called by the content at start-up).
  static void Install(const Values& values);
  static const Values& Get();

  static float LaneWidth() { return Get().laneWidth; }
  // The x of the centre of lane `lane` (-1, 0 or 1).
  static float LaneX(int lane) { return static_cast<float>(lane) * LaneWidth(); }

 private:
  static Values& Installed();
};
