/*
 * Loads a profile through the game's own loader, judges whether it came back whole, then changes
 * and saves three totals in a row. The log's sink counts warnings meanwhile, and that count is
 * part of the verdict.
 */
#include "SaveLoop.h"

#include <cstdio>

#include "content/GameData.h"
#include "floor/LoadDataGame.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "engine/Engine.h"

namespace app {

namespace {
// A total that was saved reads back only with its scrambled copy matching.
bool Whole(engine::Preferences& store, const char* key) {
  // A key never saved counts as whole, so a fresh profile passes.
  return !store.HasKey(key) || !SaveLoadData::LoadData(key, true).empty();
}

void Print(const char* what, const char* tail) {
  std::printf("%s: coins %d, keys %d, score %.0f%s\n", what, Modules::totalCoin, Modules::totalKey,
              static_cast<double>(Modules::totalScore), tail);
  // Flushed line by line, so what was printed survives a kill.
  std::fflush(stdout);
}
}  // namespace

int RunSaveLoop(const Options& options) {
  int problems = 0;
  engine::Log::SetSink([&problems](engine::LogLevel level, std::string_view line) {
    if (level >= engine::LogLevel::Warning) ++problems;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  int result = 0;
  {
    engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.dataFolder = options.dataDir;
    engine::World world(wo);
    world.device().OverrideSystemLanguage(engine::SystemLanguage::English);
    content::InstallGameData();
    // The launch's own reading of the profile, with its own first saves.
    world.CreateObject("Loader")->AddComponent<LoadDataGame>();
    engine::Preferences& store = world.prefs();
    // Judged before the first round, so only the launch's own warnings count.
    const bool whole = problems == 0 && Whole(store, "SaveCoin") && Whole(store, "SaveKey") &&
                       Whole(store, "SaveScore");
    Print("profile", whole ? ", whole yes" : ", whole no");
    result = whole ? 0 : 1;
    for (int i = 0; i < options.saveLoop; ++i) {
      // Adds 1 to 7 coins in turn: round 0 adds 1, round 6 adds 7, round 7 adds 1 again.
      Modules::totalCoin += 1 + i % 7;
      Modules::SaveCoin();
      Modules::totalKey += 1;
      Modules::SaveKey();
      Modules::totalScore += 10;
      Modules::SaveScore();
      Print("saved", "");
    }
  }
  // The sink refers to the local counter, so it must go before the function returns; the world has
  // already been destroyed by then.
  engine::Log::SetSink({});
  return result;
}

}  // namespace app
