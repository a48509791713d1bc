/*
 * Finds the replay for the chosen rank, from the local file or the score server. Both ways end in
 * Race, which starts the run or shows "-".
 */
#include "online/GhostRaceButton.h"

#include "engine/Files.h"
#include "engine/ui/Text.h"
#include "floor/RoofLinks.h"

void GhostRaceButton::ButtonRaceClick() {
  // Clicks are ignored while a fetch is under way. The callback clears the flag before Race, so a
  // row without a run can be tried again.
  if (asking_) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (rank <= 0) {
    std::string error;
    std::optional<std::string> bytes =
        engine::ReadSmallFile(world().dataFolder() / kBestReplayFile, RunReplay::kMaxBytes, error);
    std::optional<RunReplay> best;
    if (bytes) best = DecodeReplay(*bytes, error);
    Race(std::move(best));
    return;
  }
  asking_ = true;
  StartRoutine(
      score_requests::FetchReplay(world(), board, rank, [this](std::optional<RunReplay> ghost) {
        asking_ = false;
        Race(std::move(ghost));
      }));
}

void GhostRaceButton::Race(std::optional<RunReplay> ghost) {
  if (!ghost || ghost->ghost.empty()) {
    if (label) label->SetText("-");
    return;
  }
  Roof().RaceGhost(*ghost);
}
