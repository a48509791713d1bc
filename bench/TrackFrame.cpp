// The endless track on its own: the game's blocks streaming at run speed, laid, restarted and
// retired, with the score label counting. Prints the cost of a frame and the heap allocations
// per frame once it runs steadily.
// Goal: 0 allocations per frame; well under 1 ms per frame on one core.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "content/GameData.h"
#include "content/TrackContent.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"

namespace {

struct Track {
  engine::World world{
      engine::WorldOptions{1, std::filesystem::temp_directory_path() / "lanerush-bench-track"}};
  TerrainController* track = nullptr;
  Track() {
    world.MakeCurrent();
    content::InstallGameData();
    Modules::gameGuide = "NO";
    engine::GameObject* poolObject = world.CreateObject("PoolTerrains");
    content::ConfigureBlockPool(world, *poolObject);
    Modules::poolTerrains = poolObject;
    auto* pool = poolObject->GetComponent<CreatePoolTerrains>();
    pool->CallStart();
    while (pool->GetPercent() < 1.0f) world.Step(0.02);
    track = world.CreateObject("MainCamera")->AddComponent<TerrainController>();
    content::ConfigureTrackController(*track);
    Modules::textScorePlay = world.CreateObject("Score")->AddComponent<engine::ui::Text>();
    world.Step(0.02);
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame;                // the top speed lays the most blocks
    for (int i = 0; i < 60 * 30; ++i) world.Step(1.0 / 60.0);  // warm up to steady state
  }
  ~Track() { Modules::ResetToInitial(); }
};

void BM_TrackFrame(benchmark::State& state) {
  Track scene;
  uint64_t frames = 0;
  int laid = 0;
  const engine::GameObject* first = scene.track->listShowTerrain.front().get();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    scene.world.Step(1.0 / 60.0);
    ++frames;
    if (scene.track->listShowTerrain.front().get() != first) {
      first = scene.track->listShowTerrain.front().get();
      ++laid;
    }
  }
  const uint64_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["blocks_laid"] = laid;
  state.counters["live_objects"] = static_cast<double>(engine::Object::LiveCount());
}
BENCHMARK(BM_TrackFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
