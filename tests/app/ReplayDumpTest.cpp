// Replays of the bot's runs dumped in other processes: the end state that --dump-state prints
// is the end state the recording run saw, every time. The table's runs meet pickups, revives and
// a crash the hoverboard takes, and one is the last of three runs of a session (what the earlier
// runs left must not leak in).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

// The JSON object on the line that starts with `prefix` (after the prefix, from the first "{").
std::string JsonAfter(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) {
      const size_t brace = line.find('{');
      if (brace != std::string::npos) return line.substr(brace);
    }
  return {};
}

TEST(ReplayDump, EachReplayDumpsTheEndStateItsRecordingSaw) {
  std::string pattern = (fs::temp_directory_path() / "lanerush-dump-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* counted;  // an end-state count the run must have above 0 ("" for none)
  } cases[] = {
      {"pickups", {"--seed", "2", "--give-up", "40"}, "pickups"},
      {"revives", {"--seed", "3", "--give-up", "12", "--revive"}, "revives"},
      {"a hoverboard crash",
       {"--seed", "2", "--give-up", "4", "--hoverboard"},
       "hoverboardCrashes"},
      {"last of three runs", {"--seed", "11", "--give-up", "8", "--runs", "3"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".replay");
    std::vector<std::string> args = {"--headless", "--autoplay", "--record", file.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::find(args.begin(), args.end(), "--runs") == args.end())
      args.insert(args.end(), {"--runs", "1"});
    testing_support::GameProcess recording(args);
    ASSERT_TRUE(recording.started());
    const std::string recorded = JsonAfter(recording.ReadLines(5 * 60 * 1000), "recorded: ");
    ASSERT_EQ(recording.Wait(), 0);
    ASSERT_FALSE(recorded.empty());
    const nlohmann::json end = nlohmann::json::parse(recorded);
    EXPECT_GT(end["score"].get<int>(), 0);
    if (*c.counted) {
      EXPECT_GT(end[c.counted].get<int>(), 0) << recorded;
    }
    for (int again = 0; again < 2; ++again) {
      testing_support::GameProcess replay(
          {"--headless", "--replay", file.string(), "--dump-state"});
      ASSERT_TRUE(replay.started());
      const std::string dumped = JsonAfter(replay.ReadLines(5 * 60 * 1000), "");
      EXPECT_EQ(replay.Wait(), 0);
      EXPECT_EQ(dumped, recorded);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
