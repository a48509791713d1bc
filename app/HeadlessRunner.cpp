/*
 * Runs the game in a loop of fixed time steps with no window and times each World::Step.
 * RunHeadless first passes replay, autoplay, race and save-loop requests to their own runners, and
 * otherwise steps one scene for a number of frames. RunAutoplay wraps each step between the bot's
 * Act and Observe and keeps costs just for steady frames. Both set up in the same order: profile
 * folder, world, scene registration, scene load.
 */
#include "HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "AutoPlayer.h"
#include "FreshProfile.h"
#include "GameSetup.h"
#include "RaceRunner.h"
#include "ReplayCommands.h"
#include "SaveLoop.h"
#include "TestScene.h"
#include "engine/Engine.h"

namespace app {

namespace {

struct Figures {
  double mean = 0, p99 = 0, worst = 0;
};

// The 99th percentile is read from a sorted copy by index: 200 costs give index 198, the second
// largest. With 100 costs or fewer the index is the last one, so p99 equals the worst. No costs
// give zeros.
Figures Summarize(const std::vector<double>& costs) {
  Figures f;
  if (costs.empty()) return f;
  for (double c : costs) f.mean += c;
  f.mean /= static_cast<double>(costs.size());
  std::vector<double> sorted = costs;
  std::sort(sorted.begin(), sorted.end());
  f.p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  f.worst = sorted.back();
  return f;
}

// Returns 1 when fewer runs were played than asked for or the recording could not be written,
// otherwise 0.
int RunAutoplay(const Options& options) {
  // Lives outside the inner block, so the world is destroyed before a temporary folder is removed.
  const FreshProfile profile(options);
  const bool fresh = profile.fresh();
  int result = 0;
  {
    engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.dataFolder = profile.folder();
    engine::World world(wo);
    RegisterGameScenes(world);
    world.LoadScene(kFirstScene);
    // By default long enough for the speed to reach its top, short enough for a few runs in a
    // minute.
    const double giveUpSeconds = options.giveUpSeconds;
    // A fresh profile has no keys; a bot that revives is given ten to spend.
    const int startKeys = fresh && options.revive ? 10 : 0;
    AutoPlayer bot(world, options.revive, giveUpSeconds, startKeys);
    bot.RideHoverboard(options.hoverboard);
    std::printf("autoplay: %d run%s, seed %llu, revive %s, %s profile, tutorial skipped\n",
                options.runs, options.runs == 1 ? "" : "s",
                static_cast<unsigned long long>(options.seed),
                options.revive ? (startKeys > 0 ? "on (10 keys)" : "on") : "off",
                fresh ? "fresh" : "given");

    // At most ten simulated minutes a run, unless --frames says otherwise.
    const long maxFrames =
        options.framesGiven
            ? options.frames
            : static_cast<long>(options.runs) * static_cast<long>(600.0 / options.frameSeconds);
    // Room for the samples is taken before the loop; the cap of two million doubles, about 16 MB,
    // keeps a huge frame limit from reserving far more. The default limit for 3 runs at 0.02 s a
    // frame is 3 * 30000 = 90000.
    std::vector<double> costs;
    costs.reserve(static_cast<size_t>(std::min(maxFrames, 2000000L)));
    uint64_t steadyAllocations = 0;
    long steadyWithAllocations = 0;
    size_t reported = 0;
    long f = 0;
    // Ends at the first of three: the frame limit, enough finished runs, or a quit request from
    // the game.
    for (; f < maxFrames && static_cast<int>(bot.runs().size()) < options.runs &&
           !world.device().quitRequested();
         ++f) {
      bot.Act();
      // Steadiness is read before and after the step, and a frame counts when both hold. The frame
      // of a crash starts steady but ends otherwise, so its cost and allocations stay out of the
      // figures.
      const bool steadyBefore = bot.Steady();
      bench::Watch(steadyBefore);
      // Both readings sit right around the step, so what the bot allocates in Act and Observe,
      // such as a new run record, is not charged to the game.
      const uint64_t allocationsBefore = bench::AllocationCount();
      const auto t0 = std::chrono::steady_clock::now();
      world.Step(options.frameSeconds);
      const auto t1 = std::chrono::steady_clock::now();
      const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
      bench::Watch(false);
      bot.Observe();
      bench::EndWatchedFrame(steadyBefore && bot.Steady());
      if (steadyBefore && bot.Steady()) {
        costs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        steadyAllocations += allocations;
        steadyWithAllocations += allocations > 0 ? 1 : 0;
      }
      // The counter trails the list of finished runs, so each is printed once, in the frame it
      // ends.
      for (; reported < bot.runs().size(); ++reported) {
        const RunRecord& r = bot.runs()[reported];
        std::printf("run %zu: score %.0f, coins %d, %.1f s, %d revive%s, %s%s\n", reported + 1,
                    static_cast<double>(r.score), r.coins, r.seconds, r.revives,
                    r.revives == 1 ? "" : "s", r.ending.c_str(),
                    r.gaveUp ? " (after the bot stopped dodging)" : "");
      }
    }
    if (static_cast<int>(bot.runs().size()) < options.runs) {
      std::printf("stopped after %ld frames with %zu of %d runs played\n", f, bot.runs().size(),
                  options.runs);
      result = 1;
    }
    // Needs the world, so it comes before the end of the block. A failed write changes the exit
    // code, but the figures below are still printed.
    if (!options.record.empty() && !WriteRecordedRun(world, options.record)) result = 1;
    const Figures fig = Summarize(costs);
    const double frames = static_cast<double>(costs.size());
    std::printf(
        "steady running: %zu frames of %.4f s in play (from 3 s after each start or "
        "revive)\n",
        costs.size(), options.frameSeconds);
    std::printf(
        "frame cost: mean %.1f us, p99 %.1f us, worst %.1f us (game logic, physics and "
        "animation; no rendering)\n",
        fig.mean, fig.p99, fig.worst);
    std::printf("heap allocations: %.3f per frame (%llu in %zu frames, %ld frames with any)\n",
                frames > 0 ? static_cast<double>(steadyAllocations) / frames : 0.0,
                static_cast<unsigned long long>(steadyAllocations), costs.size(),
                steadyWithAllocations);
  }
  return result;
}

}  // namespace

// The order of the tests decides when several modes are given: a replay wins over autoplay,
// autoplay over a race. The save loop is on from 0 upwards, so a negative value means it was not
// asked for.
int RunHeadless(const Options& options) {
  if (!options.replay.empty()) return RunReplayHeadless(options);
  if (options.autoplay) return RunAutoplay(options);
  if (options.race) return RunRace(options);
  if (options.saveLoop >= 0) return RunSaveLoop(options);
  // Declared before the world and so destroyed after it, which keeps the folder in place while the
  // world shuts down.
  const FreshProfile profile(options);
  engine::WorldOptions wo;
  wo.seed = options.seed;
  wo.dataFolder = profile.folder();
  engine::World world(wo);
  RegisterGameScenes(world);
  // Must come before LoadScene, since the scene option may name the test scene.
  test_scene::Register(world);
  world.LoadScene(options.scene.empty() ? std::string(kFirstScene) : options.scene);
  // Taken before the first step as a base for the count printed at the end; a growing difference
  // shows objects that pile up during play.
  const size_t objectsAfterLoad = engine::Object::LiveCount();

  std::vector<double> costs;
  costs.reserve(static_cast<size_t>(options.frames));
  long fixedSteps = 0;
  // A quit request can end the loop early, so the report uses the number of costs gathered, not
  // the number of frames asked for.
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
    // Same index rule as in Summarize: 1000 frames give index 990, which leaves nine larger or
    // equal costs above it.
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
