// A recorded run exported as a video by the game's executable: the bot's run recorded headless,
// two stretches of it kept as a recording, then `--replay FILE --export-video OUT` draws them
// offscreen. A video tool (ffprobe, Debian's ffmpeg) reads back the run's screen size and one
// frame per recorded frame at 60 a second; the thumbnail beside it is a picture of that size.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "ReplayCommands.h"
#include "VideoExport.h"
#include "VideoProbe.h"
#include "WindowRunner.h"
#include "engine/Files.h"
#include "engine/image/ImageCodec.h"
#include "engine/video/VideoEncoder.h"
#include "floor/RunRecording.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Environment() {
  const char* lsan = std::getenv("LSAN_OPTIONS");
  std::string options = lsan ? lsan : "";
  if (options.find("suppressions=") == std::string::npos)
    options +=
        std::string(options.empty() ? "" : ":") + "suppressions=" + LANERUSH_LSAN_SUPPRESSIONS;
  return {{"SDL_AUDIODRIVER", "dummy"}, {"LSAN_OPTIONS", options}};
}

TEST(VideoExport, TheRecordedStretchesOfARunBecomeAVideoOfTheirLength) {
  if (!engine::VideoEncoder::Available()) GTEST_SKIP() << "this build has no video encoder";
  std::string pattern = (fs::temp_directory_path() / "lanerush-export-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path replayFile = dir / "run.replay";
  ASSERT_EQ(testing_support::RunGame({"--headless", "--autoplay", "--runs", "1", "--seed", "3",
                                      "--give-up", "8", "--record", replayFile.string()},
                                     Environment()),
            0);
  std::string error;
  std::optional<RunRecording> whole = app::ReadReplayFile(replayFile.string(), error);
  ASSERT_TRUE(whole) << error;
  RunRecording recording{whole->replay, {}};
  const int64_t start = recording.replay.runStartFrame;
  ASSERT_GT(recording.replay.frameSeconds.size(), static_cast<size_t>(start + 300));
  // One second, a stretch left out, then one more second.
  recording.ranges = {{start + 60, start + 120}, {start + 240, start + 300}};
  const fs::path file = dir / "run.recording";
  ASSERT_TRUE(engine::WriteFileAtomically(file, EncodeRecording(recording), error)) << error;

  const fs::path video = dir / "run.mp4";
  const int status =
      testing_support::RunGame({"--replay", file.string(), "--export-video", video.string(),
                                "--thumbnail-frame", std::to_string(start + 250)},
                               Environment());
  if (status == app::kExitNoDisplay) {
    fs::remove_all(dir);
    GTEST_SKIP() << "no GL context can be made here";
  }
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(fs::exists(video));
  EXPECT_FALSE(fs::exists(dir / "run.mp4.part")) << "the unfinished file was renamed";

  std::ifstream in(dir / "run.png", std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::DecodedImage thumbnail = engine::DecodeImage(png);
  ASSERT_TRUE(thumbnail.ok) << thumbnail.error;
  EXPECT_EQ(thumbnail.texture.width(), recording.replay.screenWidth);
  EXPECT_EQ(thumbnail.texture.height(), recording.replay.screenHeight);

  if (!testing_support::HaveFfprobe()) {
    fs::remove_all(dir);
    GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed: the video is not read";
  }
  const std::string probed = testing_support::ProbeVideo(video);
  const std::string size = std::to_string(recording.replay.screenWidth) + "," +
                           std::to_string(recording.replay.screenHeight);
  EXPECT_NE(probed.find(size + ",120"), std::string::npos) << "120 frames recorded: " << probed;
  EXPECT_NE(probed.find("\n2.0"), std::string::npos) << "120 frames at 60 a second: " << probed;
  fs::remove_all(dir);
}

}  // namespace
