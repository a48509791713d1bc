// lanerush in the browser: the same game and renderer as the desktop's, on the page's canvas
// (WebGL 2), its touches and keys, Web Audio and the page's IndexedDB, one frame per animation
// frame of the browser.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BrowserAudio.h"
#include "BrowserInput.h"
#include "DebugHook.h"
#include "ProfileStorage.h"
#include "content/DataError.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/text/TextService.h"
#include "render/Renderer.h"

namespace web {
namespace {

constexpr const char* kCanvas = "#canvas";

struct Game {
  std::unique_ptr<engine::World> world;
  std::unique_ptr<BrowserInput> input;
  app::Renderer renderer;
  BrowserAudio audio;
  double lastMs = 0;
  int drawW = 0, drawH = 0;
};

Game* game = nullptr;

// The canvas's drawing buffer follows its size on the page, in device pixels.
void FitCanvas(Game& g) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  if (w != g.drawW || h != g.drawH) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    g.drawW = w;
    g.drawH = h;
  }
  g.input->SetSizes(cssW, cssH, w, h);
}

void Frame() {
  Game& g = *game;
  FitCanvas(g);
  const double now = emscripten_get_now();
  const double elapsed = g.lastMs > 0 ? (now - g.lastMs) / 1000.0 : 0.0;
  g.lastMs = now;
  try {
    g.world->Step(elapsed);  // the first frames build the scenes from the data files
  } catch (const content::DataError& e) {
    // A broken data file: the game stops rather than play on guessed values.
    std::fprintf(stderr, "lanerush: %s\n", e.what());
    ShowFailure(e.what());
    emscripten_cancel_main_loop();
    return;
  }
  g.audio.Pump();
  const app::FrameStats stats = g.renderer.Draw(*g.world, g.drawW, g.drawH);
  NoteFrame(*g.world, now, stats.drawCalls());
}

bool OpenContext(std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  attrs.alpha = EM_FALSE;
  attrs.antialias = EM_FALSE;  // the scene is drawn at a render scale and stretched
  // Only for the tests, which read the canvas back between frames: keeping the picture costs a
  // copy every frame.
  const char* keep = std::getenv("LANERUSH_KEEP_FRAME");
  attrs.preserveDrawingBuffer = keep && *keep == '1' ? EM_TRUE : EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    error = "this browser gives no WebGL 2 context";
    return false;
  }
  return true;
}

void Start() {
  game = new Game();
  Game& g = *game;
  std::string error;
  if (!OpenContext(error) || !g.renderer.Prepare(error)) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    ShowFailure(error);
    return;
  }
  engine::text::TextService::InstallDefault();
  engine::WorldOptions wo;
  wo.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^
            static_cast<uint64_t>(emscripten_random() * 4294967296.0);
  if (const char* seed = std::getenv("LANERUSH_SEED"); seed && *seed)
    wo.seed = std::strtoull(seed, nullptr, 10);
  wo.dataFolder = kProfileFolder;
  try {
    g.world = std::make_unique<engine::World>(wo);
    g.world->prefs().SetSavedHandler(KeepProfile);
    g.world->device().SetOpenUrlHandler([](const std::string& url) {
      EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    });
    content::RegisterScenes(*g.world);
    g.input = std::make_unique<BrowserInput>(g.world->input(), kCanvas);
    FitCanvas(g);
    g.world->LoadScene(content::kLoadingScene);
  } catch (const content::DataError& e) {
    std::fprintf(stderr, "lanerush: %s\n", e.what());
    ShowFailure(e.what());
    return;
  }
  // The device's identifier and the first reading of the profile are written at start.
  KeepProfile();
  g.audio.Open([](std::span<float> out, int frames, int rate) {
    engine::AudioMixer::Of(*game->world).Mix(out.data(), frames, rate);
  });
  emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace
}  // namespace web

int main() {
  web::MountProfile(web::Start);
  return 0;
}
