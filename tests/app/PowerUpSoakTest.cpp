// A short soak of the game: runs of the bot with every power-up and mission rewards in the menu
// between them leave exactly the objects there were after loading.
#include "PowerUpSoak.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

TEST(PowerUpSoak, AfterRunsWithEveryPowerUpTheMenuHasTheObjectsItHadAfterLoading) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lanerush-soak-test-" + std::to_string(getpid()));
  // Four simulated minutes: two runs or more, each with its rewards in the menu after it.
  const app::SoakFigures s = app::RunPowerUpSoak(4.0, 3, folder);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  ASSERT_TRUE(s.loaded);
  EXPECT_TRUE(s.inMenu);
  EXPECT_GE(s.runs.size(), 1u);
  EXPECT_GE(s.rewards, 1);
  EXPECT_GE(s.pickups, 10);
  EXPECT_EQ(s.liveEnd, s.liveAfterLoad);
  for (const auto& [path, n] : s.changedPaths)
    if (n > 0 && path.find("ContainButtonBuy/") != std::string::npos)
      ADD_FAILURE() << n << " more " << path;
  if (s.liveEnd != s.liveAfterLoad)
    for (const auto& [path, n] : s.changedPaths) ADD_FAILURE() << n << " " << path;
}

}  // namespace
