// The gameplay video recorder: while it records, the front-end hands it the frames it draws and
// it writes them to a video file in the data folder's "videos" folder (VideoEncoder.h). It is
// ready only where frames are drawn (a window, not a headless run) and the build has a video
// encoder. The game reaches it through its platform bridge, never directly from a page.
//
// Frames come at the window's rate; the video keeps one in `kFrameStep` so that a 60 Hz window
// gives a 30 frames-per-second video.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/image/Texture.h"
#include "engine/video/VideoEncoder.h"

namespace engine {

class ScreenRecorder {
 public:
  static constexpr int kFramesPerSecond = 30;
  static constexpr int kFrameStep = 2;

  explicit ScreenRecorder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Set by a front-end that draws frames; the readiness handler hears every change.
  void SetDrawsFrames(bool draws);
  bool ready() const { return drawsFrames_ && VideoEncoder::Available() && !folder_.empty(); }
  void SetReadyHandler(std::function<void(bool)> handler) { onReady_ = std::move(handler); }

  bool StartRecording();
  // Finishes the file; false when nothing was recording or the file could not be finished.
  bool StopRecording();
  void PauseRecording() { paused_ = recording_; }
  void ResumeRecording() { paused_ = false; }
  bool IsRecording() const { return recording_ && !paused_; }
  bool IsPaused() const { return recording_ && paused_; }

  // The front-end, after drawing a frame: whether it should read the frame back, and the frame
  // (width x height RGBA, bottom row first).
  bool WantsFrame() const { return IsRecording(); }
  void AddFrame(const uint8_t* rgba, int width, int height);

  // The last finished recording (empty before the first) and its length in frames.
  const std::filesystem::path& lastRecording() const { return last_; }
  int lastFrames() const { return lastFrames_; }
  // A picture of the latest frame recorded (0 x 0 before the first frame).
  Texture Thumbnail() const;

 private:
  std::filesystem::path folder_;
  std::function<void(bool)> onReady_;
  VideoEncoder encoder_;
  std::filesystem::path current_, last_;
  std::vector<uint8_t> latest_;  // the latest frame kept, its buffer reused frame to frame
  bool drawsFrames_ = false, recording_ = false, paused_ = false, opened_ = false;
  int offered_ = 0, lastFrames_ = 0, width_ = 0, height_ = 0;
};

}  // namespace engine
