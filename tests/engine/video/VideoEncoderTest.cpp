// The video encoder: a file that a video tool reads back with the frames' size, rate and length;
// refusals; and an unfinished file removed. The read-back needs ffprobe (Debian's ffmpeg).
#include <filesystem>
#include <string>
#include <vector>

#include "VideoProbe.h"
#include "WorldFixture.h"
#include "engine/video/VideoEncoder.h"

namespace {

using testing_support::HaveFfprobe;
using testing_support::ProbeVideo;
using testing_support::WorldFixture;

// A frame of moving colour bands, so the encoder has something to encode.
std::vector<uint8_t> Frame(int width, int height, int index) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>((x + index * 4) * 3);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>(index * 8);
      p[3] = 255;
    }
  return rgba;
}

TEST_F(WorldFixture, AnEncodedVideoReadsBackWithItsSizeAndLength) {
  if (!engine::VideoEncoder::Available()) GTEST_SKIP() << "this build has no video libraries";
  if (!HaveFfprobe()) GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
  const std::filesystem::path file = dataFolder() / "run.mp4";
  engine::VideoEncoder video;
  std::string error;
  // An odd width loses its last column.
  ASSERT_TRUE(video.Open(file, 161, 96, 30, error)) << error;
  for (int i = 0; i < 45; ++i) {
    const std::vector<uint8_t> frame = Frame(161, 96, i);
    ASSERT_TRUE(video.AddFrame(frame.data(), 161 * 4, true));
  }
  ASSERT_TRUE(video.Finish(error)) << error;
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string probed = ProbeVideo(file);
  EXPECT_NE(probed.find("160,96,45"), std::string::npos) << probed;
  EXPECT_NE(probed.find("1.5"), std::string::npos) << "45 frames at 30 per second: " << probed;
}

TEST_F(WorldFixture, AVideoThatIsNotFinishedLeavesNoFileAndBadSizesAreRefused) {
  if (!engine::VideoEncoder::Available()) GTEST_SKIP() << "this build has no video libraries";
  const std::filesystem::path file = dataFolder() / "cut.mp4";
  std::string error;
  {
    engine::VideoEncoder video;
    ASSERT_TRUE(video.Open(file, 64, 64, 30, error)) << error;
    const std::vector<uint8_t> frame = Frame(64, 64, 0);
    EXPECT_TRUE(video.AddFrame(frame.data(), 64 * 4, false));
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  engine::VideoEncoder video;
  EXPECT_FALSE(video.Open(file, 1, 64, 30, error));
  EXPECT_FALSE(video.Open(file, 64, 64, 0, error));
  EXPECT_FALSE(video.Open(dataFolder() / "no-such-folder" / "v.mp4", 64, 64, 30, error));
  EXPECT_FALSE(video.AddFrame(nullptr, 0, false));
}

}  // namespace
