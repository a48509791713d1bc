// Records every run of the game as a replay (floor/RunReplay.h), and takes the part of the run's
// start when a replay is played back. One per world, a world module so that it sees each frame
// from before anything moves:
//
//   RunRecorder& recorder = RunRecorder::Of(world);
//   ... play ...
//   if (const RunReplay* r = recorder.last()) Save(EncodeReplay(*r));  // the last finished run
//
// A run starts in the frame the main page's ClickPlayGame runs (a tap, a key, or the "play"
// button of a result page) and ends in the frame Modules::HandleGameOver runs. From the start
// the recorder keeps: the random generator's state there (the run's seed), the fixed-step phase
// and the screen size before that frame, the profile values of roof/RunProfile.h, every later
// frame's duration and input events, and the run's end state. The best run's replay is written
// beside the profile (kBestReplayFile) each time a run ends on a new best score, and a gameplay
// recording of the run (platform/VideoRecorder.h) is told of its end.
//
// Playing back (replay/ReplayPlayer.h), the player calls PlayBack(replay) before it resets the
// menu: the next menu reset and run start then take the recorded generator states instead of
// recording, and the end state is counted the same way (endState()).
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/World.h"
#include "floor/RunReplay.h"

class GhostRace;

// How the run ended, from the hero's fall: "crashed", "thrown back", "caught by the chaser",
// else "left the track".
const char* RunEnding();

class RunRecorder : public engine::WorldModule {
 public:
  // The world's recorder, added to it on first use.
  static RunRecorder& Of(engine::World& world);
  explicit RunRecorder(engine::World& world);

  // ---- hooks of the run lifecycle (roof) ----
  // `fromResults`: the run was started by a result page's "play" button, not in the menu.
  void RunStarting(bool fromResults);
  void RunEnded();
  // The main page resets the menu: what the next run's first blocks are laid from. A run still
  // unfinished then (the pause box's home button) is dropped.
  void MenuReset();

  // ---- recording ----
  // The last run that ended, or none yet.
  const RunReplay* last() const { return last_ ? &*last_ : nullptr; }
  // The runs recorded since the world began (0 before the first); played-back runs not counted.
  int64_t runNumber() const { return runNumber_; }
  // The frame of the latest run's replay file that runs now, or -1 outside a recorded run.
  int64_t frameNow() const;
  // The replay of run `run` as recorded up to the frame before this one (its end "unfinished"
  // while it runs, or dropped by the menu); none unless `run` is the latest.
  std::optional<RunReplay> SoFar(int64_t run) const;
  // Whether a best run's replay is written beside the profile (on unless a test says not).
  void SetKeepBest(bool keep) { keepBest_ = keep; }

  // ---- ghost races (roof/GhostRace.h) ----
  // The next menu reset lays the track from `ghost`'s seed and checkpoint, and the run that
  // starts from that menu runs from its seed beside its ghost.
  void RaceGhost(const RunReplay& ghost);
  // The ghost race under way (the one the last run start began), or none.
  GhostRace* ghostRace() const;

  // ---- playback ----
  // The next run start plays `replay`'s run: its generator state and held input are set.
  void PlayBack(const RunReplay& replay);
  // A run is being recorded or played now.
  bool inRun() const { return inRun_; }
  // In a run or after it: the state counted so far (frames, path hash) with the run's counters.
  RunEndState endState() const;
  bool runEnded() const { return ended_; }
  // The ghost samples of the run recorded or played (RunReplay::ghost).
  const std::vector<RunReplay::GhostSample>& ghostSamples() const { return samples_; }

  void BeginFrame(engine::World& world, double frameSeconds) override;
  void EndFrame(engine::World& world) override;

 private:
  void Finish();

  engine::World& world_;
  bool keepBest_ = true;
  // The last frames as they began, and their input: a run that starts in a frame starts from
  // the last one before which nothing was held (a tap acts when it is let go).
  struct RecentFrame {
    double phase = 0, seconds = 0;
    double time = 0, fixedTime = 0, unscaledTime = 0;
    int width = 0, height = 0;
    engine::Input::HeldState heldBefore;
    std::vector<engine::QueuedInputEvent> events;
  };
  RecentFrame& Recent(int64_t frame) {
    return recent_[static_cast<size_t>(frame % RunReplay::kMaxLeadIn)];
  }
  std::array<RecentFrame, RunReplay::kMaxLeadIn> recent_;
  int64_t firstRecent_ = -1;  // the first frame this recorder saw begin
  int leadIn_ = 0;            // frames of the file before the run's start

  int64_t runNumber_ = 0;
  bool inRun_ = false;
  bool playing_ = false;
  bool ended_ = false;
  bool endedThisFrame_ = false;
  bool newBest_ = false;
  int64_t startFrame_ = 0;
  RunReplay current_;  // its vectors keep their room from run to run
  engine::Random::State menuRandomState_{};
  std::vector<std::pair<std::string, std::string>> menuProfile_;
  std::optional<RunReplay> playback_;
  std::optional<RunReplay> ghost_;
  engine::Ref<engine::GameObject> ghostHolder_;  // the object of the ghost race under way
  std::optional<RunReplay> last_;
  RunEndState counted_;
  std::vector<RunReplay::GhostSample> samples_;
  int lastStatus_ = 0;
  bool lastUseBonus_ = false;
};
