// One frame of a scene of 2,000 objects with one component each (updates plus physics steps),
// and the heap allocations per frame once the scene runs steadily.
// Goal: 0 allocations per frame and under 50 us per frame on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "AllocationCounter.h"
#include "engine/Engine.h"

namespace {

// A typical small behaviour: moves every frame, counts physics steps, now and then schedules a
// delayed call by name.
class Mover : public engine::Script<Mover> {
 public:
  static void RegisterMethods(engine::MethodRegistry<Mover>& r) { r.Add("Flip", &Mover::Flip); }
  void Update() override {
    engine::Vector3 p = transform().localPosition();
    p.z -= speed * world().time().deltaTime();
    if (p.z < -10) {
      p.z += 100;
      Invoke("Flip", 0.1f);
    }
    transform().SetLocalPosition(p);
  }
  void FixedUpdate() override { ++steps; }
  void Flip() { speed = -speed + 2 * 20.0f * (speed < 0); }
  float speed = 20.0f;
  int steps = 0;
};

struct Scene {
  engine::World world{
      engine::WorldOptions{1, std::filesystem::temp_directory_path() / "lanerush-bench"}};
  Scene() {
    engine::GameObject* root = world.CreateObject("Root");
    for (int i = 0; i < 2000; ++i) {
      engine::GameObject* o = world.CreateObject("Object", root);
      o->transform().SetLocalPosition(
          {static_cast<float>(i % 3) * 5 - 5, 0, static_cast<float>(i % 100)});
      o->AddComponent<Mover>();
    }
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60.0);  // warm up to steady state
  }
};

void BM_Frame2000Objects(benchmark::State& state) {
  Scene scene;
  uint64_t frames = 0;
  uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    scene.world.Step(1.0 / 60.0);
    ++frames;
  }
  uint64_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["fixed_steps_per_frame"] = static_cast<double>(scene.world.fixedStepsLastFrame());
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
