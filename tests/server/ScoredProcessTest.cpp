// lanerush-scored as an operator runs it: its own process, stopped with SIGTERM.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BackendTest.h"
#include "ChildProcess.h"
#include "ScoreClient.h"
#include "ServerProcess.h"
#include "server/Offers.h"

namespace scored {
namespace {

using scored_test::ScoreClient;
using scored_test::ServerProcess;

// Checks the exit codes and messages an operator's scripts may rely on: 0 for help and 2 for a
// command line that cannot be used. Failures after a valid command line give 1, as the tests
// further down show.
TEST(ScoredProcess, HelpAndBadCommandLines) {
  scored_test::TempFolder folder;
  std::string exe = scored_test::ScoredExecutable();
  EXPECT_EQ(scored_test::RunProgram({exe, "--help"}, folder / "help.txt"), 0);
  EXPECT_NE(scored_test::ReadFile(folder / "help.txt").find("usage: lanerush-scored"),
            std::string::npos);
  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  // Each message names the option at fault. Port 70000 is well formed but above 65535, the highest
  // port there is, and a certificate without its key is refused although the option itself has a
  // value.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--listen"}, "missing value of --listen"},
      {{"--listen", "nowhere"}, "bad value of --listen"},
      {{"--listen", "127.0.0.1:70000"}, "bad value of --listen"},
      {{"--threads", "0"}, "bad value of --threads"},
      {{"--cert", "c.pem"}, "--cert and --key go together"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    std::filesystem::path out = folder / "out.txt";
    // The file is shared by the cases, so an old message left in it could make a later case pass.
    std::filesystem::remove(out);
    EXPECT_EQ(scored_test::RunProgram(argv, out), 2) << c.message;
    EXPECT_NE(scored_test::ReadFile(out).find(c.message), std::string::npos)
        << scored_test::ReadFile(out);
  }
}

class ScoredProcessTest : public scored_test::BackendTest {};

// Stores scores with one process, stops it and asks a second process on the same database, so
// whatever the second one knows must have come from the database.
TEST_P(ScoredProcessTest, RestartLosesNothing) {
  std::filesystem::path log = folder() / "server.log";
  ServerProcess first({"--db", db()}, log);
  std::string error;
  ASSERT_TRUE(first.Start(error)) << error;
  // A second server cannot take the port of the first.
  std::filesystem::path out = folder() / "taken.txt";
  // The command line is valid and the database is already in use by the first server, but the port
  // is taken, so the program has to give up by itself with 1.
  EXPECT_EQ(scored_test::RunProgram({scored_test::ScoredExecutable(), "--db", db(), "--listen",
                                     "127.0.0.1:" + std::to_string(first.port())},
                                    out),
            1);
  EXPECT_NE(scored_test::ReadFile(out).find("cannot listen"), std::string::npos);
  ScoreClient client(first.port());
  ASSERT_EQ(client.PostScore("d1", "secret-one-0123456789", "Ann", 700, "DE", 2).body, "Done");
  ASSERT_EQ(client.PostScore("d2", "secret-two-0123456789", "Bo", 900, "FR", 0, 1).body, "Done");
  // Kept to compare with the answers after the restart.
  std::string world = client.World(), country = client.Country("DE"),
              multiplayer = client.Multiplayer();
  EXPECT_EQ(world, "Bo;Null;900\nAnn;Null;700");
  // Stop gives the exit code of the process; 0 means that it ended in its normal way after the
  // signal.
  EXPECT_EQ(first.Stop(), 0);
  // The process has ended by now, so its log is complete and can be read without waiting.
  std::string text = scored_test::ReadFile(log);
  EXPECT_NE(text.find("SIGTERM: stopping"), std::string::npos);
  EXPECT_NE(text.find("lanerush-scored stopped"), std::string::npos);
  EXPECT_EQ(text.find("secret-one"), std::string::npos);

  ServerProcess second({"--db", db()}, log);
  ASSERT_TRUE(second.Start(error)) << error;
  // A new client, since the second process has a port of its own.
  ScoreClient again(second.port());
  EXPECT_EQ(again.World(), world);
  EXPECT_EQ(again.Country("DE"), country);
  EXPECT_EQ(again.Multiplayer(), multiplayer);
  // The devices' claims survived too.
  EXPECT_EQ(again.PostScore("d1", "not-the-secret-0123456789", "Eve", 5000).status, 403);
  // The original secret is still accepted, and the one new win is added to the two stored before
  // the restart, which gives the 3 below. The other player is listed with 0 wins because of one
  // loss.
  EXPECT_EQ(again.PostScore("d1", "secret-one-0123456789", "Ann", 1000, "DE", 1).body, "Done");
  EXPECT_EQ(again.Multiplayer(), "Ann;Null;3\nBo;Null;0");
  EXPECT_EQ(second.Stop(), 0);
}

TEST_P(ScoredProcessTest, LoadsOffersFromAFile) {
  std::string exe = scored_test::ScoredExecutable();
  std::filesystem::path out = folder() / "load.txt";
  // With this option the program loads the file and exits instead of serving, so RunProgram
  // returns.
  EXPECT_EQ(scored_test::RunProgram({exe, "--db", db(), "--load-offers", SCORED_OFFERS_FILE}, out),
            0);
  EXPECT_NE(scored_test::ReadFile(out).find("31 missions and 31 challenges loaded"),
            std::string::npos)
      << scored_test::ReadFile(out);
  // The entry has an id and nothing else; the message must give its list, its index and the first
  // field it lacks.
  std::ofstream(folder() / "bad.json") << R"({"missions": [{"id": "M"}]})";
  EXPECT_EQ(scored_test::RunProgram(
                {exe, "--db", db(), "--load-offers", (folder() / "bad.json").string()}, out),
            1);
  EXPECT_NE(scored_test::ReadFile(out).find("missions[0]: missing item"), std::string::npos);

  ServerProcess server({"--db", db()}, folder() / "server.log");
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // The server runs on the real clock, so the day is taken before and after the request. If
  // midnight passes in between, either day is a right answer.
  std::string before = DayOf(std::chrono::system_clock::now()).date;
  std::string mission =
      ScoreClient(server.port()).PostForm("/GetMissions.php", {{"table", "MissionsPlinq"}}).body;
  std::string after = DayOf(std::chrono::system_clock::now()).date;
  // The bad file left the loaded offers in place.
  EXPECT_TRUE(mission.starts_with(before + ";M") || mission.starts_with(after + ";M")) << mission;
  // Six fields, the day and five of the mission, have five separators.
  EXPECT_EQ(std::count(mission.begin(), mission.end(), ';'), 5);
}

SCORED_ON_BOTH_BACKENDS(ScoredProcessTest);

// A suite of its own, so that it can be limited to the one backend that two server processes share
// here.
class SharedPostgresTest : public scored_test::BackendTest {};

TEST_P(SharedPostgresTest, TwoServersGiveTheSameBoards) {
  // Both get the same database but separate logs.
  ServerProcess a({"--db", db()}, folder() / "a.log");
  ServerProcess b({"--db", db()}, folder() / "b.log");
  std::string error;
  ASSERT_TRUE(a.Start(error)) << error;
  ASSERT_TRUE(b.Start(error)) << error;
  ScoreClient ca(a.port()), cb(b.port());
  for (int i = 0; i < 12; ++i) {
    // Posts alternate between the servers. As i and i + 6 are both even or both odd, a device
    // stays with one server, and a full board needs the posts made through both.
    const ScoreClient& via = i % 2 ? ca : cb;
    std::string id = "d" + std::to_string(i % 6);
    // The second round, i from 6 to 11, beats the first, so device 5 ends with 1100 and device 0
    // with 600. The country also repeats, since 6 is a multiple of 3.
    ASSERT_EQ(via.PostScore(id, "secret-" + id + "-0123456789", "P" + std::to_string(i % 6),
                            100 * i, i % 3 ? "DE" : "FR", i % 2, 1)
                  .body,
              "Done");
  }
  // A device claimed through one server is claimed on the other.
  EXPECT_EQ(ca.PostScore("d0", "another-secret-0123456789", "Eve", 99999).status, 403);
  EXPECT_EQ(ca.World(), cb.World());
  EXPECT_EQ(ca.Country("DE"), cb.Country("DE"));
  EXPECT_EQ(ca.Multiplayer(), cb.Multiplayer());
  // Equal boards could still be equally wrong, so one of them is compared with the expected rows
  // as well.
  EXPECT_EQ(ca.World(),
            "P5;Null;1100\nP4;Null;1000\nP3;Null;900\nP2;Null;800\nP1;Null;700\n"
            "P0;Null;600");
  EXPECT_EQ(a.Stop(), 0);
  EXPECT_EQ(b.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedPostgresTest,
                         testing::Values(scored_test::Backend::postgres),
                         scored_test::BackendLabel);

}  // namespace
}  // namespace scored
