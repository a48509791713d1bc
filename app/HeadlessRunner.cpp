#include "HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GameSetup.h"
#include "engine/Engine.h"

namespace app {

int RunHeadless(const Options& options) {
  engine::WorldOptions wo;
  wo.seed = options.seed;
  wo.dataFolder = options.dataDir;
  engine::World world(wo);
  RegisterGameScenes(world);
  world.LoadScene(kFirstScene);
  const size_t objectsAfterLoad = engine::Object::LiveCount();

  std::vector<double> costs;
  costs.reserve(static_cast<size_t>(options.frames));
  long fixedSteps = 0;
  for (int f = 0; f < options.frames && !world.device().quitRequested(); ++f) {
    auto t0 = std::chrono::steady_clock::now();
    world.Step(options.frameSeconds);
    auto t1 = std::chrono::steady_clock::now();
    costs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    fixedSteps += world.fixedStepsLastFrame();
  }

  double mean = 0, p99 = 0, worst = 0;
  if (!costs.empty()) {
    for (double c : costs) mean += c;
    mean /= static_cast<double>(costs.size());
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    worst = sorted.back();
  }
  std::printf("scene: %s\n", world.sceneName().c_str());
  std::printf("frames: %zu (%.2f s simulated, %ld physics steps, seed %llu)\n", costs.size(),
              world.time().time(), fixedSteps, static_cast<unsigned long long>(options.seed));
  std::printf("frame cost: mean %.1f us, p99 %.1f us, worst %.1f us\n", mean, p99, worst);
  std::printf("live objects: %zu after loading, %zu at the end\n", objectsAfterLoad,
              engine::Object::LiveCount());
  return 0;
}

}  // namespace app
