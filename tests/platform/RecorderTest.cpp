// The gameplay recorder: without frames to record (a headless run) every operation refuses and
// the share-video buttons stay disabled; with a front-end's frames a recording starts, pauses,
// resumes and stops by the recorder's rules, and sharing it leaves a video file that a video tool
// reads back with the right size and length, its thumbnail and its metadata.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "VideoProbe.h"
#include "engine/video/VideoEncoder.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "floor/ButtonStatus.h"
#include "platform/Recorder.h"
#include "roof/PageMainGame.h"

namespace {

using testing_support::GameFixture;

class Recording : public GameFixture {
 protected:
  void Feed(int frames, int width = 120, int height = 200) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    engine::ScreenRecorder& screen = world().device().screenRecorder();
    for (int i = 0; i < frames; ++i) {
      for (size_t p = 0; p < rgba.size(); p += 4) rgba[p] = static_cast<uint8_t>(i * 5 + p % 7);
      screen.AddFrame(rgba.data(), width, height);
    }
  }
};

TEST_F(Recording, WithoutFramesToRecordEveryOperationRefusesAndTheButtonStaysOff) {
  LoadMainScene();
  Recorder* recorder = Recorder::Instance;
  ASSERT_NE(recorder, nullptr);
  EXPECT_FALSE(recorder->isEnable);
  struct Case {
    const char* name;
    bool (Recorder::*call)();
  } cases[] = {{"StartRecord", &Recorder::StartRecord},     {"PauseRecord", &Recorder::PauseRecord},
               {"ResumeRecord", &Recorder::ResumeRecord},   {"StopRecord", &Recorder::StopRecord},
               {"TakeThumbnail", &Recorder::TakeThumbnail}, {"PlayRecord", &Recorder::PlayRecord},
               {"ShareRecord", &Recorder::ShareRecord}};
  for (const Case& c : cases) EXPECT_FALSE((recorder->*c.call)()) << c.name;
  EXPECT_FALSE(recorder->isAvailableVideo);

  PageMainGame* page = PageMainGame::Main();
  page->ButtonRecord();
  EXPECT_EQ(page->statusRecord, 0) << "a refused start changes nothing";
  Modules::SetStatusButShareVideo(page->butShareVideo.get());
  EXPECT_FALSE(page->butShareVideo->GetComponent<ButtonStatus>()->enabled());
  EXPECT_FALSE(std::filesystem::exists(dataFolder() / "videos"));
}

TEST_F(Recording, ARecordedRunIsSharedAsAVideoFile) {
  if (!engine::VideoEncoder::Available()) GTEST_SKIP() << "this build has no video libraries";
  world().device().screenRecorder().SetDrawsFrames(true);
  LoadMainScene();
  Recorder* recorder = Recorder::Instance;
  ASSERT_TRUE(recorder->isEnable) << "the service reported itself ready";
  EXPECT_FALSE(recorder->StopRecord()) << "nothing to stop";
  EXPECT_FALSE(recorder->ResumeRecord()) << "nothing paused";
  EXPECT_FALSE(recorder->PauseRecord()) << "nothing recording";

  PageMainGame* page = PageMainGame::Main();
  page->ButtonRecord();
  EXPECT_EQ(page->statusRecord, 1);
  EXPECT_TRUE(recorder->isAvailableVideo);
  Feed(60);  // one second of a 60 Hz window
  page->ButtonRecord();
  EXPECT_EQ(page->statusRecord, 2) << "paused";
  Feed(60);  // not recorded
  page->ButtonRecord();
  EXPECT_EQ(page->statusRecord, 1) << "resumed";
  Feed(30);
  EXPECT_TRUE(recorder->TakeThumbnail());
  Modules::SetStatusButShareVideo(page->butShareVideo.get());
  EXPECT_TRUE(page->butShareVideo->GetComponent<ButtonStatus>()->enabled());

  Modules::totalScore = 987;
  Modules::scorePlayer = 12;
  page->ButtonUploadVideo(page->butShareVideo.get());
  EXPECT_EQ(page->statusRecord, 0);
  EXPECT_FALSE(recorder->isAvailableVideo) << "the service reported the video uploaded";

  const std::filesystem::path video = world().device().screenRecorder().lastRecording();
  ASSERT_FALSE(video.empty());
  ASSERT_TRUE(std::filesystem::exists(video));
  EXPECT_EQ(world().device().screenRecorder().lastFrames(), 45) << "every second frame of 90";
  std::filesystem::path meta = video;
  meta.replace_extension(".json");
  std::ifstream metaFile(meta);
  const nlohmann::json metadata = nlohmann::json::parse(metaFile);
  EXPECT_EQ(metadata.at("score"), "987") << "the best score, not the last run's";
  EXPECT_EQ(metadata.at("name"), AllLanguages::gameName);

  if (!testing_support::HaveFfprobe())
    GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed: the file is not read back";
  const std::string probed = testing_support::ProbeVideo(video);
  EXPECT_NE(probed.find("120,200,45"), std::string::npos) << probed;
  EXPECT_NE(probed.find("1.5"), std::string::npos) << "45 frames at 30 per second: " << probed;
}

}  // namespace
