// The frame figures of the whole game, one measurement per call, one line of figures each:
//
//   bench_frame_figures --window WxH   the game in an offscreen window at that size, with no cap
//                                      on the frame rate: the first 10 s after the menu appears
//                                      (paced at 60 frames a second, as a player sees them),
//                                      then the menu and a run played by the game's bot
//   bench_frame_figures --headless     the game frame without a window, in the bot's runs
// Both first give the frames of the loading screen and those from its end until the menu shows.
// In the window, --slowest N adds a line per stretch with its slowest frames and their parts
// (the step, handing the picture to the driver, waiting for it; draw calls and texture uploads),
// and --frame-log FILE writes the same for every measured frame; --start-frames N shortens the
// paced start (for a run under callgrind).
//
// With --run-picture PNG the window run only saves a picture of a run, 4 s after it became
// steady, to compare builds. Every frame steps the world by 1/60 s whatever the clock says, so that
// the same frames are drawn from one build to the next. bench/frame-figures runs each three times
// on two cores and prints the medians. Goals (llvmpipe, two cores): 60 frames a second or more at
// 1080x1920 in the menu and in a run, with the 99th percentile under 20 ms; no frame of the first
// 10 s above twice the median; a game frame of 5 us or less on one core; no heap allocations per
// frame.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Under valgrind --tool=callgrind --collect-atstart=no, only the steady frames' work is counted
// (in the window, the menu's and the run's measured frames, each stretch dumped on its own).
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define FIGURES_COUNT_FROM_HERE() CALLGRIND_TOGGLE_COLLECT
#define FIGURES_DUMP(what) CALLGRIND_DUMP_STATS_AT(what)
#else
#define FIGURES_COUNT_FROM_HERE()
#define FIGURES_DUMP(what)
#endif

#include "AllocationCounter.h"
#include "AutoPlayer.h"
#include "GameSetup.h"
#include "Window.h"
#include "engine/Engine.h"
#include "engine/text/TextService.h"
#include "floor/Modules.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "roof/PageMainGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60.0;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, int percent) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(percent) / 100)];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

std::filesystem::path FreshFolder(const char* what) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("lanerush-figures-") + what + "-" +
                               std::to_string(Clock::now().time_since_epoch().count()));
  std::filesystem::remove_all(dir);
  return dir;
}

bool MenuShown() {
  PageMainGame* page = PageMainGame::Main();
  return page && page->containUIMenu && page->containUIMenu->activeInHierarchy() &&
         page->CheckNoMessageShow();
}

// One frame's parts: the bot and the world's step, handing the picture to the driver (where
// the software renderer also builds what a new kind of drawing needs), and the wait for it.
struct FrameParts {
  app::FrameStats stats;
  double stepMs = 0, drawMs = 0, finishMs = 0;
};

// What a stretch of frames cost.
struct Stretch {
  std::vector<double> frameMs;
  std::vector<FrameParts> parts;
  uint64_t allocations = 0;
  int drawCalls = 0;
  double seconds = 0;
  double cpuSeconds = 0;  // of every thread (the software renderer's too)
};

// Processor time of the whole process: on a busy machine it says what the frames cost when the
// clock also counts the waits for other programs.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

class WindowedGame {
 public:
  WindowedGame(int width, int height, float renderScale, bool smooth)
      : width_(width), height_(height), renderScale_(renderScale), smooth_(smooth) {}
  ~WindowedGame() {
    world_.reset();
    renderer_.reset();
    window_.reset();
    if (sdl_) SDL_Quit();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  bool Open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    sdl_ = true;
    window_ = app::Window::Open({width_, height_, false, false}, error);
    if (!window_) return false;
    renderer_ = std::make_unique<app::Renderer>();
    if (!renderer_->Prepare(error)) return false;
    renderer_->SetRenderScale(renderScale_);
    renderer_->SetSmoothStretch(smooth_);
    engine::text::TextService::InstallDefault();
    folder_ = FreshFolder("window");
    world_ = std::make_unique<engine::World>(engine::WorldOptions{7, folder_});
    app::RegisterGameScenes(*world_);
    world_->input().SetScreenSize(width_, height_);
    world_->LoadScene(app::kFirstScene);
    bot_ = std::make_unique<app::AutoPlayer>(*world_, false, 1e9);
    std::printf("renderer: %s\n", window_->Description().c_str());
    return true;
  }

  // One frame as the window runs it: the bot's input (when playing), the step, the picture.
  FrameParts Frame(bool play) {
    FrameParts parts;
    const Clock::time_point t0 = Clock::now();
    if (play) bot_->Act();
    world_->Step(kStep);
    if (play) bot_->Observe();
    int dw = 0, dh = 0;
    window_->DrawableSize(dw, dh);
    const Clock::time_point t1 = Clock::now();
    parts.stats = renderer_->Draw(*world_, dw, dh);
    if (!keepPicture_) window_->Swap();
    const Clock::time_point t2 = Clock::now();
    // The software renderer draws behind the program's back and lets frames queue up; waiting
    // for each makes a frame's time the whole of its cost, as a display that shows every
    // frame would.
    glFinish();
    parts.stepMs = Milliseconds(t1 - t0);
    parts.drawMs = Milliseconds(t2 - t1);
    parts.finishMs = Milliseconds(Clock::now() - t2);
    return parts;
  }

  // Frames until `done` holds after one; false when it never does within `limit` frames.
  template <class Done>
  bool FramesUntil(bool play, int limit, Done done) {
    for (int i = 0; i < limit; ++i) {
      Frame(play);
      if (done()) return true;
    }
    return false;
  }

  // `frames` frames; with `paced`, each waits for its turn at 60 frames a second and its time
  // is its own work, else frames follow each other at once and the time is from end to end.
  // The allocations' call stacks are kept for the stretches that are not paced (the menu and the
  // run, whose allocations per frame are printed).
  Stretch Measure(bool play, int frames, bool paced) {
    Stretch s;
    s.frameMs.reserve(static_cast<size_t>(frames));
    s.parts.reserve(static_cast<size_t>(frames));
    const uint64_t allocationsBefore = bench::AllocationCount();
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (int i = 0; i < frames; ++i) {
      const Clock::time_point due =
          start + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(kStep * static_cast<double>(i)));
      if (paced) std::this_thread::sleep_until(due);
      const Clock::time_point begin = paced ? Clock::now() : last;
      bench::Watch(!paced);
      s.parts.push_back(Frame(play));
      bench::Watch(false);
      bench::EndWatchedFrame(!paced);
      s.drawCalls = s.parts.back().stats.drawCalls();
      last = Clock::now();
      s.frameMs.push_back(Milliseconds(last - begin));
    }
    s.seconds = std::chrono::duration<double>(last - start).count();
    s.cpuSeconds = CpuSeconds() - cpuBefore;
    s.allocations = bench::AllocationCount() - allocationsBefore;
    return s;
  }

  bool Steady() const { return bot_->Steady(); }
  const std::string& Scene() const { return world_->sceneName(); }
  bool Save(const std::string& path) {
    int dw = 0, dh = 0;
    window_->DrawableSize(dw, dh);
    keepPicture_ = true;
    Frame(true);
    return app::SaveScreenshot(path, dw, dh);
  }

 private:
  int width_, height_;
  float renderScale_;
  bool smooth_;
  bool sdl_ = false;
  bool keepPicture_ = false;
  std::filesystem::path folder_;
  std::unique_ptr<app::Window> window_;
  std::unique_ptr<app::Renderer> renderer_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<app::AutoPlayer> bot_;
};

// The frames from the start to the menu: those of the loading screen, and those after it (from
// the frame that loads the next scene) until the menu shows.
struct LoadFrames {
  bool menu = false;
  std::vector<double> loadingMs, afterMs;
};

template <class Step, class SceneName>
LoadFrames UntilMenu(Step step, SceneName scene) {
  LoadFrames out;
  const std::string first = scene();
  for (int i = 0; i < 60 * 60 && !out.menu; ++i) {
    const std::string before = scene();
    const Clock::time_point t0 = Clock::now();
    step();
    const double ms = Milliseconds(Clock::now() - t0);
    (before == first && scene() == first ? out.loadingMs : out.afterMs).push_back(ms);
    out.menu = MenuShown();
  }
  return out;
}

void PrintLoad(const std::string& what, const LoadFrames& f) {
  auto slowest = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
  };
  std::printf(
      "loading %s: loading screen %zu frames, slowest %.1f ms; from its end to the menu %zu "
      "frames, slowest %.1f ms\n",
      what.c_str(), f.loadingMs.size(), slowest(f.loadingMs), f.afterMs.size(), slowest(f.afterMs));
}

void PrintStretch(const char* what, int width, int height, const Stretch& s) {
  const double frames = static_cast<double>(s.frameMs.size());
  std::printf(
      "%s %dx%d: %.1f fps, p99 %.1f ms, median %.1f ms, %d draw calls, %.2f allocations per "
      "frame, %.1f ms of processor time per frame\n",
      what, width, height, s.seconds > 0 ? frames / s.seconds : 0.0, Percentile(s.frameMs, 99),
      Percentile(s.frameMs, 50), s.drawCalls,
      frames > 0 ? static_cast<double>(s.allocations) / frames : 0.0,
      frames > 0 ? s.cpuSeconds * 1000 / frames : 0.0);
}

// What to tell of single frames besides the figures.
struct FrameReport {
  int slowest = 0;      // the slowest this many frames of each stretch, with their parts
  std::string logPath;  // every measured frame, one line each
  std::FILE* log = nullptr;
};

void PrintSlowest(const char* what, int width, int height, const Stretch& s, int count) {
  std::vector<size_t> order(s.frameMs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const size_t n = std::min(order.size(), static_cast<size_t>(count));
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                    [&](size_t a, size_t b) { return s.frameMs[a] > s.frameMs[b]; });
  std::printf("slowest %s %dx%d:", what, width, height);
  for (size_t k = 0; k < n; ++k) {
    const FrameParts& p = s.parts[order[k]];
    std::printf(
        "%s frame %zu %.1f ms (step %.1f, draw %.1f, finish %.1f; %d+%d calls, %d uploads of %lld "
        "kB)",
        k ? "," : "", order[k] + 1, s.frameMs[order[k]], p.stepMs, p.drawMs, p.finishMs,
        p.stats.sceneDrawCalls, p.stats.uiDrawCalls, p.stats.textureUploads,
        static_cast<long long>(p.stats.uploadedBytes / 1024));
  }
  std::printf("\n");
}

void Report(FrameReport& report, const char* what, int width, int height, const Stretch& s) {
  if (report.slowest > 0) PrintSlowest(what, width, height, s, report.slowest);
  if (!report.log) return;
  for (size_t i = 0; i < s.parts.size(); ++i) {
    const FrameParts& p = s.parts[i];
    std::fprintf(report.log, "%s %zu %.3f %.3f %.3f %.3f %d %d %d %lld\n", what, i + 1,
                 s.frameMs[i], p.stepMs, p.drawMs, p.finishMs, p.stats.sceneDrawCalls,
                 p.stats.uiDrawCalls, p.stats.textureUploads,
                 static_cast<long long>(p.stats.uploadedBytes));
  }
}

// The picture of a run a few seconds after it became steady, for comparing builds.
int SaveRunPicture(WindowedGame& game, const std::string& path) {
  if (!game.FramesUntil(true, 60 * 60, [&] { return game.Steady(); })) return 1;
  game.FramesUntil(true, 240, [] { return false; });
  return game.Save(path) ? 0 : 1;
}

int RunWindow(int width, int height, int frames, float renderScale, bool smooth, int startFrames,
              const std::string& shot, FrameReport& report) {
  // A real GL context without a display server (a given driver is respected); compiled shaders
  // are not taken from an earlier run, so the start is a cold one.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  WindowedGame game(width, height, renderScale, smooth);
  std::string error;
  if (!game.Open(error)) {
    std::fprintf(stderr, "bench_frame_figures: no window: %s\n", error.c_str());
    return 3;
  }
  const LoadFrames load = UntilMenu([&] { game.Frame(false); }, [&] { return game.Scene(); });
  if (!load.menu) {
    std::fprintf(stderr, "bench_frame_figures: the menu never appeared\n");
    return 1;
  }
  PrintLoad(std::to_string(width) + "x" + std::to_string(height), load);
  if (!shot.empty()) return SaveRunPicture(game, shot);
  if (!report.logPath.empty()) {
    report.log = std::fopen(report.logPath.c_str(), "w");
    if (!report.log) {
      std::fprintf(stderr, "bench_frame_figures: cannot write %s\n", report.logPath.c_str());
      return 2;
    }
    std::fprintf(report.log,
                 "stretch frame ms step_ms draw_ms finish_ms scene_calls ui_calls "
                 "uploads uploaded_bytes\n");
  }
  struct CloseLog {
    std::FILE*& f;
    ~CloseLog() {
      if (f) std::fclose(f);
    }
  } closeLog{report.log};
  const Stretch start = game.Measure(false, startFrames, true);
  const auto slowest = std::max_element(start.frameMs.begin(), start.frameMs.end());
  const double median = Percentile(start.frameMs, 50);
  std::printf(
      "start %dx%d: slowest frame of the first %.0f s %.1f ms (frame %d), median %.1f ms, "
      "%.1f times the median\n",
      width, height, startFrames * kStep, *slowest,
      static_cast<int>(slowest - start.frameMs.begin()) + 1, median,
      median > 0 ? *slowest / median : 0.0);
  Report(report, "start", width, height, start);
  // The frames of the menu or of a run, counted on their own under callgrind.
  auto measure = [&](const char* what, bool play) {
    FIGURES_COUNT_FROM_HERE();
    const Stretch s = game.Measure(play, frames, false);
    FIGURES_COUNT_FROM_HERE();
    FIGURES_DUMP(what);
    PrintStretch(what, width, height, s);
    Report(report, what, width, height, s);
  };
  measure("menu", false);
  if (!game.FramesUntil(true, 60 * 60, [&] { return game.Steady(); })) {
    std::fprintf(stderr, "bench_frame_figures: the bot never got a run going\n");
    return 1;
  }
  measure("run", true);
  return 0;
}

int RunHeadless(int frames) {
  const std::filesystem::path folder = FreshFolder("headless");
  std::vector<double> stepUs, withBotUs;
  uint64_t allocations = 0;
  {
    engine::World world(engine::WorldOptions{7, folder});
    app::RegisterGameScenes(world);
    world.LoadScene(app::kFirstScene);
    app::AutoPlayer bot(world, false, 1e9);
    const LoadFrames load =
        UntilMenu([&] { world.Step(kStep); }, [&] { return world.sceneName(); });
    PrintLoad("headless", load);
    stepUs.reserve(static_cast<size_t>(frames));
    withBotUs.reserve(static_cast<size_t>(frames));
    for (long f = 0; f < 60L * 60 * 30 && static_cast<int>(stepUs.size()) < frames; ++f) {
      const bool steady = bot.Steady();
      if (steady) FIGURES_COUNT_FROM_HERE();
      const Clock::time_point t0 = Clock::now();
      bot.Act();
      bench::Watch(steady);
      const uint64_t before = bench::AllocationCount();
      const Clock::time_point t1 = Clock::now();
      world.Step(kStep);
      const Clock::time_point t2 = Clock::now();
      const uint64_t made = bench::AllocationCount() - before;
      bench::Watch(false);
      if (steady) FIGURES_COUNT_FROM_HERE();
      bot.Observe();
      bench::EndWatchedFrame(steady && bot.Steady());
      if (!steady || !bot.Steady()) continue;
      stepUs.push_back(Milliseconds(t2 - t1) * 1000);
      withBotUs.push_back(Milliseconds(t2 - t0) * 1000);
      allocations += made;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  const double n = static_cast<double>(stepUs.size());
  std::printf(
      "headless: game frame mean %.2f us, p99 %.2f us; with the bot's look-ahead rays mean "
      "%.2f us, p99 %.2f us; %.3f allocations per frame (%zu frames)\n",
      Mean(stepUs), Percentile(stepUs, 99), Mean(withBotUs), Percentile(withBotUs, 99),
      n > 0 ? static_cast<double>(allocations) / n : 0.0, stepUs.size());
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_frame_figures --window WxH [--frames N] [--render-scale S]\n"
               "                           [--render-filter linear|nearest] [--run-picture PNG]\n"
               "                           [--start-frames N] [--slowest N] [--frame-log FILE]\n"
               "       bench_frame_figures --headless [--frames N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int width = 0, height = 0;
  bool headless = false;
  int frames = 0;
  float renderScale = 0;  // the window's default
  bool smooth = true;
  std::string shot;
  FrameReport report;
  int startFrames = 600;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--headless") {
      headless = true;
    } else if (args[i] == "--window" && i + 1 < args.size()) {
      if (std::sscanf(args[++i].c_str(), "%dx%d", &width, &height) != 2 || width < 64 ||
          height < 64)
        return Usage();
    } else if (args[i] == "--render-scale" && i + 1 < args.size()) {
      renderScale = static_cast<float>(std::atof(args[++i].c_str()));
    } else if (args[i] == "--run-picture" && i + 1 < args.size()) {
      shot = args[++i];
    } else if (args[i] == "--render-filter" && i + 1 < args.size()) {
      smooth = args[++i] != "nearest";
    } else if (args[i] == "--start-frames" && i + 1 < args.size()) {
      startFrames = std::max(1, std::atoi(args[++i].c_str()));
    } else if (args[i] == "--slowest" && i + 1 < args.size()) {
      report.slowest = std::atoi(args[++i].c_str());
    } else if (args[i] == "--frame-log" && i + 1 < args.size()) {
      report.logPath = args[++i];
    } else if (args[i] == "--frames" && i + 1 < args.size()) {
      frames = std::atoi(args[++i].c_str());
    } else {
      return Usage();
    }
  }
  if (headless) return RunHeadless(frames > 0 ? frames : 20000);
  if (width > 0)
    return RunWindow(width, height, frames > 0 ? frames : 900, renderScale, smooth, startFrames,
                     shot, report);
  return Usage();
}
