// The real server on a loopback port, spoken to over HTTP as the game does.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BackendTest.h"
#include "ChildProcess.h"
#include "LocalServer.h"
#include "ScoreClient.h"
#include "server/CrossOrigin.h"
#include "server/Offers.h"
#include "server/StorePool.h"

namespace scored {
namespace {

using scored_test::Answer;
using scored_test::Form;
using scored_test::ScoreClient;

// Nothing listens until a test calls Start, so a test can first put files or offers in place or
// change the configuration. client() may be used only after that call.
class ScoreServerTest : public scored_test::BackendTest {
 protected:
  void Start(ServerConfig config) {
    // The clock is a callback that reads now_ at each call, so a test can move the running server
    // to another day by changing the member.
    server_ = std::make_unique<scored_test::LocalServer>(config, [this] { return now_; });
    // Made after the server, because the port is known only once the server exists.
    client_ = std::make_unique<ScoreClient>(server_->port());
  }
  void Start() { Start(Config()); }
  ServerConfig Config() const { return scored_test::TestConfig(db(), LogFile()); }
  // TestConfig gets this same path, so the log helpers read the file the server writes.
  std::string LogFile() const { return (folder() / "server.log").string(); }
  // The log once `ready` holds for it: a request's line is written just after its answer
  // went out, so the test may see the answer first.
  template <typename Ready>
  std::string LogWhen(Ready ready) {
    std::string log;
    // Each try flushes the logger before reading the file, or lines still held in memory would be
    // missed. The result of the wait is dropped and the last text read is returned either way, so
    // callers check the content again.
    scored_test::WaitFor(
        [&] {
          server_->server().log().Flush();
          log = scored_test::ReadFile(LogFile());
          return ready(log);
        },
        10);
    return log;
  }
  std::string LogWith(const std::string& text) {
    return LogWhen([&](const std::string& log) { return log.find(text) != std::string::npos; });
  }
  // Counts line ends, so a last line that is only half written does not count yet. Being static,
  // it can be called from lambdas that capture nothing.
  static size_t Lines(const std::string& log) { return std::count(log.begin(), log.end(), '\n'); }
  const ScoreClient& client() const { return *client_; }

  // Midnight UTC, so adding 24 hours lands exactly on the next calendar day. Declared before
  // server_ and therefore destroyed after it, which matters because the server's clock reads this
  // member.
  std::chrono::system_clock::time_point now_ =
      std::chrono::sys_days{std::chrono::year(2025) / 3 / 2};
  std::unique_ptr<scored_test::LocalServer> server_;
  std::unique_ptr<ScoreClient> client_;
};

TEST_P(ScoreServerTest, PostsThenBoards) {
  Start();
  // A board without rows is answered with the word null, not with an empty body.
  EXPECT_EQ(client().World(), "null");
  struct Post {
    const char* id;
    const char* name;
    int score;
    const char* country;
    int win, lose;
  };
  // Posted out of score order, so the boards below can be right only if they are sorted. The third
  // player has neither wins nor losses.
  const Post posts[] = {
      {"d1", "Ann", 1200, "DE", 2, 1},
      {"d2", "Bo \xC3\xA9", 900, "DE", 0, 3},
      {"d3", "\xE5\x90\x8D\xE5\x89\x8D", 1500, "JP", 0, 0},
      {"d4", "Cy", 300, "DE", 5, 0},
  };
  for (const Post& p : posts) {
    Answer a = client().PostScore(p.id, std::string("secret-") + p.id + "-0123456789", p.name,
                                  p.score, p.country, p.win, p.lose);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "Done");
  }
  // Rows are name, avatar and value, joined by line breaks with none after the last one. The names
  // come back byte for byte in UTF-8.
  EXPECT_EQ(client().World(),
            "\xE5\x90\x8D\xE5\x89\x8D;Null;1500\nAnn;Null;1200\nBo \xC3\xA9;Null;900\nCy;Null;300");
  EXPECT_EQ(client().World(2), "\xE5\x90\x8D\xE5\x89\x8D;Null;1500\nAnn;Null;1200");
  EXPECT_EQ(client().Country("DE"), "Ann;Null;1200\nBo \xC3\xA9;Null;900\nCy;Null;300");
  EXPECT_EQ(client().Country("US"), "null");
  // Ranked by wins, not by score. The second player appears with 0 wins because of the three
  // losses, while the player with no tallies is left out although first on the world board.
  EXPECT_EQ(client().Multiplayer(), "Cy;Null;5\nAnn;Null;2\nBo \xC3\xA9;Null;0");

  // A board never carries more than 30 rows, however many players there are.
  for (int i = 0; i < 33; ++i)
    ASSERT_EQ(client().PostScore("m" + std::to_string(i), "many-secret-0123456789", "P", i).body,
              "Done");
  std::string world = client().World();
  // There are 37 players by now, 4 from the table and 33 from the loop. Thirty rows need 29 line
  // breaks between them.
  EXPECT_EQ(std::count(world.begin(), world.end(), '\n'), 29);
}

// Boards are kept in memory between posts: each post through the server shows at once.
TEST_P(ScoreServerTest, BoardsFollowEveryPost) {
  Start();
  const std::string s = "a-secret-0123456789";
  struct Step {
    const char* id;
    const char* name;
    int score;
    const char* country;
    int win;
    const char* world;  // the world board of two rows after the post
    const char* german;
    const char* multiplayer;
  };
  // The third post, 300, stays below both rows shown and changes no board. The fourth lifts the
  // same device to 450, past Bo, and its win opens the multiplayer board. The fifth brings a lower
  // score, a new name and another country: the best score stays 500 under the new name, and the
  // German board loses that row, so Bo comes back with 400.
  const Step steps[] = {
      {"a", "Ann", 500, "DE", 0, "Ann;Null;500", "Ann;Null;500", "null"},
      {"b", "Bo", 400, "DE", 0, "Ann;Null;500\nBo;Null;400", "Ann;Null;500\nBo;Null;400", "null"},
      {"c", "Cy", 300, "DE", 0, "Ann;Null;500\nBo;Null;400", "Ann;Null;500\nBo;Null;400", "null"},
      {"c", "Cy", 450, "DE", 1, "Ann;Null;500\nCy;Null;450", "Ann;Null;500\nCy;Null;450",
       "Cy;Null;1"},
      {"a", "Anna", 10, "FR", 0, "Anna;Null;500\nCy;Null;450", "Cy;Null;450\nBo;Null;400",
       "Cy;Null;1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.id) + " " + std::to_string(step.score));
    ASSERT_EQ(client().PostScore(step.id, s, step.name, step.score, step.country, step.win).body,
              "Done");
    // Reading all three boards after each post also fills what the server keeps in memory, so the
    // next step would show a board that was not refreshed.
    EXPECT_EQ(client().World(2), step.world);
    EXPECT_EQ(client().Country("DE", 2), step.german);
    EXPECT_EQ(client().Multiplayer(2), step.multiplayer);
  }
}

// The first post for an id binds it to the secret sent with it; later posts need the same one.
TEST_P(ScoreServerTest, AnotherDeviceWithoutItsSecretIsRefused) {
  Start();
  const std::string secret = "the-owners-secret-0123";
  ASSERT_EQ(client().PostScore("victim", secret, "Vic", 400, "DE", 1).body, "Done");
  Answer forged = client().PostScore("victim", "an-attackers-guess-0123", "Eve", 999999, "DE", 50);
  EXPECT_EQ(forged.status, 403);
  EXPECT_EQ(forged.body, "Error: device secret does not match");
  Form noSecret = scored_test::ScoreForm("victim", secret, "Eve", 999999);
  // Takes the secret off again, as it is the last field of the form. A missing secret is a
  // malformed form and gets 400, while a wrong one gets 403.
  noSecret.pop_back();
  EXPECT_EQ(client().PostForm("/PostScoreZV.php", noSecret).status, 400);
  EXPECT_EQ(client().World(), "Vic;Null;400");
  // Still 1 and not 51: a refused post adds nothing to the tallies either.
  EXPECT_EQ(client().Multiplayer(), "Vic;Null;1");
  // The owner goes on posting.
  EXPECT_EQ(client().PostScore("victim", secret, "Vic", 450, "DE", 1).body, "Done");
  // The owner's second win is added to the first, 1 + 1.
  EXPECT_EQ(client().Multiplayer(), "Vic;Null;2");
  // The secret is never written down.
  std::string log = LogWhen([](const std::string& log) { return Lines(log) == 7; });
  // Seven requests were made: four posts, of which two were refused, and three board reads. The
  // count is checked again because LogWhen also returns when the line count was never reached.
  EXPECT_EQ(Lines(log), 7u);
  EXPECT_EQ(log.find(secret), std::string::npos);
}

TEST_P(ScoreServerTest, BadFormsAreRefusedAndNothingIsStored) {
  Start();
  // Returns the good form, encoded, with one value replaced. The bindings are references, so the
  // assignment changes the form itself.
  auto with = [](const char* field, std::string value) {
    Form form = scored_test::ScoreForm("dev-9", "0123456789abcdef", "Ann", 100);
    for (auto& [name, v] : form)
      if (name == field) v = std::move(value);
    return scored_test::EncodeForm(form);
  };
  auto without = [](const char* field) {
    Form form = scored_test::ScoreForm("dev-9", "0123456789abcdef", "Ann", 100);
    // Removes the field entirely, which is not the same case as sending it with an empty value.
    std::erase_if(form, [&](const auto& f) { return f.first == field; });
    return scored_test::EncodeForm(form);
  };
  struct Case {
    const char* label;
    std::string body;
    int status;
  };
  // Most bodies are properly encoded and fail on a value. The last three fail on the form itself:
  // an escape that is not hexadecimal, a name given twice, and bytes that are no form at all.
  const Case cases[] = {
      {"missing name", without("name"), 400},
      {"missing score", without("score"), 400},
      {"overlong name", with("name", std::string(200, 'x')), 400},
      {"invalid UTF-8", with("name", "Ann\xC3\x28"), 400},
      {"SQL with a field separator", with("name", "x'); DROP TABLE players; --"), 400},
      {"forged row", with("name", "Eve;Null;99999999\nMal"), 400},
      {"negative score", with("score", "-5"), 400},
      {"country not a code", with("country", "'; DELETE FROM players; --"), 400},
      {"device Null", with("idUser", "Null"), 400},
      {"table name as SQL", with("table", "players WHERE 1=1"), 400},
      {"bad escape", "table=useZorvane&name=%G1", 400},
      {"field twice", with("name", "Ann") + "&name=Eve", 400},
      {"garbage", "\x01\x02\xFF\xFE&&==%", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The body goes out as it stands, since encoding it again would repair the malformed ones.
    Answer a = client().PostBody("/PostScoreZV.php", c.body);
    EXPECT_EQ(a.status, c.status);
    EXPECT_TRUE(a.body.starts_with("Error: ")) << a.body;
    EXPECT_NE(a.body, "Done");
  }
  EXPECT_EQ(client().World(), "null");
  EXPECT_EQ(client().Multiplayer(), "null");
  // One log line for each refusal, with its reason.
  std::string log =
      LogWhen([&](const std::string& log) { return Lines(log) == std::size(cases) + 2; });
  // The 2 are the board reads just above, which are logged as well: 13 cases give 15 lines.
  EXPECT_EQ(Lines(log), std::size(cases) + 2);
  EXPECT_NE(log.find("POST /PostScoreZV.php 400 "), std::string::npos);
  EXPECT_NE(log.find(" bad name"), std::string::npos);
  EXPECT_NE(log.find(" form field given twice"), std::string::npos);
  // A name that merely looks like SQL is just a name.
  ASSERT_EQ(client().PostScore("dev-9", "0123456789abcdef", "x' OR '1'='1", 100).body, "Done");
  EXPECT_EQ(client().World(), "x' OR '1'='1;Null;100");
}

TEST_P(ScoreServerTest, OffersOfTheDay) {
  {
    // The block ends the life of this store before the server opens the same database, so the
    // server starts with the offers already there.
    auto store = StorePool::OpenerFor(db())();
    std::vector<OfferEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseOffers(R"({
      "missions": [ {"id": "M1", "item": 2, "count": 5, "reward": 0, "amount": 500},
                    {"id": "M2", "item": 1, "count": 3, "reward": 1, "amount": 2} ],
      "challenges": [ {"id": "C1", "word": "RUN", "reward": 1, "min": 1, "max": 3,
                       "date": "2025-03-02"} ] })",
                            entries, error))
        << error;
    store->ReplaceOffers(entries);
  }
  Start();
  // 2025-03-02 is day 20149: the second mission's turn (20149 % 2 == 1).
  Answer mission = client().PostForm("/GetMissions.php", {{"table", "MissionsPlinq"}});
  // The body is the day, then id, item, count, reward and amount in the order of the protocol, not
  // of the JSON text.
  EXPECT_EQ(mission.body, "2025-03-02;M2;1;3;1;2");
  EXPECT_EQ(client().PostForm("/GetChallenge.php", {{"table", "ChallengePlinq"}}).body,
            "2025-03-02;C1;RUN;1;1,3");
  // The clock moves while the server runs. The day number becomes 20150, and 20150 % 2 == 0 gives
  // the first mission its turn.
  now_ += std::chrono::hours(24);
  EXPECT_EQ(client().PostForm("/GetMissions.php", {{"table", "MissionsPlinq"}}).body,
            "2025-03-03;M1;2;5;0;500");
  // The only challenge is bound to the day before and there is no undated one to take its place.
  EXPECT_EQ(client().PostForm("/GetChallenge.php", {{"table", "ChallengePlinq"}}).body, "null");
  // Each path accepts only its own table, even though the other name is a valid one elsewhere.
  EXPECT_EQ(client().PostForm("/GetChallenge.php", {{"table", "MissionsPlinq"}}).status, 400);
}

SCORED_ON_BOTH_BACKENDS(ScoreServerTest);

// What does not depend on the database runs on SQLite only.
class ScoreServerLimitsTest : public ScoreServerTest {};

// A new address is used for each of the first five posts, so the address limit cannot interfere
// while the device limit is tested.
TEST_P(ScoreServerLimitsTest, RequestsBeyondTheRatesAreRefused) {
  ServerConfig config = Config();
  config.addressRate = 0.01;  // one request per address for the length of the test
  config.devicePostsPerMinute = 2;
  config.trustedProxies = {"127.0.0.1"};
  Start(config);
  // Each post comes through the trusted proxy on behalf of `address`.
  auto postFrom = [&](const std::string& address, const std::string& secret) {
    httplib::Client http("127.0.0.1", server_->port());
    // The first entry stays the same in all posts and the last one changes. If the server counted
    // by the first entry, the second post would already be refused with 429.
    httplib::Headers headers = {{"X-Forwarded-For", "198.51.100.1, " + address}};
    auto result = http.Post("/PostScoreZV.php", headers,
                            scored_test::EncodeForm(scored_test::ScoreForm("d1", secret, "A", 1)),
                            "application/x-www-form-urlencoded");
    // 0 stands for no answer at all and matches none of the expected statuses.
    return result ? result->status : 0;
  };
  const std::string owner = "owner-secret-0123456789";
  EXPECT_EQ(postFrom("203.0.113.1", owner), 200);
  EXPECT_EQ(postFrom("203.0.113.2", "wrong-secret-0123456789"), 403);
  EXPECT_EQ(postFrom("203.0.113.3", "wrong-secret-0123456789"), 403);
  // The wrong secrets did not use up the owner's two posts a minute.
  EXPECT_EQ(postFrom("203.0.113.4", owner), 200);
  EXPECT_EQ(postFrom("203.0.113.5", owner), 429);
  // The device is over its limit here as well, yet the log has to show the address as a reason. No
  // other post could produce that line, so the address must be checked before the device.
  EXPECT_EQ(postFrom("203.0.113.1", owner), 429);  // the address's second request
  // Waits for the line of the last request before looking at the others.
  std::string log = LogWith("203.0.113.1 POST /PostScoreZV.php 429 ");
  EXPECT_NE(log.find("203.0.113.5 POST /PostScoreZV.php 429 "), std::string::npos);
  EXPECT_NE(log.find("too many posts from this device"), std::string::npos);
  EXPECT_NE(log.find("203.0.113.1 POST /PostScoreZV.php 429 "), std::string::npos);
  EXPECT_NE(log.find("too many requests from this address"), std::string::npos);
}

TEST_P(ScoreServerLimitsTest, AvatarsComeFromTheirFolderOnly) {
  std::filesystem::create_directory(folder() / "avatars");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the server starts.
  std::ofstream(folder() / "avatars" / "ann.png", std::ios::binary) << "\x89PNG-bytes";
  std::ofstream(folder() / "avatars" / "notes.txt") << "text";
  // Has the right extension and really exists one level up, so only the limit to the avatar folder
  // can keep it from being served.
  std::ofstream(folder() / "secret.png") << "outside";
  ServerConfig config = Config();
  config.avatarFolder = (folder() / "avatars").string();
  Start(config);
  Answer ann = client().Get("/avatars/ann.png");
  EXPECT_EQ(ann.status, 200);
  EXPECT_EQ(ann.body, "\x89PNG-bytes");
  // In turn: a wrong extension, a way out of the folder with an escaped slash, the same with a
  // plain one, a file that does not exist, and an extension with no name before it. They all get
  // the same 404.
  for (const char* path : {"/avatars/notes.txt", "/avatars/..%2Fsecret.png",
                           "/avatars/../secret.png", "/avatars/missing.png", "/avatars/.png"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(client().Get(path).status, 404);
  }
}

// The browser build's page comes from another origin: only the origins named may read answers.
TEST_P(ScoreServerLimitsTest, NamedOriginsMayReadTheAnswers) {
  std::filesystem::create_directory(folder() / "avatars");
  std::ofstream(folder() / "avatars" / "ann.png", std::ios::binary) << "\x89PNG-bytes";
  ServerConfig config = Config();
  config.avatarFolder = (folder() / "avatars").string();
  const std::string page = "http://127.0.0.1:8650";
  config.allowOrigins = {page};
  Start(config);
  httplib::Client http("127.0.0.1", server_->port());
  const std::string board =
      scored_test::EncodeForm({{"DeviceID", "d1"}, {"Country", "US"}, {"Level", "0"}});
  struct Case {
    const char* origin;
    const char* allowed;  // the Access-Control-Allow-Origin expected, "" for none
  };
  // Origins are compared whole: the second differs from the allowed one only in its port and gets
  // no header. The empty one stands for a request that sends no Origin.
  for (Case c :
       {Case{"http://127.0.0.1:8650", "http://127.0.0.1:8650"}, Case{"http://127.0.0.1:8651", ""},
        Case{"http://evil.example", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.origin);
    httplib::Headers headers;
    if (*c.origin) headers.emplace("Origin", c.origin);
    auto post = http.Post("/GetScoreZV.php", headers, board, "application/x-www-form-urlencoded");
    auto picture = http.Get("/avatars/ann.png", headers);
    // A result without an answer must not be dereferenced, as the loop below does.
    ASSERT_TRUE(post && picture);
    // Pointers, because a Result can only be moved and a braced list would have to copy it.
    for (const httplib::Result* r : {&post, &picture}) {
      // get_header_value gives an empty string for an absent header, which is how the cases expect
      // none.
      EXPECT_EQ((*r)->get_header_value("Access-Control-Allow-Origin"), c.allowed);
      if (*c.allowed) {
        // Tells caches that the answer depends on the Origin sent, so one stored for this page is
        // not reused for another.
        EXPECT_EQ((*r)->get_header_value("Vary"), "Origin");
      }
    }
  }
  // Browsers send such an OPTIONS request before some cross-origin calls and go on only if the
  // answer permits the origin and the method.
  auto preflight = http.Options("/PostScoreZV.php",
                                {{"Origin", page}, {"Access-Control-Request-Method", "POST"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), page);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"),
            std::string::npos);

  // The rule called directly: a star matches any origin and is returned as a star, but a request
  // without an origin gets nothing, and an empty list allows nobody.
  EXPECT_EQ(AllowedOrigin({"*"}, "http://any.example"), "*");
  EXPECT_EQ(AllowedOrigin({"*"}, ""), "");
  EXPECT_EQ(AllowedOrigin({}, page), "");
}

// Tests belong to the suite they are named with, so deriving from ScoreServerTest shares its
// helpers without running its tests again here.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerLimitsTest,
                         testing::Values(scored_test::Backend::sqlite), scored_test::BackendLabel);

}  // namespace
}  // namespace scored
