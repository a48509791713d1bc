// Plays a recorded run (floor/RunReplay.h) again with the game's own code, without a window:
// the state dump of `lanerush --headless --replay`, the window's playback, the score server's
// check of a posted score and the ghost of a race all step one.
//
//   engine::World world({.seed = 1, .dataFolder = scratchFolder});
//   ReplayPlayer player(world, replay);
//   if (!player.Prepare()) fail(player.error());  // the game loaded to its menu, the run set up
//   while (player.StepFrame()) {}                  // each frame at its recorded duration
//   RunEndState end = player.endState();
//
// or all at once: PlayReplayHeadless(replay, scratchFolder, error). The world must be fresh (no
// scene loaded yet); its data folder is a profile the playback may write, never the player's.
// The game keeps its state in one global record (Modules), so one replay plays at a time in a
// process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "floor/RunReplay.h"

class ReplayPlayer {
 public:
  ReplayPlayer(engine::World& world, RunReplay replay);

  // Loads the game to its menu, sets the recorded profile and start state; false with error()
  // when the game does not reach its menu or a value does not read.
  bool Prepare();
  // Steps the next recorded frame; false once the run has ended or the frames have run out.
  bool StepFrame();
  bool done() const;
  int64_t frame() const { return next_; }
  int64_t frameCount() const { return static_cast<int64_t>(replay_.frameSeconds.size()); }
  // The duration of the next frame, seconds (0 when none is left).
  double nextFrameSeconds() const;
  RunEndState endState() const;
  const std::vector<RunReplay::GhostSample>& ghostSamples() const;
  const RunReplay& replay() const { return replay_; }
  const std::string& error() const { return error_; }

 private:
  engine::World& world_;
  RunReplay replay_;
  int64_t next_ = 0;
  size_t nextEvent_ = 0;
  bool prepared_ = false;
  bool startByKey_ = false;
  std::string error_;
};

// Plays `replay` to its end in a fresh world whose profile lives in `dataFolder` (removed
// first). Nothing, with `error`, when it cannot be played.
// At most `maxFrames` frames are played (a run not ended by then is "unfinished").
std::optional<RunEndState> PlayReplayHeadless(const RunReplay& replay,
                                              const std::filesystem::path& dataFolder,
                                              std::string& error, int64_t maxFrames = INT64_MAX,
                                              std::vector<RunReplay::GhostSample>* ghost = nullptr);

// The end state as one JSON object (the state dump's output).
std::string EndStateJson(const RunEndState& end);
