// The button that starts a ghost race from the leaderboard page: on a board's row it races that
// row's verified run (fetched from the score server), with rank 0 the player's own best run
// (the replay kept beside the profile). A row without a verified run starts nothing and says so
// on the button.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"
#include "floor/RunReplay.h"
#include "online/ScoreRequests.h"

class GhostRaceButton : public engine::Script<GhostRaceButton> {
 public:
  static void RegisterMethods(engine::MethodRegistry<GhostRaceButton>& r) {
    r.Add("ButtonRaceClick", &GhostRaceButton::ButtonRaceClick);
  }
  void ButtonRaceClick();

  ScoreBoard board = ScoreBoard::country;
  int rank = 0;   // the row (from 1); 0: the player's own best run
  TextRef label;  // the button's text: "-" when there is no run to race

 private:
  void Race(std::optional<RunReplay> ghost);
  bool asking_ = false;
};
