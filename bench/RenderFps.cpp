// Frames per second of the desktop front-end drawing 400 lit boxes and 40 text labels at
// 480 x 800 in an offscreen window: a world step, extraction, drawing and waiting for the GPU
// (on Mesa's software renderer the drawing is the CPU's work). Goal: 60 or more with two cores:
//   taskset -c 0,1 build/release/bench/bench_render_fps
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Window.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/TextService.h"
#include "engine/ui/Widgets.h"
#include "render/Renderer.h"

namespace {

using namespace engine;

// Window, input and drawing must agree on this size, and the label grid in BuildScene is laid out
// to fit it.
constexpr int kWidth = 480, kHeight = 800;

// Boxes drift towards the camera and wrap round, as a run's track does.
class Drift : public Script<Drift> {
 public:
  // Adding 80 rather than setting a fixed z keeps the spacing, since the 40 rows lie 2 apart. With
  // a delta of 1/60 s a box moves 0.2, so one at -3.9 goes to -4.1 and reappears at 75.9.
  void Update() override {
    Vector3 p = transform().localPosition();
    p.z -= 12.0f * world().time().deltaTime();
    if (p.z < -4) p.z += 80;
    transform().SetLocalPosition(p);
    transform().Rotate({0, 45.0f * world().time().deltaTime(), 0});
  }
};

// A label whose number changes every frame, like a score display.
class Counter : public Script<Counter> {
 public:
  void Update() override { GetComponent<ui::Text>()->SetText("Score " + std::to_string(++n * 7)); }
  int n = 0;
};

// Fills the world when the scene loads. Setting NOSKY, NOBOX or NOUI in the environment, to
// whatever value, leaves out the sky, the boxes or the labels, which helps to tell what each
// costs.
void BuildScene(World& w) {
  RenderSettings& rs = RenderSettings::Of(w);
  rs.fog = true;
  rs.fogStartDistance = 40;
  rs.fogEndDistance = 90;
  if (!getenv("NOSKY")) rs.skybox = std::make_shared<Material>("Sky", ShaderKind::Sky);
  GameObject* cam = w.CreateObject("MainCamera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 6, -10});
  cam->transform().SetEulerAngles({20, 0, 0});
  cam->AddComponent<Camera>();
  w.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});

  GameObject* ground = w.CreateObject("Ground");
  ground->transform().SetPosition({0, 0, 35});
  ground->transform().SetLocalScale({2, 1, 8});
  ground->AddComponent<MeshRenderer>(MeshKind::Plane,
                                     Material::Create("Ground", {0.4f, 0.45f, 0.4f}));
  const Color colours[] = {
      {0.85f, 0.15f, 0.1f}, {0.2f, 0.4f, 0.85f}, {0.9f, 0.75f, 0.2f}, {0.3f, 0.7f, 0.3f}};
  std::shared_ptr<Material> materials[4];
  // The 400 boxes share these four materials, 100 boxes to each.
  for (int i = 0; i < 4; ++i) materials[i] = Material::Create("Box", colours[i]);
  for (int i = 0; i < (getenv("NOBOX") ? 0 : 400); ++i) {
    GameObject* box = w.CreateObject("Box");
    // Ten columns centred on x = 0, three heights in turn and 40 rows. Box 25, for instance, lands
    // at x 0.8, y 1.5, z 2.
    box->transform().SetPosition({static_cast<float>(i % 10) * 1.6f - 7.2f,
                                  0.5f + static_cast<float>(i % 3),
                                  static_cast<float>(i / 10) * 2.0f - 2});
    box->AddComponent<MeshRenderer>(MeshKind::Box, materials[i % 4]);
    box->AddComponent<Drift>();
  }

  GameObject* canvas = w.CreateObject("Canvas");
  ui::AddWidget<ui::Canvas>(*canvas);
  const char* texts[] = {"Coins 1234", "مرحبا", "こんにちは", "Монеты", "Tiếng Việt"};
  const char* fonts[] = {"NotoSans", "NotoSansArabic", "NotoSansCJK", "NotoSans", "NotoSans"};
  for (int i = 0; i < (getenv("NOUI") ? 0 : 40); ++i) {
    GameObject* o = w.CreateObject("Label", canvas);
    auto* t = ui::AddWidget<ui::Text>(*o);
    auto* r = o->GetComponent<ui::RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta({220, 36});
    // Two columns of 20 rows: label 5 sits at 250, 96. The last row ends at 778 and the right
    // column at 470, so everything fits in 480 x 800.
    r->SetAnchoredPosition(
        {10.0f + static_cast<float>(i % 2) * 240, 20.0f + static_cast<float>(i / 2) * 38});
    t->SetFontSize(24);
    t->SetRaycastTarget(false);
    // The first four labels get their text from Counter on each update. The others take text and
    // font from the same index, so the two arrays must stay in step.
    if (i < 4) {
      o->AddComponent<Counter>();
    } else {
      t->SetFont(fonts[i % 5]);
      t->SetText(texts[i % 5]);
    }
  }
}

// Owns everything the benchmark draws with. A null window marks a failed setup, with the reason in
// error, so renderer and world may be used only after checking it.
struct Front {
  std::unique_ptr<app::Window> window;
  std::unique_ptr<app::Renderer> renderer;
  std::unique_ptr<World> world;
  std::string error;

  Front() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    window = app::Window::Open({kWidth, kHeight, false, false}, error);
    if (!window) return;
    // The renderer comes after the window because its preparation needs the GL context opened
    // there.
    renderer = std::make_unique<app::Renderer>();
    if (!renderer->Prepare(error)) {
      window.reset();
      return;
    }
    text::TextService::InstallDefault();
    world = std::make_unique<World>(
        WorldOptions{1, std::filesystem::temp_directory_path() / "lanerush-bench"});
    world->input().SetScreenSize(kWidth, kHeight);
    world->RegisterScene("bench", BuildScene);
    world->LoadScene("bench");
    std::printf("renderer: %s\n", window->Description().c_str());
  }
  ~Front() {
    // Teardown runs in reverse order of creation, so the renderer is gone before the window and
    // its context, and SDL goes last.
    world.reset();
    renderer.reset();
    window.reset();
    SDL_Quit();
  }
};

void BM_RenderFrame(benchmark::State& state) {
  // The library may call this function several times while it looks for an iteration count; the
  // static keeps one window and scene for all the calls.
  static Front front;
  if (!front.window) {
    state.SkipWithError(("no OpenGL 3.3 context: " + front.error).c_str());
    return;
  }
  app::FrameStats stats;
  // The first frames build the glyphs of the labels and the driver's pipelines.
  for (int i = 0; i < 10; ++i) {
    front.world->Step(1.0 / 60.0);
    front.renderer->Draw(*front.world, kWidth, kHeight);
  }
  // Finishes the warm-up's GPU work so that it is not charged to the first timed frame.
  glFinish();
  for (auto _ : state) {
    front.world->Step(1.0 / 60.0);
    stats = front.renderer->Draw(*front.world, kWidth, kHeight);
    front.window->Swap();
    // Drawing calls may return before the GPU is done; waiting here puts the whole cost of a frame
    // inside its own iteration.
    glFinish();
  }
  // A rate counter divides by the elapsed time, which UseRealTime makes wall time: 300 frames in 3
  // s report 100. The draw calls are those of the last frame only.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = stats.drawCalls();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

// The driver variable must be set before the benchmarks run, because the first call of
// BM_RenderFrame builds Front and with it initialises SDL.
int main(int argc, char** argv) {
  // A real GL context without a display server; a given driver is respected.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
