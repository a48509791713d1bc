#include "WindowRunner.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "DesktopNotifier.h"
#include "FramePacer.h"
#include "GameSetup.h"
#include "InputMapper.h"
#include "TestScene.h"
#include "Window.h"
#include "audio/AudioOutput.h"
#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/text/TextService.h"
#include "platform/DesktopActivity.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace app {

namespace {

// SDL's video and event subsystems for the lifetime of a run.
struct SdlSession {
  bool ok = false;
  SdlSession() {
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // A missing gamepad driver costs the gamepad, nothing else.
    if (ok && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      engine::Log::Info(std::string("input: no gamepad support: ") + SDL_GetError());
  }
  ~SdlSession() { SDL_Quit(); }
};

engine::Key ScriptKey(const std::string& name) {
  if (name == "back") return engine::Key::Back;
  if (name == "left") return engine::Key::Left;
  if (name == "right") return engine::Key::Right;
  if (name == "up") return engine::Key::Up;
  if (name == "down") return engine::Key::Down;
  if (name == "space") return engine::Key::Space;
  return engine::Key::Return;
}

// Presses of the scripted input start at their frame and end one frame later, so the game sees
// each as one key press or one tap.
void PlayScript(const Options& options, int frame, engine::Input& input, int width, int height) {
  for (const Options::ScriptedInput& in : options.script) {
    if (frame != in.frame && frame != in.frame + 1) continue;
    const bool down = frame == in.frame;
    if (!in.key.empty()) {
      input.QueueKey(ScriptKey(in.key), down);
      continue;
    }
    const engine::Vector2 at{in.x / 480.0f * static_cast<float>(width),
                             (1 - in.y / 800.0f) * static_cast<float>(height)};
    input.QueuePointer(at, down);
  }
}

}  // namespace

int RunWindow(const Options& options) {
  SdlSession sdl;
  if (!sdl.ok) {
    std::fprintf(stderr, "lanerush: no display: %s\n", SDL_GetError());
    return kExitNoDisplay;
  }
  std::string error;
  WindowSettings ws{options.width, options.height, options.fullscreen, options.vsync};
  std::unique_ptr<Window> window = Window::Open(ws, error);
  Renderer renderer;
  if (!window || !renderer.Prepare(error)) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return kExitNoDisplay;
  }
  engine::Log::Info("renderer: " + window->Description());
  renderer.SetRenderScale(options.renderScale);
  renderer.SetSmoothStretch(options.smoothStretch);
  SDL_StartTextInput();

  // Labels measure with the real fonts from the start, so the first layout is the final one.
  engine::text::TextService::InstallDefault();

  engine::WorldOptions wo;
  wo.seed = options.seed;
  wo.dataFolder = options.dataDir;
  engine::World world(wo);
  // SDL starts xdg-open itself (fork and exec with the address as one argument, no shell); the
  // device has already refused anything but a web address.
  world.device().SetOpenUrlHandler([](const std::string& url) { SDL_OpenURL(url.c_str()); });
  RegisterGameScenes(world);
  test_scene::Register(world);
  const std::string scene = options.scene.empty() ? std::string(kFirstScene) : options.scene;
  if (!world.HasScene(scene)) {
    std::fprintf(stderr, "lanerush: there is no scene '%s'\n", scene.c_str());
    return 2;
  }

  InputMapper input(world.input());
  auto updateSizes = [&] {
    int ww, wh, dw, dh;
    window->WindowSize(ww, wh);
    window->DrawableSize(dw, dh);
    input.SetSizes(ww, wh, dw, dh);
  };
  updateSizes();
  const bool screenshot = !options.screenshot.empty();
  // The window has the desktop's native layer (house adverts, the operator's addresses); a
  // screenshot run, a test's picture, shows none.
  if (!screenshot) DesktopActivity::Install();
  // The reminders that fell due while the game was closed, before the game schedules anew.
  if (!screenshot) ShowDueNotifications(world);
  // The window draws frames, so runs can be recorded as videos.
  engine::ScreenRecorder& recorder = world.device().screenRecorder();
  recorder.SetDrawsFrames(!screenshot);
  std::vector<uint8_t> recordedFrame;
  world.LoadScene(scene);

  // A screenshot run is silent: it steps fixed frames, faster or slower than the speakers.
  AudioOutput audio;
  if (!screenshot)
    audio.Open([&world](std::span<float> out, int frames, int rate) {
      engine::AudioMixer::Of(world).Mix(out.data(), frames, rate);
    });
  const int lastFrame = options.frames;  // 0: until the window closes (not for screenshots)
  FramePacer pacer;
  pacer.Tick();
  FrameStats stats;
  int frames = 0;
  double seconds = 0;
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      input.Handle(e);
    }
    updateSizes();
    {
      int dw, dh;
      window->DrawableSize(dw, dh);
      PlayScript(options, frames + 1, world.input(), dw, dh);
    }
    double elapsed = pacer.Tick();
    seconds += elapsed;
    // Screenshots step fixed frames, so the same command gives the same picture.
    world.Step(screenshot ? options.frameSeconds : elapsed);
    window->SetVSync(options.vsync || world.time().vSyncCount() > 0);
    audio.Pump();

    int dw, dh;
    window->DrawableSize(dw, dh);
    stats = renderer.Draw(world, dw, dh);
    if (recorder.WantsFrame()) {
      ReadScreenInto(recordedFrame, dw, dh);
      recorder.AddFrame(recordedFrame.data(), dw, dh);
    }
    ++frames;
    if (screenshot && frames >= lastFrame) {
      if (!SaveScreenshot(options.screenshot, dw, dh)) return 1;
      break;
    }
    window->Swap();
    if (world.device().quitRequested() || (lastFrame > 0 && frames >= lastFrame)) break;
    pacer.Wait(FramePacer::Rate(world.time().targetFrameRate(), options.fpsCap));
  }
  // A recording still running when the window closes is kept.
  recorder.StopRecording();
  std::printf("frames: %d, %.1f per second; last frame %d draw calls (%d scene, %d interface)\n",
              frames, seconds > 0 ? frames / seconds : 0.0, stats.drawCalls(), stats.sceneDrawCalls,
              stats.uiDrawCalls);
  return 0;
}

}  // namespace app
