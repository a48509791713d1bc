// Two game processes race each other through the real room server: they pair at random, count
// down and start together, swap avatars and live pictures; one crashes, and each shows its own
// result and the tallies its next score post carries.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "TestRoomServer.h"

namespace {

using testing_support::GameProcess;

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// The largest N of the lines "race: live pictures N".
int Pictures(const std::vector<std::string>& lines) {
  int most = 0;
  const std::string head = "race: live pictures ";
  for (const auto& l : lines)
    if (l.rfind(head, 0) == 0) most = std::max(most, std::stoi(l.substr(head.size())));
  return most;
}

TEST(RaceProcesses, TwoGamesPairAtRandomRaceAndEachShowsItsOwnResult) {
  rooms::TestRoomServer server;
  const std::map<std::string, std::string> env = {
      {"LANERUSH_ROOM_SERVER", server.address()},
      {"LANERUSH_SCORE_SERVER", "http://127.0.0.1:9"},  // no score server: nothing waits on it
      {"SDL_AUDIODRIVER", "dummy"},
      {"LSAN_OPTIONS", std::string("suppressions=") + LANERUSH_LSAN_SUPPRESSIONS}};
  // Ann makes the room (she comes first and finds none), crashes 1 s into the race, and has a
  // picture of her own; Bo joins at random and dodges.
  GameProcess ann({"--headless", "--race", "--race-name", "Ann", "--race-avatar", "--race-crash",
                   "1", "--race-seconds", "90", "--seed", "5"},
                  env);
  ASSERT_TRUE(ann.started());
  std::vector<std::string> annLines, boLines;
  std::string line;
  while (!Has(annLines, "race: in room") && ann.ReadLine(line, 30000)) annLines.push_back(line);
  ASSERT_TRUE(Has(annLines, "as master"))
      << "Ann's output ends with: " << (annLines.empty() ? "" : annLines.back());
  GameProcess bo(
      {"--headless", "--race", "--race-name", "Bo", "--race-seconds", "90", "--seed", "6"}, env);
  ASSERT_TRUE(bo.started());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  bool annDone = false, boDone = false;
  while ((!annDone || !boDone) && std::chrono::steady_clock::now() < end) {
    if (!annDone) {
      if (ann.ReadLine(line, 20))
        annLines.push_back(line);
      else
        annDone = Has(annLines, "race: back in the menu") || Has(annLines, "race: gave up");
    }
    if (!boDone) {
      if (bo.ReadLine(line, 20))
        boLines.push_back(line);
      else
        boDone = Has(boLines, "race: back in the menu") || Has(boLines, "race: gave up");
    }
  }
  EXPECT_EQ(ann.Wait(), 0);
  EXPECT_EQ(bo.Wait(), 0);
  std::string all = "Ann:\n";
  for (const auto& l : annLines) all += "  " + l + "\n";
  all += "Bo:\n";
  for (const auto& l : boLines) all += "  " + l + "\n";
  SCOPED_TRACE(all);

  EXPECT_TRUE(Has(boLines, "as client"));
  for (const auto* lines : {&annLines, &boLines}) {
    EXPECT_TRUE(Has(*lines, "race: started"));
    EXPECT_GT(Pictures(*lines), 0);
    EXPECT_TRUE(Has(*lines, "race: back in the menu"));
  }
  EXPECT_TRUE(Has(annLines, "race: rival avatar none"));
  EXPECT_TRUE(Has(boLines, "race: rival avatar 64x64"));
  EXPECT_TRUE(Has(annLines, "race: result lose"));
  EXPECT_TRUE(Has(annLines, "race: tallies win 0 lose 1 fail 0"));
  EXPECT_TRUE(Has(annLines, "race: next score post win=0 lose=1 fail=0"));
  EXPECT_TRUE(Has(boLines, "race: result win"));
  EXPECT_TRUE(Has(boLines, "race: tallies win 1 lose 0 fail 0"));
  EXPECT_TRUE(Has(boLines, "race: next score post win=1 lose=0 fail=0"));
}

}  // namespace
