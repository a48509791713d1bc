#include "ReplayPlayer.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "floor/Modules.h"
#include "roof/PageMainGame.h"
#include "roof/RunProfile.h"
#include "roof/RunRecorder.h"

namespace {
// Frames of the loading scene and the menu's first moments at most: the game reaches its menu
// in a few hundred.
constexpr int kMaxLoadingFrames = 20000;
constexpr double kLoadingFrameSeconds = 1.0 / 60.0;
// Frames of menu before the run's first frame: as a player's menu, the reset's animation ended.
constexpr int kMenuFrames = 60;

bool MenuReady(engine::World& world) {
  if (world.sceneName() != content::kMainScene) return false;
  PageMainGame* page = PageMainGame::Main();
  return page && Modules::statusGame == StatusGame::menu && page->containUIMenu &&
         page->containUIMenu->activeInHierarchy();
}
}  // namespace

ReplayPlayer::ReplayPlayer(engine::World& world, RunReplay replay)
    : world_(world), replay_(std::move(replay)) {}

bool ReplayPlayer::Prepare() {
  content::RegisterScenes(world_);
  world_.LoadScene(content::kLoadingScene);
  int f = 0;
  for (; f < kMaxLoadingFrames && !MenuReady(world_); ++f) world_.Step(kLoadingFrameSeconds);
  // Two more frames: what the menu's first frame started is under way as in a player's menu.
  for (int i = 0; i < 2; ++i) world_.Step(kLoadingFrameSeconds);
  PageMainGame* page = PageMainGame::Main();
  if (!MenuReady(world_) || !page) {
    error_ = "the game did not reach its menu";
    return false;
  }
  RunRecorder& recorder = RunRecorder::Of(world_);
  recorder.SetKeepBest(false);
  recorder.PlayBack(replay_);
  if (!ApplyRunProfile(replay_.menuProfile, error_)) return false;
  page->ResetGame();  // lays the track from the recorded generator state
  // The reset's removals, and the menu's own start (its interface back in place) over.
  for (int i = 0; i < kMenuFrames; ++i) world_.Step(kLoadingFrameSeconds);
  if (!MenuReady(world_)) {
    error_ = "the game did not reach its menu";
    return false;
  }
  // What changed in the menu since its reset (the shop, the settings) counts from the run's
  // first frame on.
  if (!ApplyRunProfile(replay_.profile, error_)) return false;
  world_.input().SetScreenSize(replay_.screenWidth, replay_.screenHeight);
  world_.input().SetHeldState(replay_.heldInput);
  world_.time().SetFixedPhase(replay_.fixedPhase);
  world_.SetClock(replay_.clockTime, replay_.clockFixedTime, replay_.clockUnscaledTime);
  const std::string* start = replay_.ProfileValue("runStart");
  startByKey_ = start && *start == "results";
  prepared_ = true;
  return true;
}

double ReplayPlayer::nextFrameSeconds() const {
  return next_ < frameCount() ? replay_.frameSeconds[static_cast<size_t>(next_)] : 0.0;
}

bool ReplayPlayer::done() const {
  return !prepared_ || next_ >= frameCount() || RunRecorder::Of(world_).runEnded();
}

bool ReplayPlayer::StepFrame() {
  if (done()) return false;
  while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == next_)
    world_.input().Queue(replay_.events[nextEvent_++].input);
  // The run began on a result page's "play" button, which the menu does not have: its key.
  if (startByKey_ && next_ == replay_.runStartFrame)
    world_.input().QueueKey(engine::Key::Return, true);
  if (startByKey_ && next_ == replay_.runStartFrame + 1)
    world_.input().QueueKey(engine::Key::Return, false);
  world_.Step(replay_.frameSeconds[static_cast<size_t>(next_)]);
  ++next_;
  if (next_ == replay_.runStartFrame + 1 && !RunRecorder::Of(world_).inRun()) {
    error_ = "the run did not start in its frame " + std::to_string(replay_.runStartFrame);
    next_ = frameCount();
    return false;
  }
  return !done();
}

RunEndState ReplayPlayer::endState() const {
  return RunRecorder::Of(world_).endState();
}

const std::vector<RunReplay::GhostSample>& ReplayPlayer::ghostSamples() const {
  return RunRecorder::Of(world_).ghostSamples();
}

std::optional<RunEndState> PlayReplayHeadless(const RunReplay& replay,
                                              const std::filesystem::path& dataFolder,
                                              std::string& error, int64_t maxFrames,
                                              std::vector<RunReplay::GhostSample>* ghost) {
  std::error_code ec;
  std::filesystem::remove_all(dataFolder, ec);
  Modules::ResetToInitial();
  std::optional<RunEndState> end;
  {
    engine::WorldOptions options;
    options.dataFolder = dataFolder;
    engine::World world(options);
    ReplayPlayer player(world, replay);
    if (player.Prepare()) {
      while (player.frame() < maxFrames && player.StepFrame()) {
      }
      if (player.error().empty()) end = player.endState();
      if (end && ghost) *ghost = player.ghostSamples();
    }
    if (!end) error = player.error();
  }
  Modules::ResetToInitial();
  std::filesystem::remove_all(dataFolder, ec);
  return end;
}

std::string EndStateJson(const RunEndState& end) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, end.pathHash);
  nlohmann::ordered_json j;
  j["score"] = static_cast<int64_t>(engine::Mathf::RoundHalfEven(static_cast<double>(end.score)));
  j["scoreExact"] = end.score;
  j["coins"] = end.coins;
  j["keys"] = end.keys;
  j["pickups"] = end.pickups;
  j["distance"] = end.distance;
  j["frames"] = end.frames;
  j["revives"] = end.revives;
  j["bonusRoads"] = end.bonusRoads;
  j["hoverboardCrashes"] = end.hoverboardCrashes;
  j["ending"] = end.ending;
  j["pathHash"] = hash;
  return j.dump();
}
