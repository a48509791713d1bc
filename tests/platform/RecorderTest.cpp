// The gameplay recorder headless: a front-end that cannot start the program again to show or
// export a recording is not ready, so every operation refuses, starts nothing and writes
// nothing, and the share-video buttons stay disabled. (A recorded run: tests/app.)
#include <filesystem>

#include "GameFixture.h"
#include "floor/ButtonStatus.h"
#include "floor/Modules.h"
#include "platform/Recorder.h"
#include "roof/PageMainGame.h"

namespace {

using testing_support::GameFixture;

TEST_F(GameFixture, WithoutAProgramToShowAndExportEveryRecorderOperationRefuses) {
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
  EXPECT_FALSE(world().device().canStartProgram());
}

}  // namespace
