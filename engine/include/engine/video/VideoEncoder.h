// Writes frames to a video file (MPEG-4 video in an .mp4 container), through Debian's video
// libraries when the build found them; without them Available() is false and Open fails.
//
//   engine::VideoEncoder video;
//   std::string error;
//   if (video.Open("run.mp4", 540, 960, 30, error)) {
//     for (...) video.AddFrame(rgba, 540 * 4, true);
//     video.Finish(error);
//   }
//
// Odd sizes lose their last column or row (the colour format halves both sides). A file that is
// not finished is removed, so no half-written video is left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  static bool Available();

  bool Open(const std::filesystem::path& file, int width, int height, int framesPerSecond,
            std::string& error);
  // One frame of width x height RGBA pixels, `strideBytes` apart per row; `bottomUp` when the
  // first row is the picture's bottom (as OpenGL reads it).
  bool AddFrame(const uint8_t* rgba, int strideBytes, bool bottomUp);
  bool Finish(std::string& error);

  int frames() const { return frames_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::filesystem::path file_;
  int frames_ = 0, width_ = 0, height_ = 0;
};

}  // namespace engine
