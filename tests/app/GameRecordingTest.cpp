// The gameplay recorder over a run the bot plays: the recording is the run's own replay with
// the recorded frames kept beside it (a paused stretch left out), it plays back to the run's end
// state, and showing and sharing it start the program again with the right arguments. The
// sharing dialog reports the video uploaded only when the export ended well and the video is
// there, with the best score in its metadata. (The export itself: VideoExportTest.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "ReplayCommands.h"
#include "ScratchWorld.h"
#include "engine/Engine.h"
#include "engine/ProgramStarter.h"
#include "engine/image/ImageCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoEncoder.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "floor/RunRecording.h"
#include "platform/Recorder.h"
#include "platform/VideoRecorder.h"
#include "replay/ReplayPlayer.h"
#include "roof/PageMainGame.h"
#include "roof/RunRecorder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchWorld;

constexpr double kFrame = 1.0 / 60.0;

// Stands in for the program started again: it notes what it was started with and ends when
// the test says so.
struct FakePrograms {
  std::vector<std::vector<std::string>> started;
  std::optional<int> exitStatus;  // nothing: still running
};
class FakeStarter : public engine::ProgramStarter {
 public:
  explicit FakeStarter(std::shared_ptr<FakePrograms> programs) : programs_(std::move(programs)) {}
  engine::ProgramId Start(const std::vector<std::string>& args) override {
    programs_->started.push_back(args);
    return static_cast<engine::ProgramId>(programs_->started.size());
  }
  std::optional<int> ExitStatus(engine::ProgramId) override { return programs_->exitStatus; }

 private:
  std::shared_ptr<FakePrograms> programs_;
};

bool InMenu() {
  PageMainGame* page = PageMainGame::Main();
  return page && Modules::statusGame == StatusGame::menu && page->containUIMenu &&
         page->containUIMenu->activeInHierarchy();
}

TEST(GameRecording, TheRecordingIsTheRunsReplayWithThePausedStretchLeftOutAndItSharesAsAVideo) {
  if (!engine::VideoEncoder::Available()) GTEST_SKIP() << "this build has no video encoder";
  std::optional<RunRecording> saved;
  RunReplay run;
  std::vector<RunRecording::Range> expected;
  int64_t pausedFrom = 0, pausedTo = 0;
  {
    ScratchWorld game("recording", 11);
    engine::World& w = *game.world;
    auto programs = std::make_shared<FakePrograms>();
    w.device().SetProgramStarter(std::make_unique<FakeStarter>(programs));
    for (int f = 0; f < 20000 && !InMenu(); ++f) w.Step(kFrame);
    for (int f = 0; f < 60; ++f) w.Step(kFrame);
    Modules::gameGuide = "NO";
    Recorder* recorder = Recorder::Instance;
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->isEnable) << "the window's recorder can show and export";
    // Nothing records yet: the operations that need a recording refuse.
    struct Refusal {
      const char* name;
      bool (Recorder::*call)();
    } refusals[] = {{"StopRecord", &Recorder::StopRecord},
                    {"PauseRecord", &Recorder::PauseRecord},
                    {"ResumeRecord", &Recorder::ResumeRecord}};
    for (const Refusal& r : refusals) EXPECT_FALSE((recorder->*r.call)()) << r.name;
    EXPECT_FALSE(recorder->isAvailableVideo);

    // Record from the menu: the next run from its start, a pause of two seconds in it.
    PageMainGame* page = PageMainGame::Main();
    page->ButtonRecord();
    ASSERT_EQ(page->statusRecord, 1);
    EXPECT_TRUE(recorder->isAvailableVideo);
    RunRecorder& runs = RunRecorder::Of(w);
    app::AutoPlayer bot(w, false, 8);
    int64_t stoppedAt = -1, thumbnailAt = -1;
    for (int f = 0; f < 30000 && bot.runs().empty(); ++f) {
      bot.Act();
      w.Step(kFrame);
      bot.Observe();
      const int64_t now = runs.frameNow();
      if (now == 120) {
        page->ButtonRecord();
        EXPECT_EQ(page->statusRecord, 2) << "paused";
        pausedFrom = now;
      } else if (now == 240) {
        page->ButtonRecord();
        EXPECT_EQ(page->statusRecord, 1) << "resumed";
        pausedTo = now;
      } else if (now == 300) {
        EXPECT_TRUE(recorder->TakeThumbnail());
        thumbnailAt = now;
      }
      if (stoppedAt < 0 && !VideoRecorder::IsRecording() && !VideoRecorder::IsPaused())
        stoppedAt = now;
    }
    ASSERT_EQ(bot.runs().size(), 1u);
    ASSERT_GT(pausedTo, 0) << "the run lasted past the pause";
    ASSERT_GT(stoppedAt, pausedTo) << "the crash stopped the recording during the run";
    EXPECT_FALSE(recorder->StopRecord()) << "nothing records any more";
    const RunReplay* last = runs.last();
    ASSERT_TRUE(last);
    run = *last;
    expected = {{run.runStartFrame, pausedFrom}, {pausedTo, stoppedAt}};

    const fs::path file = VideoRecorder::lastRecording();
    EXPECT_EQ(file.parent_path(), game.folder / "videos");
    EXPECT_EQ(file.extension(), ".recording");
    std::string error;
    saved = app::ReadReplayFile(file.string(), error);
    ASSERT_TRUE(saved) << error;

    EXPECT_TRUE(recorder->PlayRecord());
    ASSERT_EQ(programs->started.size(), 1u);
    EXPECT_EQ(programs->started[0], (std::vector<std::string>{"--replay", file.string()}));

    // Sharing: the export runs as a program of its own; the upload is reported only once it
    // ended well and the video is there.
    Modules::totalScore = 987654;
    fs::path video = file;
    video.replace_extension(".mp4");
    fs::path meta = file;
    meta.replace_extension(".json");
    fs::path picture = file;
    picture.replace_extension(".png");
    auto* thumbnail = w.CreateObject("Thumbnail")->AddComponent<engine::ui::RawImage>();
    recorder->SetThumbnail(thumbnail);
    const std::vector<std::string> exportArgs = {"--replay",          file.string(),
                                                 "--export-video",    video.string(),
                                                 "--thumbnail-frame", std::to_string(thumbnailAt)};
    struct Share {
      const char* what;
      int exitStatus;
      bool videoWritten;
      VideoRecorder::Share outcome;
    } shares[] = {{"the export failed", 1, false, VideoRecorder::Share::failed},
                  {"the export wrote nothing", 0, false, VideoRecorder::Share::failed},
                  {"the video is written", 0, true, VideoRecorder::Share::uploaded}};
    for (const Share& s : shares) {
      SCOPED_TRACE(s.what);
      programs->exitStatus.reset();
      if (s.videoWritten) {
        // The save-me box's "SHARE VIDEO" shares as the menu's button does.
        engine::GameObject* share = Modules::mesSaveMeBox->FindDeep("ButShareVideo");
        ASSERT_NE(share, nullptr);
        // Shown as the box shows it after a crash (whatever of it was hidden since).
        std::vector<engine::GameObject*> hidden;
        for (engine::GameObject* o = share; o; o = o->parent())
          if (!o->activeSelf()) hidden.push_back(o);
        for (engine::GameObject* o : hidden) o->SetActive(true);
        Modules::SetStatusButShareVideo(share);  // as the box sets it when it opens
        share->GetComponent<engine::ui::Button>()->Click();
        for (engine::GameObject* o : hidden) o->SetActive(false);
      } else {
        ASSERT_TRUE(recorder->ShareRecord());
      }
      EXPECT_EQ(programs->started.back(), exportArgs);
      for (int f = 0; f < 5; ++f) w.Step(kFrame);
      EXPECT_EQ(VideoRecorder::share(), VideoRecorder::Share::exporting);
      EXPECT_TRUE(recorder->isAvailableVideo) << "not uploaded while it exports";
      if (s.videoWritten) {
        std::ofstream(video, std::ios::binary) << "a video";
        const std::vector<uint8_t> png = engine::EncodePng(engine::Texture(4, 2));
        std::ofstream(picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
      }
      programs->exitStatus = s.exitStatus;
      w.Step(kFrame);
      EXPECT_EQ(VideoRecorder::share(), s.outcome);
      EXPECT_EQ(recorder->isAvailableVideo, !s.videoWritten);
      EXPECT_EQ(fs::exists(meta), s.videoWritten);
    }
    ASSERT_TRUE(thumbnail->texture()) << "the export's thumbnail is shown";
    EXPECT_EQ(thumbnail->texture()->width(), 4);
    std::ifstream metaFile(meta);
    const nlohmann::json metadata = nlohmann::json::parse(metaFile);
    EXPECT_EQ(metadata.at("score"), "987654") << "the best score, not the last run's";
    EXPECT_NE(Modules::scorePlayer, 987654.0f);
    EXPECT_EQ(metadata.at("name"), AllLanguages::gameName);
  }

  // The recording is the whole run's replay (written again when the run ended), with what was
  // recorded of it.
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->replay, run);
  EXPECT_EQ(saved->ranges, expected);
  EXPECT_FALSE(saved->Records(pausedFrom));
  EXPECT_FALSE(saved->Records(pausedTo - 1));
  EXPECT_TRUE(saved->Records(pausedTo));
  EXPECT_EQ(saved->recordedFrames(),
            (pausedFrom - run.runStartFrame) + (expected[1].end - pausedTo));

  std::string error;
  std::optional<RunEndState> replayed = PlayReplayHeadless(
      saved->replay, fs::temp_directory_path() / "lanerush-recording-playback", error);
  ASSERT_TRUE(replayed) << error;
  EXPECT_EQ(*replayed, run.end) << EndStateJson(*replayed) << " vs " << EndStateJson(run.end);
}

}  // namespace
