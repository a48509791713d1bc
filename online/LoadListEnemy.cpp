/*
 * Works in steps: CallStart clears the lists and starts the post, PostScoreWorld polls statusPost,
 * and BuildRivals filters the fetched rows. The three lists are filled together, so one index
 * means the same player in each.
 */
#include "online/LoadListEnemy.h"

#include <charconv>

#include "floor/Modules.h"

void LoadListEnemy::CallStart() {
  statusPost = false;
  // A gate still pending from an earlier call would otherwise run beside the new one and fetch the
  // board twice.
  CancelInvoke("PostScoreWorld");
  Modules::fbNameEnemy = {};
  Modules::fbAvatarEnemy = {};
  Modules::fbHighScore = {};
  if (Modules::countryEnemy != 1) return;
  StartRoutine(PostScore());
  Invoke("PostScoreWorld", 0.0f);
}

engine::Routine LoadListEnemy::PostScore() {
  return score_requests::PostScore(world(), statusPost);
}

void LoadListEnemy::PostScoreWorld() {
  if (!statusPost) {
    Invoke("PostScoreWorld", 1.0f);
    return;
  }
  StartRoutine(GetScoreCountry());
}

engine::Routine LoadListEnemy::GetScoreCountry() {
  return score_requests::FetchBoard(
      world(), ScoreBoard::country,
      [this](const std::optional<std::vector<BoardRow>>& rows) { BuildRivals(rows); });
}

void LoadListEnemy::BuildRivals(const std::optional<std::vector<BoardRow>>& rows) {
  if (!rows) return;
  for (const BoardRow& row : *rows) {
    int score = 0;
    const char* end = row.value.data() + row.value.size();
    auto [ptr, error] = std::from_chars(row.value.data(), end, score);
    if (error != std::errc() || ptr != end) continue;  // a damaged row is skipped, not fatal
    // Ties stay: with a best of 500, rows of 500 and 720 are kept and 499 is dropped.
    if (Modules::totalScore > static_cast<float>(score)) continue;
    Modules::fbNameEnemy.push_back(row.name);
    Modules::fbAvatarEnemy.push_back(row.avatar);
    Modules::fbHighScore.push_back(static_cast<float>(score));
  }
}
