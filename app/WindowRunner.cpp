#include "WindowRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "DesktopNotifier.h"
#include "FramePacer.h"
#include "GameSetup.h"
#include "InputMapper.h"
#include "ReplayCommands.h"
#include "TestScene.h"
#include "VideoExport.h"
#include "Window.h"
#include "audio/AudioOutput.h"
#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/text/TextService.h"
#include "platform/DesktopActivity.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "replay/ReplayPlayer.h"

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

// The window's controls of a replay: space pauses, F toggles twice the speed, Escape or Q quits.
struct ReplayControls {
  bool paused = false;
  double speed = 1;
  bool quit = false;
  void Handle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    switch (e.key.keysym.sym) {
      case SDLK_SPACE:
        paused = !paused;
        break;
      case SDLK_f:
        speed = speed == 1 ? 2 : 1;
        break;
      case SDLK_ESCAPE:
      case SDLK_q:
        quit = true;
        break;
      default:
        break;
    }
  }
};

// At most this many recorded frames catch up in one window frame, so a slow machine plays the
// replay slower instead of freezing.
constexpr int kMaxReplayFramesPerWindowFrame = 8;
// Frames a recording leaves out, stepped in one window frame at most: a long paused stretch
// passes in a second or two instead of freezing the window.
constexpr int kMaxSkippedFramesPerWindowFrame = 600;

}  // namespace

int RunWindow(const Options& options) {
  if (!options.exportVideo.empty()) return ExportVideo(options);
  std::optional<RunRecording> recording;
  const RunReplay* replay = nullptr;
  if (!options.replay.empty()) {
    std::string error;
    recording = ReadReplayFile(options.replay, error);
    if (!recording) {
      std::fprintf(stderr, "lanerush: %s\n", error.c_str());
      return 4;
    }
    replay = &recording->replay;
  }
  SdlSession sdl;
  if (!sdl.ok) {
    std::fprintf(stderr, "lanerush: no display: %s\n", SDL_GetError());
    return kExitNoDisplay;
  }
  std::string error;
  WindowSettings ws{options.width, options.height, options.fullscreen, options.vsync};
  ws.renderScale = options.renderScale;
  if (replay) {  // the run's own screen: its swipes are measured against it
    ws.width = replay->screenWidth;
    ws.height = replay->screenHeight;
  }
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
  // A replay plays on a scratch profile: the player's own is not touched.
  const std::filesystem::path scratch = replay ? ScratchProfileFolder("window-replay") : "";
  if (replay) wo.dataFolder = scratch;
  struct RemoveScratch {
    std::filesystem::path folder;
    ~RemoveScratch() {
      std::error_code ec;
      if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
  } removeScratch{scratch};
  engine::World world(wo);
  // SDL starts xdg-open itself (fork and exec with the address as one argument, no shell); the
  // device has already refused anything but a web address.
  world.device().SetOpenUrlHandler([](const std::string& url) { SDL_OpenURL(url.c_str()); });
  std::optional<ReplayPlayer> player;
  if (!replay) {
    RegisterGameScenes(world);
    test_scene::Register(world);
  }
  const std::string scene = options.scene.empty() ? std::string(kFirstScene) : options.scene;
  if (!replay && !world.HasScene(scene)) {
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
  // screenshot run, a test's picture, shows none, and neither does a replay, which plays the
  // recorded input as it was.
  if (!screenshot && !replay) DesktopActivity::Install();
  // The reminders that fell due while the game was closed, before the game schedules anew.
  if (!screenshot && !replay) ShowDueNotifications(world);
  // The game's recordings are shown and exported by the program started again (a replay plays
  // once per process); a screenshot or a replay starts nothing.
  if (!screenshot && !replay) world.device().SetProgramStarter(engine::OwnProgramStarter());
  if (replay) {
    player.emplace(world, *replay);
    if (!player->Prepare()) {
      std::fprintf(stderr, "lanerush: the replay %s does not play: %s\n", options.replay.c_str(),
                   player->error().c_str());
      return 4;
    }
  } else {
    world.LoadScene(scene);
  }
  ReplayControls controls;
  double replayBudget = 0;  // seconds of recorded play due on screen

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
      if (player)
        controls.Handle(e);  // the recorded input plays, not the player's
      else
        input.Handle(e);
    }
    if (controls.quit) break;
    if (!player) updateSizes();
    {
      int dw, dh;
      window->DrawableSize(dw, dh);
      PlayScript(options, frames + 1, world.input(), dw, dh);
    }
    // Whole microseconds: a replay keeps such a duration in a few bytes (floor/RunReplay.h).
    double elapsed = std::round(pacer.Tick() * 1e6) / 1e6;
    seconds += elapsed;
    if (player) {
      // The recorded frames at their own durations, as many as the wall clock has room for;
      // the ones the recording leaves out go by at once.
      if (!controls.paused) {
        replayBudget += elapsed * controls.speed;
        SkipUnrecorded(*player, *recording, kMaxSkippedFramesPerWindowFrame);
      }
      for (int n = 0;
           n < kMaxReplayFramesPerWindowFrame && !RecordingOver(*player, *recording) &&
           recording->Records(player->frame()) && player->nextFrameSeconds() <= replayBudget;
           ++n) {
        replayBudget -= player->nextFrameSeconds();
        player->StepFrame();
      }
      if (RecordingOver(*player, *recording)) replayBudget = 0;
      replayBudget = std::min(replayBudget, 0.5);
    } else {
      // Screenshots step fixed frames, so the same command gives the same picture.
      world.Step(screenshot ? options.frameSeconds : elapsed);
    }
    window->SetVSync(options.vsync || world.time().vSyncCount() > 0);
    audio.Pump();

    int dw, dh;
    window->DrawableSize(dw, dh);
    stats = renderer.Draw(world, dw, dh);
    ++frames;
    if (screenshot && frames >= lastFrame) {
      if (!SaveScreenshot(options.screenshot, dw, dh)) return 1;
      break;
    }
    window->Swap();
    if (world.device().quitRequested() || (lastFrame > 0 && frames >= lastFrame)) break;
    pacer.Wait(FramePacer::Rate(world.time().targetFrameRate(), options.fpsCap));
  }
  if (player) {
    const RunEndState end = player->endState();
    std::printf("replay: score %.0f, frame %lld of %lld, %s\n", static_cast<double>(end.score),
                static_cast<long long>(player->frame()),
                static_cast<long long>(player->frameCount()), end.ending.c_str());
  }
  if (!options.record.empty()) WriteRecordedRun(world, options.record);
  std::printf("frames: %d, %.1f per second; last frame %d draw calls (%d scene, %d interface)\n",
              frames, seconds > 0 ? frames / seconds : 0.0, stats.drawCalls(), stats.sceneDrawCalls,
              stats.uiDrawCalls);
  return 0;
}

}  // namespace app
