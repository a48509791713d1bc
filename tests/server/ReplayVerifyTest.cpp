// Scores posted with their run's replay: the server plays the replay again with the game's own
// code and shows the score only when the replay ends with it. A real run of the game's bot,
// posted as recorded and with its replay tampered with.
#include <gtest/gtest.h>

#include <string>

#include "BackendTest.h"
#include "ChildProcess.h"
#include "LocalServer.h"
#include "ScoreClient.h"
#include "engine/Compression.h"
#include "engine/Math.h"
#include "floor/RunReplay.h"

namespace scored {
namespace {

using scored_test::Answer;
using scored_test::ScoreClient;

// One short run of the bot, recorded: made once for the whole suite.
const RunReplay& RecordedRun() {
  static const RunReplay run = [] {
    const scored_test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "run.replay";
    const int status =
        scored_test::RunProgram({LANERUSH_EXE, "--headless", "--autoplay", "--runs", "1", "--seed",
                                 "2", "--give-up", "40", "--record", file.string()},
                                folder.path() / "game.log", 240);
    EXPECT_EQ(status, 0) << scored_test::ReadFile(folder.path() / "game.log");
    std::string error;
    std::optional<RunReplay> replay = DecodeReplay(scored_test::ReadFile(file), error);
    EXPECT_TRUE(replay) << error;
    return replay ? *replay : RunReplay{};
  }();
  return run;
}

int Score(const RunReplay& r) {
  return engine::Mathf::RoundToInt(static_cast<double>(r.end.score));
}

std::string Field(const RunReplay& r) {
  return engine::Base64Encode(engine::Deflate(EncodeReplay(r)));
}

class ReplayVerifyTest : public scored_test::BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ServerConfig config = scored_test::TestConfig(db(), (folder() / "server.log").string());
    config.verifyQueue = 8;
    server_ = std::make_unique<scored_test::LocalServer>(config);
    client_ = std::make_unique<ScoreClient>(server_->port());
  }
  Answer Post(const std::string& id, int score, const std::string& replay) {
    scored_test::Form form = scored_test::ScoreForm(id, "secret-" + id + "-0123456789", id, score);
    if (!replay.empty()) form.push_back({"replay", replay});
    return client_->PostForm("/PostScoreZV.php", form);
  }
  std::string Log() {
    server_->server().log().Flush();
    return scored_test::ReadFile(folder() / "server.log");
  }

  std::unique_ptr<scored_test::LocalServer> server_;
  std::unique_ptr<ScoreClient> client_;
};

TEST_P(ReplayVerifyTest, ARealRunIsVerifiedAndShownATamperedOneIsNot) {
  const RunReplay& run = RecordedRun();
  ASSERT_FALSE(run.events.empty());
  const int score = Score(run);
  ASSERT_GT(score, 0);

  // An input moved: the first lane change in the run comes half a second later.
  RunReplay moved = run;
  for (RunReplay::Event& e : moved.events)
    if (e.input.kind == engine::QueuedInputEvent::KeyEvent && e.frame > 300 &&
        (e.input.key == engine::Key::Left || e.input.key == engine::Key::Right)) {
      for (RunReplay::Event& later : moved.events)
        if (later.frame >= e.frame)
          later.frame = std::min<int64_t>(later.frame + 30, moved.frameSeconds.size() - 1);
      break;
    }
  RunReplay reseeded = run;
  reseeded.randomState[0] ^= 0x10;
  reseeded.menuRandomState[0] ^= 0x10;
  RunReplay edited = run;
  edited.end.score += 500;
  struct Sent {
    const char* id;
    int score;
    std::string replay;
  } posts[] = {
      {"honest", score, Field(run)},
      {"moved", score, Field(moved)},
      {"reseeded", score, Field(reseeded)},
      {"edited", Score(edited), Field(edited)},
      {"claimed", score + 500, Field(run)},
      {"garbage", score + 900, "QUJD"},  // base64 of "ABC": no zlib stream
  };
  for (const Sent& p : posts) {
    SCOPED_TRACE(p.id);
    const Answer a = Post(p.id, p.score, p.replay);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "Done");
  }
  // An old client's post carries no replay: kept, unverified, below every verified score.
  EXPECT_EQ(Post("old", score + 1000, "").body, "Done");
  server_->server().verifier()->WaitIdle();

  const std::string board = client_->World();
  EXPECT_EQ(board,
            "honest;Null;" + std::to_string(score) + "\nold;Null;" + std::to_string(score + 1000))
      << board;
  const std::string log = Log();
  EXPECT_NE(log.find("replay of honest: score " + std::to_string(score) + " verified"),
            std::string::npos)
      << log;
  for (const char* id : {"moved", "reseeded", "edited", "claimed", "garbage"})
    EXPECT_NE(log.find(std::string("replay of ") + id + ": score"), std::string::npos) << id;
  EXPECT_NE(log.find("not the posted"), std::string::npos) << log;

  // The verified row's run comes back for a ghost race; the old client's row has none.
  const Answer ghost = client_->PostForm(
      "/GetReplayZV.php", {{"table", "useZorvane"}, {"board", "world"}, {"rank", "1"}});
  EXPECT_EQ(ghost.body, Field(run));
  const Answer none = client_->PostForm(
      "/GetReplayZV.php", {{"table", "useZorvane"}, {"board", "world"}, {"rank", "2"}});
  EXPECT_EQ(none.body, "null");
}

SCORED_ON_BOTH_BACKENDS(ReplayVerifyTest);

}  // namespace
}  // namespace scored
