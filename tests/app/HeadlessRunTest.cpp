// The executable run headless: which profile it uses, and how it refuses a scene it lacks.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;     // exit status; -1: did not exit normally
  std::string output;  // standard output and error
};

// Runs the executable with a home and data home of its own, so that a profile written where the
// player's would be shows up there.
GameRun RunGame(const std::string& args, const fs::path& home) {
  const std::string command = "env -u LANERUSH_DATA_DIR HOME='" + home.string() +
                              "' XDG_DATA_HOME='" + (home / "share").string() + "' '" +
                              LANERUSH_EXE + "' " + args + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lanerush-home-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(home_, ec);
  }
  fs::path home_;
};

TEST_F(HeadlessRun, WithoutADataFolderItUsesAFreshTemporaryProfileAndRemovesIt) {
  GameRun run = RunGame("--headless --frames 30 --seed 5", home_);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string said = "profile: a fresh temporary one in ";
  const size_t at = run.output.find(said);
  ASSERT_NE(at, std::string::npos) << run.output;
  const size_t end = run.output.find(", removed at exit", at);
  ASSERT_NE(end, std::string::npos);
  const fs::path folder = run.output.substr(at + said.size(), end - at - said.size());
  EXPECT_FALSE(fs::exists(folder)) << folder;
  EXPECT_FALSE(fs::exists(home_ / "share" / "lanerush")) << "the player's profile is left alone";
  EXPECT_FALSE(fs::exists(home_ / ".local" / "share" / "lanerush"));

  // A given folder is used and kept.
  const fs::path given = home_ / "given";
  run = RunGame("--headless --frames 30 --data-dir '" + given.string() + "'", home_);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find(said), std::string::npos);
  EXPECT_TRUE(fs::exists(given));
}

TEST_F(HeadlessRun, AnUnknownSceneIsRefusedWithTheListOfScenes) {
  for (const char* mode : {"--headless", "--screenshot x.png"}) {
    SCOPED_TRACE(mode);
    const GameRun run = RunGame(std::string(mode) + " --scene nope", home_);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("there is no scene 'nope'; the scenes are: Loading MainGame test"),
              std::string::npos)
        << run.output;
  }
}

}  // namespace
