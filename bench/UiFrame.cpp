// One frame of a leaderboard-sized interface while the player drags its list: a canvas with a
// masked scroll list of 300 rows (image, button, two labels each) and 20 buttons around it,
// laid out, hit-tested and dispatched every frame. Also the heap allocations per frame.
// Goal: under 0.5 ms per frame on one core (release build), a handful of allocations at most.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace {

using namespace engine;

struct Page {
  World world{WorldOptions{1, std::filesystem::temp_directory_path() / "lanerush-bench-ui"}};
  Page() {
    auto* canvas = ui::AddWidget<ui::Canvas>(*world.CreateObject("Canvas"));
    for (int i = 0; i < 20; ++i) {
      GameObject* o = world.CreateObject("Button" + std::to_string(i), &canvas->gameObject());
      auto* rt = o->AddComponent<ui::RectTransform>();
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetSizeDelta({40, 40});
      rt->SetAnchoredPosition({30.0f + 20 * i, 760});
      ui::AddWidget<ui::Image>(*o);
      ui::AddWidget<ui::Button>(*o);
    }
    GameObject* viewport = world.CreateObject("Viewport", &canvas->gameObject());
    auto* vrt = viewport->AddComponent<ui::RectTransform>();
    vrt->SetSizeDelta({400, 600});
    ui::AddWidget<ui::Image>(*viewport);
    viewport->AddComponent<ui::Mask>();
    auto* scroll = ui::AddWidget<ui::ScrollArea>(*viewport);
    GameObject* content = world.CreateObject("Content", viewport);
    auto* crt = content->AddComponent<ui::RectTransform>();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 300 * 60});
    crt->SetAnchoredPosition({0, 0});
    scroll->SetContent(crt);
    for (int i = 0; i < 300; ++i) {
      GameObject* row = world.CreateObject("Item", content);
      auto* rt = row->AddComponent<ui::RectTransform>();
      rt->SetAnchors({0, 1}, {1, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetSizeDelta({0, 60});
      rt->SetAnchoredPosition({0, -60.0f * i});
      ui::AddWidget<ui::Image>(*row);
      ui::AddWidget<ui::Button>(*row);
      for (const char* name : {"Name", "Score"}) {
        GameObject* label = world.CreateObject(name, row);
        label->AddComponent<ui::RectTransform>()->Stretch();
        ui::AddWidget<ui::Text>(*label)->SetText(std::string(name) + " " + std::to_string(i));
      }
    }
    world.input().QueuePointer({240, 300}, true);
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
  }
};

void BM_UiFrameWhileDragging(benchmark::State& state) {
  Page page;
  uint64_t frames = 0;
  float y = 300;
  uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    y = y > 700 ? 300 : y + 1;  // a slow drag up and over again
    page.world.input().QueuePointer({240, y}, true);
    page.world.Step(1.0 / 60.0);
    ++frames;
  }
  uint64_t allocs = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["drawn"] = static_cast<double>(ui::UiSystem::Of(page.world).drawList().size());
}
BENCHMARK(BM_UiFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
