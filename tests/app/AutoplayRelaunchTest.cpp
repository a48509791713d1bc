// The bot plays on one data folder launch after launch: from the third launch on the menu asks
// for a rating, and the bot must close that box to start its run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(AutoplayRelaunch, TheBotPlaysEveryLaunchOnAReusedDataFolder) {
  std::string pattern = (fs::temp_directory_path() / "lanerush-relaunch-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  for (int launch = 1; launch <= 4; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    // Short runs, and a bound on the frames so that a stall ends the launch.
    testing_support::GameProcess game({"--headless", "--autoplay", "--runs", "2", "--seed",
                                       std::to_string(launch), "--give-up", "15", "--frames",
                                       "12000", "--data-dir", dir.string()});
    ASSERT_TRUE(game.started());
    bool played = false;
    for (const std::string& line : game.ReadLines(5 * 60 * 1000))
      if (line.starts_with("run 2: score ")) played = true;
    EXPECT_TRUE(played);
    EXPECT_EQ(game.Wait(), 0);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
