// A long headless soak of runs that meet every power-up (app/PowerUpSoak.h). It prints the live
// objects and the resident memory after loading and at the end (both in the menu), the paths of
// objects whose count changed, the log lines of level warning or above, and the runs; it fails
// (exit 1) on an error line, on more live objects at the end than after loading, or on resident
// memory grown by 1 MB or more since the menu after the first run (the first run's recording
// takes its room for good).
//
//   bench_powerup_soak [simulated-minutes = 30] [seed = 1]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PowerUpSoak.h"
#include "engine/Engine.h"

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 30.0;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  int warnings = 0, errors = 0;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level < engine::LogLevel::Warning) return;
    (level == engine::LogLevel::Error ? errors : warnings) += 1;
    if (warnings + errors <= 20) std::fprintf(stderr, "log: %.*s\n", int(line.size()), line.data());
  });

  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / ("lanerush-soak-" + std::to_string(getpid()));
  const auto t0 = std::chrono::steady_clock::now();
  const app::SoakFigures s = app::RunPowerUpSoak(minutes, seed, folder);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  for (size_t i = 0; i < s.runs.size(); ++i) {
    const app::RunRecord& r = s.runs[i];
    std::printf("run %zu: score %.0f, coins %d, %.1f s, %s%s\n", i + 1,
                static_cast<double>(r.score), r.coins, r.seconds, r.ending.c_str(),
                r.gaveUp ? " (after the bot stopped dodging)" : "");
  }
  std::printf(
      "soak: %.1f simulated minutes (%ld frames of 1/60 s, %.0f s of play), seed %llu, "
      "revives off, %.1f s wall time\n",
      minutes, s.frames, s.playSeconds, static_cast<unsigned long long>(seed), wall);
  std::printf(
      "pickups handed to the hero: %d (every 6 s of play), hoverboards boarded: %d, bonus roads "
      "entered through a sinking platform: %d, mission rewards in the menu: %d\n",
      s.pickups, s.boards, s.bonusRoads, s.rewards);
  std::printf("ended in the menu: %s\n", s.inMenu ? "yes" : "no");
  std::printf("live objects: %zu after loading, %zu at the end (%+ld)\n", s.liveAfterLoad,
              s.liveEnd, static_cast<long>(s.liveEnd) - static_cast<long>(s.liveAfterLoad));
  if (s.liveEnd != s.liveAfterLoad) {
    int shown = 0;
    for (const auto& [path, n] : s.changedPaths)
      if (shown++ < 20) std::printf("  %+d %s\n", n, path.c_str());
  }
  std::printf(
      "resident memory: %ld KiB after loading, %ld KiB after the first run, %ld KiB at the end "
      "(%+ld KiB since the first run)\n",
      s.residentAfterLoad, s.residentAfterFirstRun, s.residentEnd,
      s.residentEnd - s.residentAfterFirstRun);
  std::printf("log lines: %d errors, %d warnings\n", errors, warnings);
  std::filesystem::remove_all(folder, ec);
  engine::Log::SetSink({});
  const bool grew = s.residentEnd - s.residentAfterFirstRun >= 1024;
  return !s.loaded || errors > 0 || s.liveEnd > s.liveAfterLoad || grew || !s.inMenu ? 1 : 0;
}
