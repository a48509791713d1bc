// A long headless soak of runs that meet every power-up: the game's bot (app/AutoPlayer) plays
// runs without reviving on a fresh profile, and every few seconds of play the hero is handed a
// pickup as if touched, in turn every kind the track carries. It prints the live objects and the
// resident memory after loading and at the end (both in the menu), the log lines of level
// warning or above, and the runs; it fails (exit 1) on an error line, on more live objects at the
// end than after loading, or on resident memory grown by 1 MB or more.
//
//   bench_powerup_soak [simulated-minutes = 30] [seed = 1]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "AutoPlayer.h"
#include "GameSetup.h"
#include "engine/Engine.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kPickupEverySeconds = 6.0;
// The bot gives up dodging after this long, so runs end and the menu comes back often.
constexpr double kGiveUpSeconds = 150;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool InMenu() {
  return Modules::statusGame == StatusGame::menu;
}

// Objects of the scene by path of names, to tell what outlived its run.
void CountPaths(const engine::GameObject& o, const std::string& parent,
                std::map<std::string, int>& counts) {
  const std::string path = parent.empty() ? o.name() : parent + "/" + o.name();
  counts[path] += 1;
  for (size_t i = 0; i < o.childCount(); ++i) CountPaths(*o.GetChild(i), path, counts);
}

std::map<std::string, int> Paths(const engine::World& world) {
  std::map<std::string, int> counts;
  for (const auto& root : world.roots()) CountPaths(*root, "", counts);
  return counts;
}

}  // namespace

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
  std::filesystem::remove_all(folder, ec);
  int result = 0;
  {
    engine::WorldOptions wo;
    wo.seed = seed;
    wo.dataFolder = folder;
    engine::World world(wo);
    app::RegisterGameScenes(world);
    world.LoadScene(app::kFirstScene);
    app::AutoPlayer bot(world, false, kGiveUpSeconds);

    const TypeItems kinds[] = {
        TypeItems::magnet,     TypeItems::jetpack,      TypeItems::sneaker,
        TypeItems::xpoint,     TypeItems::trampoline,   TypeItems::hoverbike,
        TypeItems::key,        TypeItems::balloon,      TypeItems::hoverboard,
        TypeItems::mysteryBox, TypeItems::scoreBooster, TypeItems::headStart};
    size_t nextKind = 0;
    double playSeconds = 0, nextPickup = kPickupEverySeconds;
    size_t liveAfterLoad = 0;
    std::map<std::string, int> pathsAfterLoad;
    long residentAfterLoad = 0;
    bool loaded = false;
    int menuFrames = 0;
    int bonusRoads = 0;
    bool wasBonus = false;
    int pickups = 0, boards = 0;
    const long frames = static_cast<long>(minutes * 60.0 / kFrameSeconds);
    const auto t0 = std::chrono::steady_clock::now();
    long f = 0;
    for (; f < frames; ++f) {
      bot.Act();
      world.Step(kFrameSeconds);
      bot.Observe();
      bonusRoads += Modules::useBonus && !wasBonus ? 1 : 0;
      wasBonus = Modules::useBonus;
      menuFrames = world.sceneName() == "MainGame" && InMenu() ? menuFrames + 1 : 0;
      if (!loaded && menuFrames == 10) {
        loaded = true;
        liveAfterLoad = engine::Object::LiveCount();
        pathsAfterLoad = Paths(world);
        residentAfterLoad = ResidentKiB();
      }
      if (Modules::statusGame != StatusGame::play || !Modules::mainCharacter) continue;
      playSeconds += kFrameSeconds;
      if (playSeconds < nextPickup) continue;
      nextPickup += kPickupEverySeconds;
      auto* hero = Modules::mainCharacter->GetComponent<HeroController>();
      if (!hero) continue;
      const TypeItems kind = kinds[nextKind++ % std::size(kinds)];
      hero->RunFunctionItem(kind, hero->transform().position().x, false);
      ++pickups;
      if (kind == TypeItems::hoverboard) {
        hero->UseSkis();  // the board just taken goes under the hero's feet
        boards += Modules::useSkis ? 1 : 0;
      }
    }
    // Finish the run under way and come back to the menu, where the count was taken.
    const size_t runsDone = bot.runs().size();
    for (long extra = 0; extra < static_cast<long>(600 / kFrameSeconds) &&
                         (bot.runs().size() == runsDone || !InMenu());
         ++extra) {
      bot.Act();
      world.Step(kFrameSeconds);
      bot.Observe();
    }
    for (int i = 0; i < 120; ++i) world.Step(kFrameSeconds);  // delayed destroys
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const size_t liveEnd = engine::Object::LiveCount();
    const long residentEnd = ResidentKiB();

    for (size_t i = 0; i < bot.runs().size(); ++i) {
      const app::RunRecord& r = bot.runs()[i];
      std::printf("run %zu: score %.0f, coins %d, %.1f s, %s%s\n", i + 1,
                  static_cast<double>(r.score), r.coins, r.seconds, r.ending.c_str(),
                  r.gaveUp ? " (after the bot stopped dodging)" : "");
    }
    std::printf(
        "soak: %.1f simulated minutes (%ld frames of 1/60 s, %.0f s of play), seed %llu, "
        "revives off, %.1f s wall time\n",
        minutes, f, playSeconds, static_cast<unsigned long long>(seed), wall);
    std::printf(
        "pickups handed to the hero: %d (every %.0f s of play), hoverboards boarded: %d, bonus "
        "roads entered through a sinking platform: %d\n",
        pickups, kPickupEverySeconds, boards, bonusRoads);
    std::printf("live objects: %zu after loading, %zu at the end (%+ld)\n", liveAfterLoad, liveEnd,
                static_cast<long>(liveEnd) - static_cast<long>(liveAfterLoad));
    if (liveEnd != liveAfterLoad) {
      const std::map<std::string, int> pathsEnd = Paths(world);
      int shown = 0;
      for (const auto& [path, n] : pathsEnd) {
        const auto before = pathsAfterLoad.find(path);
        const int was = before == pathsAfterLoad.end() ? 0 : before->second;
        if (n != was && shown++ < 20) std::printf("  %+d %s\n", n - was, path.c_str());
      }
    }
    std::printf("resident memory: %ld KiB after loading, %ld KiB at the end (%+ld KiB)\n",
                residentAfterLoad, residentEnd, residentEnd - residentAfterLoad);
    std::printf("log lines: %d errors, %d warnings\n", errors, warnings);
    if (!loaded || errors > 0 || liveEnd > liveAfterLoad ||
        residentEnd - residentAfterLoad >= 1024 || !InMenu())
      result = 1;
  }
  std::filesystem::remove_all(folder, ec);
  engine::Log::SetSink({});
  return result;
}
