// One physics step of a track-like scene: 1 dynamic box resting on the ground, 400 static and
// kinematic boxes of which 100 move every step (50 static ones, as a scrolling track moves its
// barriers, and 50 kinematic bodies), and 20 trigger volumes, and the heap allocations per step
// once the scene runs steadily. Goal: under 100 us per step on one core and 0 allocations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace {

using engine::Vector3;

struct Scene {
  engine::World world{
      engine::WorldOptions{1, std::filesystem::temp_directory_path() / "lanerush-bench"}};
  std::vector<engine::Transform*> moving;
  std::vector<float> baseZ;
  engine::Rigidbody* hero = nullptr;
  int step = 0;

  engine::GameObject* Box(Vector3 at, Vector3 size, bool trigger = false) {
    engine::GameObject* o = world.CreateObject("Box");
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }

  Scene() {
    Box({0, -0.5f, 0}, {15, 1, 400});  // the ground
    // 399 more boxes in three lanes along the track: static barriers, the first 50 moving;
    // then 100 kinematic bodies, the first 50 moving.
    for (int i = 0; i < 399; ++i) {
      float lane = static_cast<float>(i % 3 - 1) * 5;
      float z = static_cast<float>(i / 3) * 3 - 190;
      engine::GameObject* o = Box({lane, 0.75f + static_cast<float>(i % 2), z}, {2, 1.5f, 1});
      bool kinematic = i >= 299;
      if (kinematic) o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
      if (i < 50 || (kinematic && i < 349)) {
        moving.push_back(&o->transform());
        baseZ.push_back(z);
      }
    }
    for (int i = 0; i < 20; ++i)
      Box({static_cast<float>(i % 3 - 1) * 5, 1.5f, static_cast<float>(i) * 19 - 190}, {1, 1, 1},
          true);
    engine::GameObject* h = Box({2.5f, 1.5f, 0}, {1, 2, 1});  // between two lanes
    hero = h->AddComponent<engine::Rigidbody>();
    hero->SetFreezeRotation(true);
    for (int i = 0; i < 200; ++i) Step();  // settle the hero, grow every buffer
  }

  // Moves the moving boxes back and forth along the track, then steps physics once.
  void Step() {
    ++step;
    float offset = 2.0f * std::sin(static_cast<float>(step) * 0.05f);
    for (size_t i = 0; i < moving.size(); ++i) {
      Vector3 p = moving[i]->position();
      p.z = baseZ[i] + offset;
      moving[i]->SetPosition(p);
    }
    engine::PhysicsWorld::Of(world).FixedStep(world);
    hero->WakeUp();  // as the hero's code does every frame
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Scene scene;
  uint64_t steps = 0;
  uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    scene.Step();
    ++steps;
  }
  uint64_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
  state.counters["colliders"] =
      static_cast<double>(engine::PhysicsWorld::Of(scene.world).colliderCount());
  state.counters["hero_y"] = scene.hero->transform().position().y;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
