// Kills the game with SIGKILL at random moments while it saves, over and over on one data
// folder, and checks that every launch reads a whole profile whose totals never went back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameProcess;

struct Totals {
  long coins = 0, keys = 0, score = 0;
  bool AtLeast(const Totals& o) const {
    return coins >= o.coins && keys >= o.keys && score >= o.score;
  }
};

bool Parse(const std::string& line, const char* what, Totals& t, std::string* tail = nullptr) {
  char rest[32] = {};
  const std::string format = std::string(what) + ": coins %ld, keys %ld, score %ld%31[^\n]";
  int n = std::sscanf(line.c_str(), format.c_str(), &t.coins, &t.keys, &t.score, rest);
  if (tail) *tail = rest;
  return n >= 3;
}

std::string Describe(const Totals& t) {
  return std::to_string(t.coins) + " coins, " + std::to_string(t.keys) + " keys, score " +
         std::to_string(t.score);
}

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lanerush-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // One launch: reads what it says of the profile it found and checks it against the last
  // totals known saved; then, unless `killAfterMs` < 0, kills it that long into its saves.
  void Launch(int killAfterMs) {
    GameProcess game({"--headless", "--save-loop", killAfterMs < 0 ? "0" : "1000000", "--data-dir",
                      dir_.string()});
    ASSERT_TRUE(game.started());
    std::string line, tail;
    ASSERT_TRUE(game.ReadLine(line, 60000)) << "launch " << launches_ << " printed nothing";
    Totals read;
    ASSERT_TRUE(Parse(line, "profile", read, &tail)) << line;
    EXPECT_EQ(tail, ", whole yes") << "launch " << launches_;
    EXPECT_TRUE(read.AtLeast(saved_)) << "launch " << launches_ << " read " << Describe(read)
                                      << " after " << Describe(saved_) << " had been saved";
    saved_ = read;
    ++launches_;
    if (killAfterMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
      game.Kill();
    }
    // Every line printed before the kill was printed after its saves had returned.
    for (const std::string& l : game.ReadLines(60000)) {
      Totals t;
      if (Parse(l, "saved", t)) {
        EXPECT_TRUE(t.AtLeast(saved_)) << l;
        saved_ = t;
        ++rounds_;
      }
    }
    const int status = game.Wait();
    if (killAfterMs < 0) {
      EXPECT_EQ(status, 0);
    }
  }

  fs::path dir_;
  Totals saved_;
  int launches_ = 0;
  long rounds_ = 0;
};

TEST_F(SaveKillTest, KillsDuringSavesLoseNothingThatWasSaved) {
  constexpr int kKills = 250;
  // On a slow machine fewer kills, never a longer test.
  constexpr auto kBudget = std::chrono::seconds(45);
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayMs(0, 25);
  const auto start = std::chrono::steady_clock::now();
  int kills = 0;
  while (kills < kKills && std::chrono::steady_clock::now() - start < kBudget) {
    // Every eighth launch lives long enough to finish saves even on a loaded machine, so that
    // the rounds checked never depend on how busy the machine is.
    Launch(kills % 8 == 7 ? 400 : delayMs(random));
    if (HasFatalFailure() || HasFailure()) break;
    ++kills;
  }
  Launch(-1);
  std::printf("%d kills during saves, %ld rounds of saves, %d launches\n", kills, rounds_,
              launches_);
  EXPECT_GE(kills, 30);
  EXPECT_GT(rounds_, 0);
  // Only the store's own files are left beside it: no half-written file was ever read.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
