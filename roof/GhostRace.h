// A race against a recorded run (a verified row of the leaderboard, or the player's own best):
// the run starts from the recorded run's seed and track checkpoint, and the recorded hero runs
// beside the player's as a translucent ghost that touches nothing, with the distance between the
// two on the run screen.
//
// The ghost follows the path its recording kept (RunReplay::ghost, one sample every few frames,
// which the score server checks against the replayed inputs when it verifies the run), at the
// time since the run's start: the track moves, not the hero, so the ghost stands as far ahead
// of the player as its distance run is longer. Once the recorded run has ended the ghost stays
// where it ended and its score is the recorded run's score.
//
// RunRecorder starts the race (RunRecorder::RaceGhost before the menu reset) and makes this
// component on its object when the run starts; the next menu reset removes it.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"
#include "floor/RunReplay.h"

class GhostRace : public engine::Script<GhostRace> {
 public:
  // The race of the run now, or none.
  static GhostRace* Current();
  // Sets the race up: the ghost's samples and their times, and the ghost hero's copy.
  void Begin(const RunReplay& ghost);

  void LateUpdate() override;
  void OnDestroy() override;

  // What the ghost shows now (after this frame's LateUpdate).
  float ghostScore() const { return score_; }
  float ghostDistance() const { return distance_; }
  bool ghostEnded() const { return ended_; }
  // The player's distance run minus the ghost's, world units (ahead when positive).
  float Gap() const { return Modules::distancePlayer - distance_; }

  ObjectRef ghostModel;  // the translucent hero copy
  TextRef gapLabel;      // the run screen's label of the gap (PageMainGame::textGhostGap)

 private:
  std::vector<RunReplay::GhostSample> samples_;
  std::vector<double> times_;  // seconds from the run's start of each sample
  float endScore_ = 0;
  double seconds_ = 0;
  float score_ = 0, distance_ = 0;
  bool ended_ = false;
  int shownGap_ = -1000000;
};
