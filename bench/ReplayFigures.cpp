// What replays cost: the size of a run's replay per minute of play, and the score server's time
// to verify it per minute of replayed play.
//
//   bench_replay_figures [--seeds N] [--give-up SEC]
//
// For seeds 1..N the game's bot plays one run headless (frames of 1/60 s, as --autoplay), and
// once more with frames of a window's varying length (whole microseconds around 1/60 s, drawn
// from a seeded generator); each run's replay is then checked as the server checks a post
// (ReplayVerifier::Check: base64, inflate, decode, play to the end, compare). Printed per run and
// in total: minutes of play, the file's bytes and the posted field's bytes (zlib and base64)
// per minute, and the seconds of checking per minute of play. Use a Release build for figures.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "AutoPlayer.h"
#include "GameSetup.h"
#include "engine/Compression.h"
#include "engine/Engine.h"
#include "floor/Modules.h"
#include "floor/RunReplay.h"
#include "roof/RunRecorder.h"
#include "server/ReplayVerifier.h"

namespace {

std::optional<RunReplay> PlayOneRun(uint64_t seed, double giveUp, bool windowFrames,
                                    const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  Modules::ResetToInitial();
  std::optional<RunReplay> out;
  {
    engine::WorldOptions wo;
    wo.seed = seed;
    wo.dataFolder = folder;
    engine::World world(wo);
    app::RegisterGameScenes(world);
    world.LoadScene(app::kFirstScene);
    app::AutoPlayer bot(world, false, giveUp);
    engine::Random jitter(seed * 7919 + 1);
    for (long f = 0; f < 400000 && bot.runs().empty(); ++f) {
      bot.Act();
      const double frame = windowFrames ? (16667 + jitter.Range(-2500, 2500)) / 1e6 : 1.0 / 60.0;
      world.Step(frame);
      bot.Observe();
    }
    if (const RunReplay* r = RunRecorder::Of(world).last()) out = *r;
  }
  Modules::ResetToInitial();
  std::filesystem::remove_all(folder, ec);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 3;
  double giveUp = 90;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--seeds")) seeds = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--give-up")) giveUp = std::atof(argv[i + 1]);
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("lanerush-replay-figures-" + std::to_string(getpid()));
  double minutes = 0, fileBytes = 0, postedBytes = 0, checkSeconds = 0;
  std::printf("%-8s %-7s %8s %12s %14s %14s  %s\n", "seed", "frames", "minutes", "file B/min",
              "posted B/min", "check s/min", "check");
  for (int s = 1; s <= seeds; ++s) {
    for (bool windowFrames : {false, true}) {
      std::optional<RunReplay> replay =
          PlayOneRun(static_cast<uint64_t>(s), giveUp, windowFrames, folder / "play");
      if (!replay) {
        std::printf("seed %d: no run ended\n", s);
        return 1;
      }
      double played = 0;
      for (double d : replay->frameSeconds) played += d;
      const double m = played / 60.0;
      const std::string bytes = EncodeReplay(*replay);
      const std::string field = engine::Base64Encode(engine::Deflate(bytes));
      scored::ReplayVerifier::Job job;
      job.record.idUser = "bench";
      job.record.score = engine::Mathf::RoundToInt(static_cast<double>(replay->end.score));
      job.replay = field;
      const auto t0 = std::chrono::steady_clock::now();
      const scored::ReplayCheck check = scored::ReplayVerifier::Check(job, folder / "check");
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf("%-8s %-7zu %8.2f %12.0f %14.0f %14.2f  %s\n",
                  (std::to_string(s) + (windowFrames ? "w" : "")).c_str(),
                  replay->frameSeconds.size(), m, bytes.size() / m, field.size() / m, took / m,
                  check.verified ? "verified" : check.reason.c_str());
      minutes += m;
      fileBytes += static_cast<double>(bytes.size());
      postedBytes += static_cast<double>(field.size());
      checkSeconds += took;
    }
  }
  std::printf(
      "all: %.2f minutes of play; %.0f bytes of replay file and %.0f bytes posted per "
      "minute; %.2f s of checking per minute of play\n",
      minutes, fileBytes / minutes, postedBytes / minutes, checkSeconds / minutes);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
