// One frame of 200 animated objects, each playing a looping clip of 10 tracks on itself and
// three children (positions, rotations, scales) with an event every loop, through the clip
// player and through an animator; and the heap allocations per frame in steady playback.
// Goal: 0 allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace {

using engine::AnimatedProperty;

// Receives the clip's event. The name registered here must equal the one RunClip gives to
// AddEvent, and the component sits on the same object as the player or animator.
class Footstep : public engine::Script<Footstep> {
 public:
  static void RegisterMethods(engine::MethodRegistry<Footstep>& r) {
    r.Add("Step", &Footstep::Step);
  }
  void Step() { ++steps; }
  int steps = 0;
};

// Builds the ten tracks. Their paths start at the animated object, with "" for itself, and must
// match the names and nesting that Scene creates. Each track ends on its starting value except
// Body's RotationY, which jumps from 10 back to -10 at the loop.
std::shared_ptr<engine::AnimationClip> RunClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "run";
  clip->length = 0.8f;
  clip->wrap = engine::WrapMode::Loop;
  const std::vector<engine::Keyframe> swing{{0, -1}, {0.2f, 0}, {0.4f, 1}, {0.6f, 0}, {0.8f, -1}};
  clip->AddTrack("", AnimatedProperty::PositionX, swing);
  clip->AddTrack("", AnimatedProperty::PositionY, {{0, 0}, {0.4f, 0.3f}, {0.8f, 0}});
  clip->AddTrack("", AnimatedProperty::PositionZ, {{0, 0}, {0.8f, 0}});
  clip->AddTrack("Body", AnimatedProperty::RotationX, swing);
  clip->AddTrack("Body", AnimatedProperty::RotationY, {{0, -10}, {0.8f, 10}});
  clip->AddTrack("Body", AnimatedProperty::RotationZ, swing);
  clip->AddTrack("Body/ArmL", AnimatedProperty::ScaleX, {{0, 1}, {0.4f, 1.2f}, {0.8f, 1}});
  clip->AddTrack("Body/ArmL", AnimatedProperty::ScaleY, {{0, 1}, {0.4f, 0.8f}, {0.8f, 1}});
  clip->AddTrack("Body/ArmL", AnimatedProperty::ScaleZ, {{0, 1}, {0.8f, 1}});
  clip->AddTrack("Body/ArmR", AnimatedProperty::RotationZ, {{0, 30}, {0.4f, -30}, {0.8f, 30}});
  clip->AddEvent(0.4f, "Step");
  return clip;
}

struct Scene {
  engine::World world{
      engine::WorldOptions{1, std::filesystem::temp_directory_path() / "lanerush-bench"}};
  explicit Scene(bool useAnimator) {
    // One clip and one controller are shared by all 200 objects.
    auto clip = RunClip();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Runner";
    controller->states = {{"Run", clip, 1.0f, true}};
    for (int i = 0; i < 200; ++i) {
      engine::GameObject* o = world.CreateObject("Runner");
      engine::GameObject* body = world.CreateObject("Body", o);
      world.CreateObject("ArmL", body);
      world.CreateObject("ArmR", body);
      o->AddComponent<Footstep>();
      if (useAnimator) {
        o->AddComponent<engine::Animator>()->controller = controller;
      } else {
        auto* anim = o->AddComponent<engine::Animation>();
        anim->AddClip(clip);
        // The second argument differs per object, from 1.0 for the first to 1.199 for the last.
        anim->Play("run", 1.0f + 0.001f * static_cast<float>(i));
      }
    }
    // 120 steps are 2 s, or two and a half loops of the 0.8 s clip at normal speed, so looping and
    // the event have already happened before anything is counted.
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60.0);  // warm up to steady state
  }
};

// The scene is built and warmed up before the first reading of the allocation count, which keeps
// the set-up out of the figure. The count covers the whole process, not just the world's step.
void Run(benchmark::State& state, bool useAnimator) {
  Scene scene(useAnimator);
  uint64_t frames = 0;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    scene.world.Step(1.0 / 60.0);
    ++frames;
  }
  // Read before the counters are filled in, since adding entries to that map allocates too. Three
  // allocations in 600 frames would show as 0.005.
  const uint64_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  // Written out by hand: 200 objects times 10 tracks. It has to change together with Scene's loop,
  // RunClip's tracks and the benchmark names.
  state.counters["tracks_per_frame"] = 200 * 10;
}

void BM_ClipPlayer200x10Tracks(benchmark::State& state) {
  Run(state, false);
}
void BM_Animator200x10Tracks(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(BM_ClipPlayer200x10Tracks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animator200x10Tracks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
