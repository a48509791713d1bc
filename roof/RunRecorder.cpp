#include "RunRecorder.h"

#include <algorithm>
#include <bit>

#include "GhostRace.h"
#include "PageMainGame.h"
#include "RunProfile.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "platform/VideoRecorder.h"

namespace {
// Room kept for a run's frames and events from the first run on, so that recording allocates
// nothing while a run is steady: over eighteen minutes at 60 frames a second.
constexpr size_t kFrameRoom = size_t{1} << 16;
constexpr size_t kEventRoom = 4096;

void HashIn(uint64_t& hash, uint32_t bits) {
  for (int i = 0; i < 4; ++i) {
    hash ^= (bits >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ull;
  }
}

// Where the pointer rests does not matter, only whether it or a key is down.
bool NothingHeld(const engine::Input::HeldState& s) {
  if (s.pointerHeld) return false;
  for (bool k : s.keys)
    if (k) return false;
  return true;
}

// The run's counters as they stand.
void TakeCounters(RunEndState& e) {
  e.score = Modules::scorePlayer;
  e.coins = Modules::coinPlayer;
  e.keys = Modules::keyPlayer;
  e.pickups = Modules::pickupPlayer;
  e.distance = Modules::distancePlayer;
  e.hoverboardCrashes = Modules::skisCrashPlayer;
}
}  // namespace

const char* RunEnding() {
  const HeroController* hero = HeroController::Main();
  if (!hero) return "left the track";
  switch (hero->statusHero) {
    case StatusHero::fallA:
      return "crashed";
    case StatusHero::fallB:
      return "thrown back";
    case StatusHero::fallC:
      return "caught by the chaser";
    default:
      return "left the track";
  }
}

RunRecorder& RunRecorder::Of(engine::World& world) {
  if (RunRecorder* r = world.GetModule<RunRecorder>()) return *r;
  return world.AddModule<RunRecorder>(world);
}

RunRecorder::RunRecorder(engine::World& world) : world_(world) {
  // Room for the events of a busy frame: keeping them allocates nothing while a run is steady.
  for (RecentFrame& r : recent_) r.events.reserve(16);
}

void RunRecorder::BeginFrame(engine::World& world, double frameSeconds) {
  const int64_t frame = world.time().frameCount() + 1;  // the frame about to run
  if (firstRecent_ < 0) firstRecent_ = frame;
  RecentFrame& r = Recent(frame);
  r.phase = world.time().fixedPhase();
  r.time = world.time().time();
  r.fixedTime = world.time().fixedTime();
  r.unscaledTime = world.time().unscaledTime();
  r.seconds = frameSeconds;
  r.width = world.input().screenWidth();
  r.height = world.input().screenHeight();
  r.heldBefore = world.input().heldState();
  r.events.clear();
}

void RunRecorder::RunStarting(bool fromResults) {
  startFrame_ = world_.time().frameCount();
  counted_ = {};
  counted_.pathHash = 0xCBF29CE484222325ull;
  ended_ = endedThisFrame_ = newBest_ = false;
  inRun_ = true;
  samples_.clear();
  samples_.reserve(kFrameRoom / RunReplay::kGhostEveryFrames + 2);
  lastStatus_ = static_cast<int>(Modules::statusGame);
  lastUseBonus_ = Modules::useBonus;
  if (playing_ && playback_) {
    world_.random().SetState(playback_->randomState);
    return;
  }
  ++runNumber_;
  if (ghost_) {
    world_.random().SetState(ghost_->randomState);
    if (Modules::containMainGame) {
      engine::GameObject* holder = world_.CreateObject("GhostRace", Modules::containMainGame.get());
      ghostHolder_ = holder;
      auto* race = holder->AddComponent<GhostRace>();
      if (PageMainGame* page = PageMainGame::Main(); page && page->textGhostGap) {
        race->gapLabel = page->textGhostGap;
        page->textGhostGap->gameObject().SetActive(true);
      }
      race->Begin(*ghost_);
    }
    ghost_.reset();
  }
  // From the last frame before which nothing was held: the press of the tap that started the
  // run. A result page's "play" has no place in the menu a replay starts from: its playback
  // presses a key in the run's first frame instead (ReplayPlayer).
  const int64_t now = startFrame_;
  int64_t from = now;
  if (!fromResults) {
    const int64_t oldest = std::max(firstRecent_, now - RunReplay::kMaxLeadIn + 1);
    for (int64_t j = now; j >= oldest; --j)
      if (NothingHeld(Recent(j).heldBefore)) {
        from = j;
        break;
      }
  }
  leadIn_ = static_cast<int>(now - from);
  RunReplay& r = current_;
  const RecentFrame& first = Recent(from);
  r.programVersion = ReplayProgramVersion();
  r.menuRandomState = menuRandomState_;
  r.menuProfile = menuProfile_;
  r.randomState = world_.random().state();
  r.fixedPhase = first.phase;
  r.clockTime = first.time;
  r.clockFixedTime = first.fixedTime;
  r.clockUnscaledTime = first.unscaledTime;
  r.screenWidth = first.width;
  r.screenHeight = first.height;
  // After a result page's tap, as the run's first frame leaves it (the playback's key stands in).
  r.heldInput = fromResults ? world_.input().heldState() : first.heldBefore;
  r.runStartFrame = leadIn_;
  r.profile = CaptureRunProfile();
  r.profile.emplace_back("runStart", fromResults ? "results" : "menu");
  r.frameSeconds.clear();
  r.events.clear();
  r.frameSeconds.reserve(kFrameRoom);
  r.events.reserve(kEventRoom);
  for (int64_t j = from; j <= now; ++j) {
    const RecentFrame& f = Recent(j);
    r.frameSeconds.push_back(f.seconds);
    if (fromResults) continue;
    const std::vector<engine::QueuedInputEvent>& events =
        j == now ? world_.input().appliedEvents() : f.events;
    for (const engine::QueuedInputEvent& e : events) r.events.push_back({j - from, e});
  }
}

GhostRace* RunRecorder::ghostRace() const {
  return ghostHolder_ ? ghostHolder_->GetComponent<GhostRace>() : nullptr;
}

void RunRecorder::MenuReset() {
  if (!ended_) inRun_ = false;
  // The race this recorder began, by its handle: a search of the whole scene at every menu
  // reset was a millisecond of the menu's first frame.
  if (ghostHolder_) world_.Destroy(ghostHolder_.get());
  ghostHolder_ = nullptr;
  if (playing_ && playback_) {
    world_.random().SetState(playback_->menuRandomState);
    return;
  }
  if (ghost_) {
    // The ghost's track: its checkpoint and the generator that laid its first blocks.
    RunProfileValues checkpoint;
    for (const auto& value : ghost_->menuProfile)
      if (value.first.find("Terrain") != std::string::npos) checkpoint.push_back(value);
    std::string error;
    ApplyRunProfile(checkpoint, error);
    world_.random().SetState(ghost_->menuRandomState);
  }
  menuRandomState_ = world_.random().state();
  menuProfile_ = CaptureRunProfile();
}

void RunRecorder::RunEnded() {
  if (!inRun_) return;
  newBest_ = Modules::scorePlayer > Modules::totalScore;
  endedThisFrame_ = true;
}

void RunRecorder::RaceGhost(const RunReplay& ghost) {
  ghost_ = ghost;
}

void RunRecorder::PlayBack(const RunReplay& replay) {
  playback_ = replay;
  playing_ = true;
}

RunEndState RunRecorder::endState() const {
  RunEndState e = counted_;
  if (ended_) return e;
  TakeCounters(e);
  e.ending = inRun_ ? "unfinished" : "not started";
  return e;
}

int64_t RunRecorder::frameNow() const {
  if (!inRun_ || playing_) return -1;
  return world_.time().frameCount() - startFrame_ + leadIn_;
}

std::optional<RunReplay> RunRecorder::SoFar(int64_t run) const {
  if (run != runNumber_ || run == 0) return std::nullopt;
  if (ended_) return last_;
  RunReplay replay = current_;
  replay.end = counted_;
  TakeCounters(replay.end);
  replay.end.ending = "unfinished";
  replay.ghost = samples_;
  return replay;
}

void RunRecorder::EndFrame(engine::World& world) {
  const int64_t frame = world.time().frameCount();
  if (frame >= firstRecent_ && firstRecent_ >= 0) {
    const std::vector<engine::QueuedInputEvent>& applied = world.input().appliedEvents();
    Recent(frame).events.assign(applied.begin(), applied.end());
  }
  if (!inRun_) return;
  const int64_t f = frame - startFrame_;
  if (playing_ || f == 0) {
    // Played back, or the run's first frame, which RunStarting recorded.
  } else if (f + leadIn_ >= RunReplay::kMaxFrames) {
    engine::Log::Warning("a run longer than a replay may be is not recorded");
    inRun_ = false;
    return;
  } else {
    current_.frameSeconds.push_back(Recent(frame).seconds);
    for (const engine::QueuedInputEvent& e : world.input().appliedEvents())
      current_.events.push_back({f + leadIn_, e});
  }
  counted_.frames = f + 1;
  if (Modules::mainCharacter) {
    const engine::Vector3 p = Modules::mainCharacter->transform().position();
    for (float v : {p.x, p.y, p.z}) HashIn(counted_.pathHash, std::bit_cast<uint32_t>(v));
    if (f % RunReplay::kGhostEveryFrames == 0 || endedThisFrame_)
      samples_.push_back(
          RunReplay::Sample(p.x, p.y, Modules::distancePlayer, Modules::scorePlayer));
  }
  const int status = static_cast<int>(Modules::statusGame);
  if (status == static_cast<int>(StatusGame::play) &&
      lastStatus_ == static_cast<int>(StatusGame::over))
    ++counted_.revives;
  lastStatus_ = status;
  if (Modules::useBonus && !lastUseBonus_) ++counted_.bonusRoads;
  lastUseBonus_ = Modules::useBonus;
  if (endedThisFrame_) Finish();
}

void RunRecorder::Finish() {
  endedThisFrame_ = false;
  TakeCounters(counted_);
  counted_.ending = RunEnding();
  inRun_ = false;
  ended_ = true;
  if (playing_) return;
  current_.end = counted_;
  current_.ghost = samples_;
  last_ = current_;
  VideoRecorder::RunEnded(runNumber_, *last_);
  if (!newBest_ || !keepBest_) return;
  std::string error;
  if (!engine::WriteFileAtomically(world_.dataFolder() / kBestReplayFile, EncodeReplay(*last_),
                                   error))
    engine::Log::Warning("the best run's replay is not kept: " + error);
}
