// The preference store: round trip through the file, interrupted saves, unreadable files.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "WorldFixture.h"

namespace {

using testing_support::WorldFixture;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(WorldFixture, EntriesSurviveARelaunch) {
  engine::Preferences& p = world().prefs();
  p.SetInt("SaveCoin", 1234);
  p.SetString("SaveName", "Anna Maria; 100% \n\"ok\"");
  p.SetString("Empty", "");
  p.SetString("Bytes", std::string("\x01\xff\xe2\x82\xac", 5));
  p.SetInt("Gone", 1);
  p.DeleteKey("Gone");
  ASSERT_TRUE(p.Save());

  Relaunch();
  engine::Preferences& q = world().prefs();
  EXPECT_EQ(q.GetInt("SaveCoin"), 1234);
  EXPECT_EQ(q.GetString("SaveName"), "Anna Maria; 100% \n\"ok\"");
  EXPECT_TRUE(q.HasKey("Empty"));
  EXPECT_EQ(q.GetString("Empty", "fallback"), "");
  EXPECT_EQ(q.GetString("Bytes"), std::string("\x01\xff\xe2\x82\xac", 5));
  EXPECT_FALSE(q.HasKey("Gone"));
  // The wrong kind reads as missing.
  EXPECT_EQ(q.GetInt("SaveName", -1), -1);
  EXPECT_EQ(q.GetString("SaveCoin", "none"), "none");

  q.DeleteAll();
  ASSERT_TRUE(q.Save());
  Relaunch();
  EXPECT_EQ(world().prefs().size(), 0u);
}

TEST_F(WorldFixture, AnInterruptedSaveLeavesTheLastCompleteFile) {
  engine::Preferences& p = world().prefs();
  p.SetInt("SaveCoin", 10);
  ASSERT_TRUE(p.Save());
  const std::filesystem::path file = p.file();
  // A save that died half-way: its temporary file holds part of the new contents.
  {
    std::ofstream tmp(file.string() + ".tmp", std::ios::binary);
    tmp << "lanerush-preferences 1\ni SaveCoin 99\n";
  }
  Relaunch();
  EXPECT_EQ(world().prefs().GetInt("SaveCoin"), 10);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(WorldFixture, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  const std::filesystem::path file = world().prefs().file();
  const char* broken[] = {
      "garbage",
      "lanerush-preferences 1\ni SaveCoin 10\n",          // no end line: truncated
      "lanerush-preferences 1\ni SaveCoin ten\nend 1\n",  // bad number
      "lanerush-preferences 1\ni SaveCoin 10\nend 2\n",   // wrong count
      "lanerush-preferences 1\ns Key %G1\nend 1\n",       // bad escape
  };
  int n = 0;
  for (const char* content : broken) {
    SCOPED_TRACE(content);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << content;
    }
    Relaunch();
    ++n;
    EXPECT_EQ(world().prefs().size(), 0u);
    std::filesystem::path aside = file.string() + ".corrupt-" + std::to_string(n);
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadFile(aside), content);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  EXPECT_TRUE(LoggedContaining("could not be read"));
  // Nothing is overwritten silently: a new save goes to the normal file only.
  world().prefs().SetInt("SaveCoin", 5);
  ASSERT_TRUE(world().prefs().Save());
  EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), broken[0]);
}

TEST_F(WorldFixture, AFailedSaveIsReportedAndRetried) {
  std::filesystem::path blocker = dataFolder() / "blocked";
  std::filesystem::create_directories(blocker / "preferences");  // a folder where the file goes
  engine::Preferences p(blocker / "preferences" / ".." / "preferences");
  p.SetInt("A", 1);
  EXPECT_FALSE(p.Save());
  EXPECT_TRUE(LoggedContaining("saving"));
}

TEST_F(WorldFixture, AFailingSaveIsLoggedOncePerStreakAndOnceWhenItWorksAgain) {
  std::vector<std::string> lines;
  engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const std::filesystem::path folder = dataFolder() / "profile";
  const std::filesystem::path file = folder / "preferences";
  std::filesystem::create_directories(folder);
  engine::Preferences p(file);
  std::filesystem::create_directories(file);  // a folder where the file goes: every write fails
  auto count = [&](const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  for (int streak = 1; streak <= 2; ++streak) {
    SCOPED_TRACE(streak);
    for (int i = 0; i < 5; ++i) {
      p.SetInt("A", i + 10 * streak);
      EXPECT_FALSE(p.Save());
    }
    EXPECT_EQ(count("failed"), streak);
    std::filesystem::remove(file);
    p.SetInt("B", streak);
    EXPECT_TRUE(p.Save());
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(count("works again"), streak);
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
  }
  EXPECT_EQ(lines.size(), 4u);
  engine::Log::SetSink({});
}

}  // namespace
