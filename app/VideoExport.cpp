#include "VideoExport.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "ReplayCommands.h"
#include "Window.h"
#include "WindowRunner.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/image/ImageCodec.h"
#include "engine/text/TextService.h"
#include "engine/video/VideoEncoder.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "replay/ReplayPlayer.h"

namespace app {

namespace {

constexpr double kStepSeconds = 1.0 / kExportFramesPerSecond;
// Frame durations are kept in whole microseconds: a step has room for what rounding left over.
constexpr double kSlackSeconds = 1e-6;
// Recorded frames stepped for one video frame at most (a recording made at a far higher frame
// rate than the video's).
constexpr int kMaxFramesPerStep = 64;
// Frames left out, stepped between two looks at the ranges (as many as a replay may have).
constexpr int kMaxSkipped = static_cast<int>(RunReplay::kMaxFrames);

// A GL context without a visible window: SDL's offscreen driver (no display needed), else a
// hidden window of the desktop's own driver. A video driver the user set is used as it is.
std::unique_ptr<Window> OpenOffscreen(const WindowSettings& settings, std::string& error) {
  const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  for (const char* driver : {"offscreen", ""}) {
    if (!chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no video driver: ") + SDL_GetError();
    } else if (std::unique_ptr<Window> w = Window::Open(settings, error)) {
      return w;
    } else {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (chosen) break;
  }
  return nullptr;
}

bool WriteThumbnail(const std::filesystem::path& file, int width, int height) {
  std::string error;
  const std::vector<uint8_t> png = engine::EncodePng(ReadScreen(width, height));
  if (!png.empty() &&
      engine::WriteFileAtomically(
          file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error))
    return true;
  std::fprintf(stderr, "lanerush: the thumbnail is not written: %s\n",
               png.empty() ? "the picture does not encode" : error.c_str());
  return false;
}

}  // namespace

int ExportVideo(const Options& options) {
  const auto began = std::chrono::steady_clock::now();
  std::string error;
  std::optional<RunRecording> recording = ReadReplayFile(options.replay, error);
  if (!recording) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return 4;
  }
  if (!engine::VideoEncoder::Available()) {
    std::fprintf(stderr, "lanerush: this build has no video encoder; no video is written\n");
    return 1;
  }
  const std::filesystem::path out = options.exportVideo;
  std::filesystem::path picture = out;
  picture.replace_extension(".png");
  std::filesystem::path partial = out;
  partial += ".part";

  struct SdlVideo {
    ~SdlVideo() { SDL_Quit(); }
  } sdl;
  WindowSettings ws{recording->replay.screenWidth, recording->replay.screenHeight, false, false};
  ws.hidden = true;
  std::unique_ptr<Window> window = OpenOffscreen(ws, error);
  Renderer renderer;
  if (!window || !renderer.Prepare(error)) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return kExitNoDisplay;
  }
  engine::text::TextService::InstallDefault();

  const std::filesystem::path scratch = ScratchProfileFolder("export");
  struct RemoveScratch {
    std::filesystem::path folder;
    ~RemoveScratch() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } removeScratch{scratch};
  engine::WorldOptions wo;
  wo.dataFolder = scratch;
  engine::World world(wo);
  ReplayPlayer player(world, recording->replay);
  if (!player.Prepare()) {
    std::fprintf(stderr, "lanerush: the replay %s does not play: %s\n", options.replay.c_str(),
                 player.error().c_str());
    return 4;
  }

  int width, height;
  window->DrawableSize(width, height);
  engine::VideoEncoder video;
  if (!video.Open(partial, width, height, kExportFramesPerSecond, error)) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return 1;
  }
  std::vector<uint8_t> frame;
  bool thumbnail = false;
  double budget = 0;  // seconds of recorded time the video has shown but not yet stepped
  while (true) {
    SkipUnrecorded(player, *recording, kMaxSkipped);
    if (RecordingOver(player, *recording)) break;
    if (!recording->Records(player.frame() - 1)) budget = 0;  // a recorded stretch begins
    budget += kStepSeconds;
    for (int n = 0;
         n < kMaxFramesPerStep && !RecordingOver(player, *recording) &&
         recording->Records(player.frame()) && player.nextFrameSeconds() <= budget + kSlackSeconds;
         ++n) {
      budget -= player.nextFrameSeconds();
      player.StepFrame();
    }
    renderer.Draw(world, width, height);
    ReadScreenInto(frame, width, height);
    if (!video.AddFrame(frame.data(), width * 4, true)) {
      std::fprintf(stderr, "lanerush: the video's frame %d is not written\n", video.frames());
      return 1;
    }
    if (!thumbnail && player.frame() - 1 >= options.thumbnailFrame) {
      if (!WriteThumbnail(picture, width, height)) return 1;
      thumbnail = true;
    }
  }
  if (video.frames() == 0) {
    std::fprintf(stderr, "lanerush: %s records no frame; no video is written\n",
                 options.replay.c_str());
    return 1;
  }
  // A thumbnail frame past the recorded ones: the last one shown.
  if (!thumbnail && !WriteThumbnail(picture, width, height)) return 1;
  const int frames = video.frames();
  if (!video.Finish(error)) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::rename(partial, out, ec);
  if (ec) {
    std::fprintf(stderr, "lanerush: the video is not written to %s: %s\n", out.c_str(),
                 ec.message().c_str());
    std::filesystem::remove(partial, ec);
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("exported: %s (%d frames, %d x %d, %.2f s of video, %lld bytes) in %.1f s\n",
              out.c_str(), frames, width, height,
              static_cast<double>(frames) / kExportFramesPerSecond,
              static_cast<long long>(std::filesystem::file_size(out, ec)), seconds);
  return 0;
}

}  // namespace app
