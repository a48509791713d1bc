// The preference store: round trip through the file, interrupted saves, unreadable files.
#include <algorithm>
#include <sys/stat.h>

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

TEST_F(WorldFixture, AFileThatIsNoStoreIsSetAsideAndTheStoreStartsEmpty) {
  const std::filesystem::path file = world().prefs().file();
  const char* broken[] = {
      "garbage",
      "lanerush-preferences 2\ni SaveCoin 10\nend 1\n",  // a format this version cannot read
      "lanerush-preferences 1",                          // the header line cut short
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

// One damaged entry costs that entry alone: the others are kept, a copy of the original is kept
// aside, and the store is saved clean at once.
TEST_F(WorldFixture, ABadLineIsSkippedAndTheRestKept) {
  const std::filesystem::path file = world().prefs().file();
  struct Case {
    const char* content;
    int coins;  // SaveCoin as read; -1: absent
    size_t kept;
  } cases[] = {
      {"lanerush-preferences 1\ni SaveCoin 10\ni SaveKey 3\n", 10, 2},         // no end line
      {"lanerush-preferences 1\ni SaveCoin 10\ni SaveKey 3\nend 5\n", 10, 2},  // wrong count
      {"lanerush-preferences 1\ni SaveCoin ten\ni SaveKey 3\nend 2\n", -1, 1},
      {"lanerush-preferences 1\ni SaveCoin 1.5\ni SaveKey 3\nend 2\n", -1, 1},  // not 1
      {"lanerush-preferences 1\ni SaveCoin 12abc\ni SaveKey 3\nend 2\n", -1, 1},
      {"lanerush-preferences 1\ni SaveCoin 99999999999\ni SaveKey 3\nend 2\n", -1, 1},
      {"lanerush-preferences 1\ns Name %G1\ni SaveKey 3\ni SaveCoin 10\nend 3\n", 10, 2},
      {"lanerush-preferences 1\ni SaveCoin 10\n\x01\x02garbage\ni SaveKey 3\nend 2\n", 10, 2},
      {"lanerush-preferences 1\ni SaveKey 3\ni SaveCoin 1234", -1, 1},  // last line cut short
      {"lanerush-preferences 1\ni SaveKey 3\nend 1\ni SaveCoin 10\n", -1, 1},  // after the end
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << c.content;
    }
    Relaunch();
    ++n;
    engine::Preferences& p = world().prefs();
    EXPECT_EQ(p.size(), c.kept);
    EXPECT_EQ(p.GetInt("SaveKey"), 3);
    EXPECT_EQ(p.GetInt("SaveCoin", -1), c.coins);
    std::filesystem::path aside = file.string() + ".corrupt-" + std::to_string(n);
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadFile(aside), c.content);
    // Saved clean already: the next launch reads it without a word.
    Relaunch();
    EXPECT_EQ(world().prefs().size(), c.kept);
    EXPECT_EQ(world().prefs().GetInt("SaveKey"), 3);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-" + std::to_string(n + 1)));
  }
  EXPECT_TRUE(LoggedContaining("unreadable line(s) skipped"));
  EXPECT_TRUE(LoggedContaining("its end line missing or wrong"));
}

// Only a regular file is opened: a FIFO in its place once kept open() waiting for a writer for
// ever. What stands there is left alone, and saves are refused rather than replace it.
TEST_F(WorldFixture, OnlyARegularFileIsOpened) {
  const std::filesystem::path fifo = dataFolder() / "fifo-store";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path folder = dataFolder() / "folder-store";
  std::filesystem::create_directories(folder);
  for (const std::filesystem::path& path : {fifo, folder}) {
    SCOPED_TRACE(path.string());
    engine::Preferences p(path);
    EXPECT_EQ(p.size(), 0u);
    p.SetInt("SaveCoin", 5);
    EXPECT_FALSE(p.Save());
    EXPECT_FALSE(p.Save());
  }
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(LoggedContaining("cannot be read (not a regular file)"));
  EXPECT_TRUE(LoggedContaining("not saving"));
}

TEST_F(WorldFixture, AFailedSaveIsReportedAndRetried) {
  std::filesystem::path blocker = dataFolder() / "blocked";
  std::filesystem::create_directories(blocker / "preferences");  // a folder where the file goes
  engine::Preferences p(blocker / "preferences" / ".." / "preferences");
  p.SetInt("A", 1);
  EXPECT_FALSE(p.Save());
  EXPECT_TRUE(LoggedContaining("saving"));
  // A write that fails (the folder is a file) is tried again at the next save.
  std::ofstream(dataFolder() / "plain") << "x";
  engine::Preferences q(dataFolder() / "plain" / "preferences");
  q.SetInt("A", 1);
  EXPECT_FALSE(q.Save());
  EXPECT_FALSE(q.Save());
  EXPECT_TRUE(LoggedContaining("failed"));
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
