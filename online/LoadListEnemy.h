// Loads the rivals of the coming run: posts the player's best score, then, once a post has
// succeeded, fetches the country board and keeps the players at or above the best score, in the
// server's order, as Modules::fbNameEnemy, fbAvatarEnemy and fbHighScore (the track shows
// their markers). It sits on the persistent resource object; Modules::ResetGame restarts it
// before every run.
#pragma once

#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "online/ScoreRequests.h"

class LoadListEnemy : public engine::Script<LoadListEnemy> {
 public:
  static void RegisterMethods(engine::MethodRegistry<LoadListEnemy>& r) {
    r.Add("PostScoreWorld", &LoadListEnemy::PostScoreWorld);
  }

  bool statusPost = false;  // a post of this visit has succeeded

  // Empties the rival lists and, when rivals are on, posts and then fetches them.
  void CallStart();
  engine::Routine PostScore();
  // The gate: once the post has succeeded it fetches the country board, else it looks again
  // in a second.
  void PostScoreWorld();
  engine::Routine GetScoreCountry();
  // The rivals from the country board's rows.
  void BuildRivals(const std::optional<std::vector<BoardRow>>& rows);
};
