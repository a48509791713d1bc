/*
 * Samples the frames offered by the game into a timestamped MP4. StartRecording only chooses a
 * free file name; the encoder opens at the first accepted frame in AddFrame, because the size is
 * not known before then. StopRecording finishes the file and, on success, moves current_ to last_.
 * recording_ covers the whole run from start to stop, while opened_ tells whether the encoder has
 * a file to finish.
 */
#include "engine/video/ScreenRecorder.h"

#include <cstring>
#include <ctime>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace engine {

void ScreenRecorder::SetDrawsFrames(bool draws) {
  const bool before = ready();
  drawsFrames_ = draws;
  // Compares before and after, so the callback fires only when readiness really changes, not on
  // each call.
  if (ready() != before && onReady_) onReady_(ready());
}

bool ScreenRecorder::StartRecording() {
  if (!ready() || recording_) return false;
  const std::filesystem::path videos = folder_ / "videos";
  std::error_code error;
  std::filesystem::create_directories(videos, error);
  const std::time_t now = WallClock::Now();
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "run-%Y%m%d-%H%M%S", &local);
  current_ = videos / (std::string(stamp) + ".mp4");
  // Two recordings in the same second would share a name, so the second becomes run-...-2.mp4 and
  // the third run-...-3.mp4.
  for (int n = 2; std::filesystem::exists(current_, error); ++n)
    current_ = videos / (std::string(stamp) + "-" + std::to_string(n) + ".mp4");
  recording_ = true;
  paused_ = opened_ = false;
  offered_ = 0;
  return true;
}

void ScreenRecorder::AddFrame(const uint8_t* rgba, int width, int height) {
  // The counter moves only when the two tests before it pass. It starts at 0, so the first such
  // frame is taken, then one in each kFrameStep.
  if (!IsRecording() || !rgba || offered_++ % kFrameStep != 0) return;
  if (!opened_) {
    std::string error;
    if (!encoder_.Open(current_, width, height, kFramesPerSecond, error)) {
      Log::Warning("recorder: " + error + "; the recording stops");
      recording_ = false;
      return;
    }
    opened_ = true;
    width_ = width;
    height_ = height;
  }
  // A window resized while recording: the video keeps its first size, and frames of another
  // size are left out rather than stretched.
  if (width != width_ || height != height_) return;
  encoder_.AddFrame(rgba, width * 4, true);
  // Only frames of the video's size get here, so latest_ matches width_ and height_ when Thumbnail
  // uses them.
  latest_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
}

bool ScreenRecorder::StopRecording() {
  if (!recording_) return false;
  recording_ = paused_ = false;
  if (!opened_) return true;  // no frame came: no file
  opened_ = false;
  const int frames = encoder_.frames();
  std::string error;
  if (!encoder_.Finish(error)) {
    Log::Warning("recorder: " + error);
    return false;
  }
  last_ = current_;
  lastFrames_ = frames;
  Log::Info("recorder: the run's video is " + last_.string());
  return true;
}

Texture ScreenRecorder::Thumbnail() const {
  if (latest_.empty()) return Texture(0, 0);
  return Texture(width_, height_, PixelFormat::RGBA8, latest_);
}

}  // namespace engine
