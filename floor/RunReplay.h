// The replay of one run: what it started from and every frame it was given, so that the same
// program steps it again to the same end. The engine is deterministic (one seeded generator, a
// fixed physics step, creation-ordered callbacks), so a run is fully given by its start state
// and its input.
//
//   record:   roof/RunRecorder.h watches every run and keeps the last one (RunRecorder::last())
//             and the best one beside the profile (BestReplayPath());
//   save:     EncodeReplay(replay) gives the file's bytes; engine::WriteFileAtomically writes them;
//   load:     DecodeReplay(bytes, error) refuses a file of another program or format version, a
//             truncated, corrupt (checksum) or oversized one, with a message saying which;
//   play:     replay/ReplayPlayer.h steps a replay headless (the state dump, the score server) or
//             one frame at a time for the window.
//
// The file, little-endian: "LRRP", the format version (u16), the program version, the start
// state (the menu's random state and profile values, the run's random state, fixed-step phase,
// screen size, held input), the run's profile values as name and text pairs, the run's end state as
// the recording saw it, the frame durations (in runs of equal ones; whole microseconds as a number,
// other durations as their bits), the ghost samples (steps from the previous one), the input events
// (frame number as a step from the previous event's), and a CRC-32 of everything before it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Random.h"

// The end of a run: what the state dump prints and the score server compares.
struct RunEndState {
  float score = 0;
  int coins = 0;
  int keys = 0;           // keys picked up in the run
  int pickups = 0;        // power-ups, boxes and tokens picked up (not coins or keys)
  float distance = 0;     // world units the track ran towards the hero
  int64_t frames = 0;     // frames from the one the run started in to the one it ended in
  std::string ending;     // "crashed", "left the track", or "unfinished" when the input ran out
  uint64_t pathHash = 0;  // FNV-1a of the hero's position, frame by frame
  int revives = 0;
  int bonusRoads = 0;         // times the hero went down into the bonus road
  int hoverboardCrashes = 0;  // crashes a running hoverboard took instead of the hero
  bool operator==(const RunEndState&) const = default;
};

struct RunReplay {
  static constexpr uint16_t kFormatVersion = 1;
  // Bounds of a file the game will read: a run of over three hours at 60 frames a second is
  // not a run this game produces, and the score server reads what strangers send.
  static constexpr size_t kMaxBytes = 8u << 20;
  static constexpr int64_t kMaxFrames = 720000;
  static constexpr int64_t kMaxEvents = 720000;
  static constexpr size_t kMaxProfileValues = 64;
  static constexpr size_t kMaxText = 4096;
  // The replay field of a score post at most (base64 of the file's zlib stream); the score
  // server takes no more.
  static constexpr size_t kMaxPostedBytes = 150 * 1024;

  // Where the hero was, for a ghost race against this run: every kGhostEveryFrames frames from
  // the first, and in the run's last frame. Centimetres and whole points, as the file keeps them.
  static constexpr int kGhostEveryFrames = 6;
  struct GhostSample {
    int32_t x = 0, y = 0;  // the hero's position, cm
    int32_t distance = 0;  // how far the track has run, cm
    int32_t score = 0;
    bool operator==(const GhostSample&) const = default;
  };
  static GhostSample Sample(float x, float y, float distance, float score);

  struct Event {
    int64_t frame = 0;  // counted from 0, the frame the run started in
    engine::QueuedInputEvent input;
    bool operator==(const Event&) const = default;
  };

  std::string programVersion;
  // ---- start state ----
  // The menu the run started from: the generator and the profile values when the menu was last
  // reset, since that reset lays the first blocks of the track with their pickups.
  engine::Random::State menuRandomState{};
  std::vector<std::pair<std::string, std::string>> menuProfile;
  engine::Random::State randomState{};  // the generator as the run started: the run's seed
  double fixedPhase = 0;                // fixed-step accumulator before the first frame
  // The game, fixed-step and unscaled clocks before the first frame, seconds.
  double clockTime = 0, clockFixedTime = 0, clockUnscaledTime = 0;
  int screenWidth = 480, screenHeight = 800;
  engine::Input::HeldState heldInput;  // before the first frame
  // The frame of the file the run starts in: the frames before it are the tap that started it,
  // from the moment nothing was held (a button acts when it is let go).
  static constexpr int kMaxLeadIn = 60;
  int runStartFrame = 0;
  std::vector<std::pair<std::string, std::string>> profile;  // roof/RunProfile.h
  // ---- the run ----
  RunEndState end;                   // as the recording saw it
  std::vector<double> frameSeconds;  // every frame's duration as given to World::Step
  std::vector<GhostSample> ghost;    // as the recording saw it; the score server checks it
  std::vector<Event> events;         // frame 0's are the tap or key that started the run

  const std::string* ProfileValue(std::string_view name) const;
  bool operator==(const RunReplay&) const = default;
};

// The version of the program that plays the runs: a file of another one is refused, since a
// change to the game's rules would replay it differently.
const char* ReplayProgramVersion();

// The CRC-32 (IEEE) that the game's run files end with.
uint32_t Crc32(std::string_view bytes);

std::string EncodeReplay(const RunReplay& replay);
// Nothing, with `error` saying why, for a file that is not a whole replay of this program.
std::optional<RunReplay> DecodeReplay(std::string_view bytes, std::string& error);

// The file beside the profile where the best run's replay is kept.
inline constexpr const char* kBestReplayFile = "best-run.replay";
